#include "core/geometry/units.h"

#include "core/pixel/pixel.h"

namespace vuvo {

double Inch2Pixel(double inch, int dpi) { return inch * dpi; }
int Inch2PixelI(double inch, int dpi) { return static_cast<int>(inch * dpi); }
double Cm2Pixel(double cm, int dpi) { return cm * dpi / 2.54; }
int Cm2PixelI(double cm, int dpi) { return static_cast<int>(cm * dpi / 2.54); }
double Pixel2Inch(double px, int dpi) { return dpi == 0 ? 0.0 : px / dpi; }
double Pixel2Cm(double px, int dpi) { return dpi == 0 ? 0.0 : px * 2.54 / dpi; }
double Inch2Cm(double inch) { return inch * 2.54; }
double Cm2Inch(double cm) { return cm / 2.54; }

// Rounding makes common values survive the round trip: 72 dpi becomes 2835, which comes back as
// 72.
int PPM2dpi(int ppm) { return RoundHalfAway(ppm * 2.54 / 100.0); }
int dpi2PPM(int dpi) { return RoundHalfAway(dpi * 100.0 / 2.54); }

}  // namespace vuvo
