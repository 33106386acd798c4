// Conversion of a curve length into a number of subdivision or search steps. The length comes from point
// coordinates that may be absurd (a damaged file, a stray transform): truncating such a double to int would be
// undefined and a count of billions would exhaust memory or hang, so counts are clamped to a bound no real
// image reaches. NaN and values below 1 give 0.
#pragma once

#include <cmath>

namespace vuvo {

// Subdivision of one curve segment into output points: far beyond any segment on a 32760-pixel image.
inline constexpr int kMaxSegmentSteps = 1 << 16;
// Samples of one segment in a nearest-point search.
inline constexpr int kMaxSearchSteps = 1 << 20;

// trunc(v) limited to 0 .. cap.
inline int StepCount(double v, int cap) {
    if (!(v >= 1.0)) return 0;
    if (v >= static_cast<double>(cap)) return cap;
    return static_cast<int>(v);
}

}  // namespace vuvo
