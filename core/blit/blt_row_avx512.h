// The AVX-512 forms of some modes of 32-bit rows onto 32-bit rows, beside their AVX2 loops. Each names the
// instruction sets it uses, and the callers enter it only where its gate (core/blit/blt_row_paths.h) says
// so: PIMOLA_AVX512 functions need AVX-512 F, BW, VL and DQ (BltWideAvailable), PIMOLA_AVX512_VBMI ones
// VBMI besides (BltWideVbmiAvailable). They give the same bytes as the AVX2 and the plain loops. Only files
// named *_avx512.cpp define them.
#pragma once

#include "core/blit/blt_info.h"
#include "core/blit/blt_row_avx2.h"

#ifdef PIMOLA_BLT_AVX2

#define PIMOLA_AVX512_TARGET "avx2,fma,avx512f,avx512bw,avx512vl,avx512dq"
#define PIMOLA_AVX512 __attribute__((target(PIMOLA_AVX512_TARGET)))
#define PIMOLA_AVX512_INLINE __attribute__((target(PIMOLA_AVX512_TARGET), always_inline)) inline
#define PIMOLA_AVX512_VBMI __attribute__((target(PIMOLA_AVX512_TARGET ",avx512vbmi")))
#define PIMOLA_AVX512_VBMI_INLINE __attribute__((target(PIMOLA_AVX512_TARGET ",avx512vbmi"), always_inline)) inline

namespace vuvo::avx512 {

// The hue, saturation, colour and luminosity modes over n pixels (a multiple of 16), plain or DA, in eight
// double lanes; core/blit/blt_row32_hsl_avx512.cpp. F, BW, VL, DQ.
PIMOLA_AVX512 void HslRows(avx2::HslMode mode, bool da, const TBpp32* src, TBpp32* dst, int n, int o);

// Multiply, add, overlay, screen, lighten, darken, difference, dodge, burn and hard light, plain and DA,
// over the whole row (the last pixels under a mask); answers n, or 0 for a code it does not do.
// core/blit/blt_row32_separable_avx512.cpp. F, BW, VL, DQ.
PIMOLA_AVX512 int SeparableRows(TBltType op, const TBpp32* src, TBpp32* dst, int n, int o);

// Soft light (plain, or DA) over the whole row (the last pixels under a mask); answers n.
// core/blit/blt_row32_softlight_avx512.cpp. VBMI besides: the square-root table is read by byte permutes.
PIMOLA_AVX512_VBMI int SoftLightRows(bool da, const TBpp32* src, TBpp32* dst, int n, int o);

}  // namespace vuvo::avx512

#endif
