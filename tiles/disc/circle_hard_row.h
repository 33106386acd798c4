// The row of a small hard 32-bit disc, eight pixels at a time with AVX2 where the processor has it.
//
// Pixel k of the run (0 <= k < count) is drawn at fullValue when fullLo <= k < fullHi, else at the value
// its sub-sampled hits give (values[hits]); the hits are those of CCircleSampler with sample step 1: per
// sample row j with half-width m_j (-1: no samples), the sample columns b .. b + grid - 1 that lie within
// [-m_j, m_j], b = base + grid * k. Every pixel of the run is composed as BlendDisc32 does (a value of 0
// too). The result equals the plain loops'.
#pragma once

#include <cstdint>

#include "core/pixel/pixel.h"

namespace vuvo {

struct THardRow32 {
    const int32_t* halfWidths = nullptr;  // rows entries
    int rows = 0;                         // sample rows per pixel, 1..8
    int grid = 0;                         // sample columns per pixel
    int32_t base = 0;                     // first sample column of pixel 0, from the centre
    int fullLo = 0, fullHi = 0;           // the run's pixels drawn at fullValue
    int fullValue = 0;
    const uint8_t* values = nullptr;      // by hits; 32 bytes readable, hits never above 31
    TBpp32 colour{};
};

// Whether HardRow32 draws (AVX2, and PIMOLA_SCALAR=1 not set).
bool HardRow32Available();

// Draws the run. room: pixels of the row from row[0] on that may be read and written back unchanged
// (at least count); beyond count they are left as they are.
void HardRow32(TBpp32* row, int count, int room, const THardRow32& h);

}  // namespace vuvo
