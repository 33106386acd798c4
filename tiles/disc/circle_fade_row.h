// The faded run of a 32-bit disc row, eight pixels at a time with AVX2 where the processor has it.
//
// Pixel k of the run (0 <= k < count) lies at squared distance (dx + 8k)^2 + dy2 from the disc centre in
// eighths of a pixel (below 2^31 for every radius the fills accept); its value is t = lookup[d2 >> 8], and
// a non-zero t is composed onto the pixel as BlendDisc32 does. The result equals the plain loop's.
#pragma once

#include <cstdint>

#include "core/pixel/pixel.h"

namespace vuvo {

// Draws the first count - count % 8 pixels of the run and answers how many it drew (0 without AVX2, or
// when PIMOLA_SCALAR=1); the caller draws the rest. The lookup must be readable 3 bytes past every index
// the run reaches.
int FadeRun32(TBpp32* row, int count, int64_t dx, int64_t dy2, const uint8_t* lookup, TBpp32 colour);

}  // namespace vuvo
