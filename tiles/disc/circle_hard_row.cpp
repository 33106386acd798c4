// Eight pixels per step: the hits of each pixel counted in 32-bit lanes over the sample rows, the value by
// two byte shuffles from the 32-entry table, then the two compositions a stroke buffer meets almost
// everywhere in lanes (tiles/disc/circle_lanes_avx2.h); a step with another colour
// under the run is composed pixel by pixel by BlendDisc32 itself.
#include "tiles/disc/circle_hard_row.h"

#include "core/blit/blt_row_paths.h"
#include "tiles/disc/circle_raster.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include "tiles/disc/circle_lanes_avx2.h"
#define PIMOLA_HARD_AVX2 1
#endif

namespace vuvo {

#ifdef PIMOLA_HARD_AVX2
namespace {

// kRows > 0: that many sample rows; 0: h.rows of them.
template <int kRows>
__attribute__((target("avx2"))) void HardRowAvx2(TBpp32* row, int count, int room, const THardRow32& h) {
    const int rows = kRows > 0 ? kRows : h.rows;
    __m256i mPos[8], mNeg[8];
    for (int j = 0; j < rows; ++j) {
        mPos[j] = _mm256_set1_epi32(h.halfWidths[j]);
        mNeg[j] = _mm256_set1_epi32(-h.halfWidths[j]);
    }
    const __m256i zero = _mm256_setzero_si256();
    const __m256i one = _mm256_set1_epi32(1);
    const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i last = _mm256_set1_epi32(h.grid - 1);
    const __m256i blockStep = _mm256_set1_epi32(8 * h.grid);
    __m256i b = _mm256_add_epi32(_mm256_set1_epi32(h.base), _mm256_mullo_epi32(lane, _mm256_set1_epi32(h.grid)));
    const __m256i tableLo = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(h.values)));
    const __m256i tableHi =
        _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(h.values + 16)));
    const __m256i fifteen = _mm256_set1_epi32(15);
    const __m256i fullLo = _mm256_set1_epi32(h.fullLo - 1), fullHi = _mm256_set1_epi32(h.fullHi);
    const __m256i fullValue = _mm256_set1_epi32(h.fullValue);
    const __m256i countV = _mm256_set1_epi32(count);
    const TDiscLanes colour = DiscLanes(h.colour);
    const bool fillOpaque = h.colour.A() == 255 && h.fullValue == 255;
    const __m256i opaqueColour = _mm256_set1_epi32(static_cast<int>(h.colour.c));
    __m256i k = lane;
    for (int k0 = 0; k0 < count; k0 += 8, b = _mm256_add_epi32(b, blockStep), k = _mm256_add_epi32(k, _mm256_set1_epi32(8))) {
        auto* p = reinterpret_cast<int*>(row + k0);
        if (k0 >= h.fullLo && k0 + 8 <= h.fullHi) {
            // A block of the full middle: with the opaque colour at full value every form gives the colour.
            if (fillOpaque) {
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), opaqueColour);
                continue;
            }
        }
        __m256i hits = zero;
        for (int j = 0; j < rows; ++j) {
            const __m256i lo = _mm256_max_epi32(_mm256_sub_epi32(mNeg[j], b), zero);
            const __m256i hi = _mm256_min_epi32(_mm256_sub_epi32(mPos[j], b), last);
            hits = _mm256_add_epi32(hits, _mm256_max_epi32(_mm256_add_epi32(_mm256_sub_epi32(hi, lo), one), zero));
        }
        // values[hits]: bytes 1-3 of each lane index entry 0 and are cleared after.
        const __m256i fromLo = _mm256_shuffle_epi8(tableLo, hits);
        const __m256i fromHi = _mm256_shuffle_epi8(tableHi, hits);
        const __m256i sampled =
            _mm256_and_si256(_mm256_blendv_epi8(fromLo, fromHi, _mm256_cmpgt_epi32(hits, fifteen)), colour.byte);
        const __m256i full = _mm256_and_si256(_mm256_cmpgt_epi32(k, fullLo), _mm256_cmpgt_epi32(fullHi, k));
        const __m256i t = _mm256_blendv_epi8(sampled, fullValue, full);
        const __m256i inRun = _mm256_cmpgt_epi32(countV, k);
        const bool whole = k0 + 8 <= room;
        const __m256i d = whole ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)) : _mm256_maskload_epi32(p, inRun);
        const __m256i other = OtherLanes(colour, d, inRun);
        if (!_mm256_testz_si256(other, other)) {
            alignas(32) int values[8];
            _mm256_store_si256(reinterpret_cast<__m256i*>(values), t);
            for (int i = 0; i < 8 && k0 + i < count; ++i) row[k0 + i] = BlendDisc32(row[k0 + i], h.colour, values[i]);
            continue;
        }
        const __m256i out = ComposeLanes(colour, d, t);
        if (whole)
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), _mm256_blendv_epi8(d, out, inRun));
        else
            _mm256_maskstore_epi32(p, inRun, out);
    }
}

}  // namespace
#endif

bool HardRow32Available() {
#ifdef PIMOLA_HARD_AVX2
    return !BltPlainOnly();
#else
    return false;
#endif
}

void HardRow32(TBpp32* row, int count, int room, const THardRow32& h) {
#ifdef PIMOLA_HARD_AVX2
    switch (h.rows) {
        case 4: HardRowAvx2<4>(row, count, room, h); return;
        case 5: HardRowAvx2<5>(row, count, room, h); return;
        default: HardRowAvx2<0>(row, count, room, h); return;
    }
#else
    (void)row, (void)count, (void)room, (void)h;
#endif
}

}  // namespace vuvo
