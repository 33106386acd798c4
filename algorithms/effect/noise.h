// Random noise over a filter frame, drawn from the program's generator seeded with the noise seed on
// every call: the same seed, input and amount give the same pixels on every run, machine and worker count.
// Numbers are drawn row by row, left to right: three per visible pixel (mode 0, one per channel) or one
// (mode 1, the same offset for the three channels) on 32-bit images, one per pixel on 8-bit and 1-bit
// images. Rows are computed in parallel by jumping the generator ahead to each row's first draw.
#pragma once

#include <cstdint>

#include "algorithms/filter_frame.h"
#include "tiles/tile/image_tile.h"

namespace vuvo {

void NoiseSeed(uint64_t seed);
uint64_t NoiseSeedValue();

// Offsets (r % k) - (k >> 1) with k = trunc(amount), at least 1; channels clamped to 0 .. 255. Transparent
// 32-bit pixels draw nothing and stay. The 1-bit form flips a bit when the low byte of r is below k
// (k clamped to 1 .. 128) and writes only where the mask is 128 or more. Through a mask the other forms
// mix the noisy and the original pixel by the mask value. Always true.
bool Noise(const CFilterInfo* info, const CImageTile32& src, CImageTile32& dst, double amount, int mode);
bool Noise(const CFilterInfo* info, const CImageTile8& src, CImageTile8& dst, double amount);
bool Noise(const CFilterInfo* info, const CImageTile1& src, CImageTile1& dst, double amount);
// In place, from a copy; false only when the copy cannot be made (the image is then unchanged).
bool Noise(const CFilterInfo* info, CImageTile32& image, double amount, int mode);
bool Noise(const CFilterInfo* info, CImageTile8& image, double amount);
bool Noise(const CFilterInfo* info, CImageTile1& image, double amount);

// The state of the generator after `steps` more draws from `state` (s = s * 22695477 + 1 per draw).
uint32_t RandomJump(uint32_t state, uint64_t steps);

}  // namespace vuvo
