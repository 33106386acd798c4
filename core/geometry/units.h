// Lengths between pixels, inches and centimetres at a resolution, and resolution between dots per inch and
// pixels per metre. dpi 0 gives 0 where it would divide.
#pragma once

namespace vuvo {

double Inch2Pixel(double inch, int dpi);
int Inch2PixelI(double inch, int dpi);
double Cm2Pixel(double cm, int dpi);
int Cm2PixelI(double cm, int dpi);
double Pixel2Inch(double px, int dpi);
double Pixel2Cm(double px, int dpi);
double Inch2Cm(double inch);
double Cm2Inch(double cm);
int PPM2dpi(int ppm);
int dpi2PPM(int dpi);

}  // namespace vuvo
