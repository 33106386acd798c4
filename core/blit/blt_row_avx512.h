// The AVX-512 forms of a few costly modes of 32-bit rows onto 32-bit rows, beside their AVX2 loops: the
// callers enter them only when BltWideAvailable() says so. They give the same bytes as the AVX2 and the
// plain loops. Only files named *_avx512.cpp define functions marked PIMOLA_AVX512.
#pragma once

#include "core/blit/blt_row_avx2.h"

#ifdef PIMOLA_BLT_AVX2

#define PIMOLA_AVX512 __attribute__((target("avx2,fma,avx512f,avx512bw,avx512vl,avx512dq,avx512vbmi")))
#define PIMOLA_AVX512_INLINE __attribute__((target("avx2,fma,avx512f,avx512bw,avx512vl,avx512dq,avx512vbmi"), always_inline)) inline

namespace vuvo::avx512 {

// The hue, saturation, colour and luminosity modes over n pixels (a multiple of 16), plain or DA, in eight
// double lanes; core/blit/blt_row32_hsl_avx512.cpp.
PIMOLA_AVX512 void HslRows(avx2::HslMode mode, bool da, const TBpp32* src, TBpp32* dst, int n, int o);

// Soft light (plain, or DA) over the first n & ~31 of n pixels, thirty-two at a time; answers how many it
// did. core/blit/blt_row32_softlight_avx512.cpp.
PIMOLA_AVX512 int SoftLightRows(bool da, const TBpp32* src, TBpp32* dst, int n, int o);

}  // namespace vuvo::avx512

#endif
