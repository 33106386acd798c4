// The AVX-512 loops of core/blit/lookup_row.h: each does the whole row and answers how many pixels it did
// (all of them). The 32-bit one gathers (F, BW, VL, DQ: BltWideAvailable), the 8-bit one permutes bytes
// (VBMI besides: BltWideVbmiAvailable).
#pragma once

#include <cstdint>

#include "core/blit/blt_row_avx512.h"

#ifdef PIMOLA_BLT_AVX2

namespace vuvo::avx512 {

PIMOLA_AVX512 int LookupRows32(const uint8_t* index, const TBpp32* table, TBpp32* dst, int count, uint8_t* copy);
PIMOLA_AVX512_VBMI int LookupRows8(const uint8_t* index, const TBpp8* table, TBpp8* dst, int count, uint8_t* copy);

}  // namespace vuvo::avx512

#endif
