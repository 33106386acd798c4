// Eight pixels per step: the fade values by one gather, then the two compositions a stroke buffer meets
// almost everywhere done in 32-bit lanes (tiles/disc/circle_lanes_avx2.h). A step with any other pixel
// under a non-zero value is composed pixel by pixel by BlendDisc32 itself.
#include "tiles/disc/circle_fade_row.h"

#include "core/blit/blt_row_paths.h"
#include "tiles/disc/circle_raster.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include "tiles/disc/circle_lanes_avx2.h"
#define PIMOLA_FADE_AVX2 1
#endif

namespace vuvo {

#ifdef PIMOLA_FADE_AVX2
namespace {

// Takes distances, fade values and blends for eight pixels at once and returns the multiple of
// eight it covered: 13 pixels give 8 and leave 5 to the caller.
__attribute__((target("avx2"))) int FadeRunAvx2(TBpp32* row, int count, int64_t dx, int64_t dy2,
                                                const uint8_t* lookup, TBpp32 colour) {
    const int whole = count & ~7;
    const __m256i lanes = _mm256_setr_epi32(0, 8, 16, 24, 32, 40, 48, 56);
    const __m256i dy2v = _mm256_set1_epi32(static_cast<int>(dy2));
    const TDiscLanes lanesOf = DiscLanes(colour);
    const __m256i byte = lanesOf.byte, zero = lanesOf.zero;
    const auto* table = reinterpret_cast<const int*>(lookup);
    for (int k = 0; k < whole; k += 8, dx += 64) {
        const __m256i x = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(dx)), lanes);
        const __m256i d2 = _mm256_add_epi32(_mm256_mullo_epi32(x, x), dy2v);
        const __m256i index = _mm256_srli_epi32(d2, 8);
        // With a scale of 1 the index is a byte offset and each lane loads four bytes, of which
        // the mask keeps the lowest; hence the three readable bytes past the last index.
        const __m256i t = _mm256_and_si256(_mm256_i32gather_epi32(table, index, 1), byte);
        const __m256i drawn = _mm256_xor_si256(_mm256_cmpeq_epi32(t, zero), _mm256_set1_epi32(-1));
        // With no value in any lane the pixels are neither read nor written; the loop header still
        // advances dx.
        if (_mm256_testz_si256(drawn, drawn)) continue;
        auto* p = reinterpret_cast<__m256i*>(row + k);
        const __m256i d = _mm256_loadu_si256(p);
        const __m256i other = OtherLanes(lanesOf, d, drawn);
        // A single pixel outside the two lane compositions sends all eight through the scalar
        // path.
        if (!_mm256_testz_si256(other, other)) {
            alignas(32) int values[8];
            _mm256_store_si256(reinterpret_cast<__m256i*>(values), t);
            for (int i = 0; i < 8; ++i)
                if (values[i] != 0) row[k + i] = BlendDisc32(row[k + i], colour, values[i]);
            continue;
        }
        // Each lane of drawn is all ones or all zeros, so the byte blend picks whole pixels and
        // puts those of value 0 back unchanged.
        _mm256_storeu_si256(p, _mm256_blendv_epi8(d, ComposeLanes(lanesOf, d, t), drawn));
    }
    return whole;
}

}  // namespace
#endif

int FadeRun32(TBpp32* row, int count, int64_t dx, int64_t dy2, const uint8_t* lookup, TBpp32 colour) {
#ifdef PIMOLA_FADE_AVX2
    // A run under eight pixels has no whole step, so it answers 0 and the caller draws it all.
    if (!BltPlainOnly() && count >= 8) return FadeRunAvx2(row, count, dx, dy2, lookup, colour);
#endif
    (void)row, (void)dx, (void)dy2, (void)lookup, (void)colour;
    return 0;
}

}  // namespace vuvo
