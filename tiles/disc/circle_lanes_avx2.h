// The 32-bit lane forms shared by the disc rows' AVX2 loops: the division by 255 and the two compositions a
// stroke buffer meets almost everywhere. Value t of the colour onto a transparent pixel gives the colour at
// alpha floor(w / 255), w = colour alpha x t; onto a pixel that already holds the colour, a partial alpha
// grows to D(w + (255 - D(w)) da) and an opaque one stays. Any other pixel is left to BlendDisc32.
// Include only from files whose callers check for AVX2 at run time.
#pragma once

#include <immintrin.h>

#include "core/pixel/pixel.h"

namespace vuvo {

// D(x) = (x + ((x + 1) >> 8) + 1) >> 8 per lane.
__attribute__((target("avx2"), always_inline)) inline __m256i Div255x8(__m256i x) {
    const __m256i one = _mm256_set1_epi32(1);
    return _mm256_srli_epi32(_mm256_add_epi32(_mm256_add_epi32(x, _mm256_srli_epi32(_mm256_add_epi32(x, one), 8)), one),
                             8);
}

// The colour's constants, made once per row.
struct TDiscLanes {
    __m256i rgbMask, rgb, ca, byte, zero, magic;
};

__attribute__((target("avx2"), always_inline)) inline TDiscLanes DiscLanes(TBpp32 colour) {
    return {_mm256_set1_epi32(0x00FFFFFF), _mm256_set1_epi32(static_cast<int>(colour.c & 0x00FFFFFFu)),
            _mm256_set1_epi32(colour.A()),  _mm256_set1_epi32(255),
            _mm256_setzero_si256(),         _mm256_set1_epi32(0x8081)};
}

// The lanes of `drawn` whose pixel d neither form composes: not transparent and of another colour.
__attribute__((target("avx2"), always_inline)) inline __m256i OtherLanes(const TDiscLanes& k, __m256i d,
                                                                            __m256i drawn) {
    const __m256i clear = _mm256_cmpeq_epi32(_mm256_srli_epi32(d, 24), k.zero);
    const __m256i same = _mm256_cmpeq_epi32(_mm256_and_si256(d, k.rgbMask), k.rgb);
    return _mm256_andnot_si256(_mm256_or_si256(clear, same), drawn);
}

// The pixels value t makes of d, for lanes that are transparent or hold the colour.
__attribute__((target("avx2"), always_inline)) inline __m256i ComposeLanes(const TDiscLanes& k, __m256i d,
                                                                              __m256i t) {
    const __m256i da = _mm256_srli_epi32(d, 24);
    const __m256i clear = _mm256_cmpeq_epi32(da, k.zero);
    const __m256i w = _mm256_mullo_epi32(k.ca, t);
    const __m256i alphaClear = _mm256_srli_epi32(_mm256_mullo_epi32(w, k.magic), 23);  // floor(w / 255)
    const __m256i s = Div255x8(w);
    const __m256i alphaSame = Div255x8(_mm256_add_epi32(w, _mm256_mullo_epi32(_mm256_sub_epi32(k.byte, s), da)));
    const __m256i opaque = _mm256_cmpeq_epi32(da, k.byte);
    __m256i alpha = _mm256_blendv_epi8(alphaSame, alphaClear, clear);
    alpha = _mm256_blendv_epi8(alpha, da, opaque);
    return _mm256_or_si256(k.rgb, _mm256_slli_epi32(alpha, 24));
}

}  // namespace vuvo
