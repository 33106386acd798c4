// Eight pixels per step: the fade values by one gather, then the two compositions a stroke buffer meets
// almost everywhere done in 32-bit lanes: onto a transparent pixel (the colour at alpha floor(w / 255),
// w = colour alpha x t) and onto a pixel that already holds the colour (only a partial alpha grows to
// D(w + (255 - D(w)) da); an opaque one stays). A step with any other pixel under a non-zero value is
// composed pixel by pixel by BlendDisc32 itself.
#include "tiles/disc/circle_fade_row.h"

#include "core/blit/blt_row_paths.h"
#include "tiles/disc/circle_raster.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define PIMOLA_FADE_AVX2 1
#endif

namespace vuvo {

#ifdef PIMOLA_FADE_AVX2
namespace {

// D(x) = (x + ((x + 1) >> 8) + 1) >> 8 per lane.
__attribute__((target("avx2"), always_inline)) inline __m256i Div255x8(__m256i x) {
    const __m256i one = _mm256_set1_epi32(1);
    return _mm256_srli_epi32(_mm256_add_epi32(_mm256_add_epi32(x, _mm256_srli_epi32(_mm256_add_epi32(x, one), 8)), one),
                             8);
}

__attribute__((target("avx2"))) int FadeRunAvx2(TBpp32* row, int count, int64_t dx, int64_t dy2,
                                                const uint8_t* lookup, TBpp32 colour) {
    const int whole = count & ~7;
    const __m256i lanes = _mm256_setr_epi32(0, 8, 16, 24, 32, 40, 48, 56);
    const __m256i dy2v = _mm256_set1_epi32(static_cast<int>(dy2));
    const __m256i rgbMask = _mm256_set1_epi32(0x00FFFFFF);
    const __m256i rgb = _mm256_set1_epi32(static_cast<int>(colour.c & 0x00FFFFFFu));
    const __m256i ca = _mm256_set1_epi32(colour.A());
    const __m256i byte = _mm256_set1_epi32(255);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i magic = _mm256_set1_epi32(0x8081);
    const auto* table = reinterpret_cast<const int*>(lookup);
    for (int k = 0; k < whole; k += 8, dx += 64) {
        const __m256i x = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(dx)), lanes);
        const __m256i d2 = _mm256_add_epi32(_mm256_mullo_epi32(x, x), dy2v);
        const __m256i index = _mm256_srli_epi32(d2, 8);
        const __m256i t = _mm256_and_si256(_mm256_i32gather_epi32(table, index, 1), byte);
        const __m256i drawn = _mm256_xor_si256(_mm256_cmpeq_epi32(t, zero), _mm256_set1_epi32(-1));
        if (_mm256_testz_si256(drawn, drawn)) continue;
        auto* p = reinterpret_cast<__m256i*>(row + k);
        const __m256i d = _mm256_loadu_si256(p);
        const __m256i da = _mm256_srli_epi32(d, 24);
        const __m256i clear = _mm256_cmpeq_epi32(da, zero);
        const __m256i same = _mm256_cmpeq_epi32(_mm256_and_si256(d, rgbMask), rgb);
        // Lanes the two forms cannot do: drawn, not transparent, another colour.
        const __m256i other = _mm256_andnot_si256(_mm256_or_si256(clear, same), drawn);
        if (!_mm256_testz_si256(other, other)) {
            alignas(32) int values[8];
            _mm256_store_si256(reinterpret_cast<__m256i*>(values), t);
            for (int i = 0; i < 8; ++i)
                if (values[i] != 0) row[k + i] = BlendDisc32(row[k + i], colour, values[i]);
            continue;
        }
        const __m256i w = _mm256_mullo_epi32(ca, t);
        const __m256i alphaClear = _mm256_srli_epi32(_mm256_mullo_epi32(w, magic), 23);  // floor(w / 255)
        const __m256i s = Div255x8(w);
        const __m256i alphaSame = Div255x8(_mm256_add_epi32(w, _mm256_mullo_epi32(_mm256_sub_epi32(byte, s), da)));
        const __m256i opaque = _mm256_cmpeq_epi32(da, byte);
        __m256i alpha = _mm256_blendv_epi8(alphaSame, alphaClear, clear);
        alpha = _mm256_blendv_epi8(alpha, da, opaque);
        const __m256i out = _mm256_or_si256(rgb, _mm256_slli_epi32(alpha, 24));
        _mm256_storeu_si256(p, _mm256_blendv_epi8(d, out, drawn));
    }
    return whole;
}

}  // namespace
#endif

int FadeRun32(TBpp32* row, int count, int64_t dx, int64_t dy2, const uint8_t* lookup, TBpp32 colour) {
#ifdef PIMOLA_FADE_AVX2
    if (!BltPlainOnly() && count >= 8) return FadeRunAvx2(row, count, dx, dy2, lookup, colour);
#endif
    (void)row, (void)dx, (void)dy2, (void)lookup, (void)colour;
    return 0;
}

}  // namespace vuvo
