// The picture the first window shows: a colour gradient whose alpha rises from left to right, laid over
// the grey and white checkerboard that stands for transparency, as a 32-bit top-down BGRA buffer.
#pragma once

#include <vector>

#include "core/pixel.h"

namespace vuvo {

struct TTestImage {
    int width = 0;
    int height = 0;
    std::vector<TBpp32> pixels;  // width x height, opaque
};

TTestImage MakeTestImage(int width, int height);

}  // namespace vuvo
