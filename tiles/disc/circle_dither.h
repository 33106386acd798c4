// The brush dither noise: one process-wide 512 x 512 table of random bytes that dithered disc fills
// threshold their value against (a pixel is drawn fully where the value reaches the noise, else not at all).
//
// It is refilled on the user-interface thread between strokes and only read while a fill runs, so it takes
// no lock. The refill draws from its own generator: the process-wide one (vuvo::rand) is left alone, so
// seeded effects elsewhere keep their sequences.
#pragma once

#include <cstdint>

#include "core/image/image8.h"

namespace vuvo {

inline constexpr int kDitherTableSize = 512;

// Refills the noise from a private generator seeded with NTick(): the low 8 bits of successive draws,
// row by row from (0, 0).
void DitherTableUpdate();
// The noise at (x & 511, y & 511), so negative coordinates wrap too; 0 before the first update.
int DitherTableGet(int x, int y);
// The noise image itself (1 x 1 before the first update), for tests and previews.
const CImage8& DitherTableImage();
// The 512 x 512 noise bytes row by row, or null before the first update: fills read it once per row.
const uint8_t* DitherTableData();

}  // namespace vuvo
