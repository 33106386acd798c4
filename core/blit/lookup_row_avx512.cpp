// GCC 12 warns that the undefined vectors inside the unmasked AVX-512 intrinsics may be used
// uninitialised (they are not: every lane is written). Set before the intrinsic headers are read.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

// Runs of one index (the opaque inside of a stamp) are stored a vector at a time; other runs of sixteen
// are gathered (32-bit) or permuted from the table held in four registers (8-bit); the last pixels go
// under a mask.
#include "core/blit/lookup_row_avx512.h"

#ifdef PIMOLA_BLT_AVX2

namespace vuvo::avx512 {

PIMOLA_AVX512 int LookupRows32(const uint8_t* index, const TBpp32* table, TBpp32* dst, int count, uint8_t* copy) {
    const int* t = reinterpret_cast<const int*>(table);
    int i = 0;
    for (; i + 16 <= count; i += 16) {
        const __m128i k = _mm_loadu_si128(reinterpret_cast<const __m128i*>(index + i));
        if (copy != nullptr) _mm_storeu_si128(reinterpret_cast<__m128i*>(copy + i), k);
        const uint8_t first = index[i];
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(k, _mm_set1_epi8(static_cast<char>(first)))) == 0xFFFF) {
            _mm512_storeu_si512(dst + i, _mm512_set1_epi32(t[first]));
            continue;
        }
        _mm512_storeu_si512(dst + i, _mm512_i32gather_epi32(_mm512_cvtepu8_epi32(k), t, 4));
    }
    // The last pixels under a mask, so that short runs cost one step too.
    if (i < count) {
        const __mmask16 m = static_cast<__mmask16>((1u << (count - i)) - 1);
        const __m128i k = _mm_maskz_loadu_epi8(m, index + i);
        if (copy != nullptr) _mm_mask_storeu_epi8(copy + i, m, k);
        _mm512_mask_storeu_epi32(dst + i, m,
                                 _mm512_mask_i32gather_epi32(_mm512_setzero_si512(), m, _mm512_cvtepu8_epi32(k), t, 4));
        i = count;
    }
    return i;
}

PIMOLA_AVX512_VBMI int LookupRows8(const uint8_t* index, const TBpp8* table, TBpp8* dst, int count, uint8_t* copy) {
    const uint8_t* t = &table[0].c;
    const __m512i t0 = _mm512_loadu_si512(t), t1 = _mm512_loadu_si512(t + 64);
    const __m512i t2 = _mm512_loadu_si512(t + 128), t3 = _mm512_loadu_si512(t + 192);
    int i = 0;
    for (; i + 64 <= count; i += 64) {
        const __m512i k = _mm512_loadu_si512(index + i);
        if (copy != nullptr) _mm512_storeu_si512(copy + i, k);
        // Each byte picks by its low seven bits in the half its eighth bit names.
        const __m512i low = _mm512_permutex2var_epi8(t0, k, t1);
        const __m512i high = _mm512_permutex2var_epi8(t2, k, t3);
        _mm512_storeu_si512(dst + i, _mm512_mask_blend_epi8(_mm512_movepi8_mask(k), low, high));
    }
    if (i < count) {
        const __mmask64 m = (uint64_t{1} << (count - i)) - 1;
        const __m512i k = _mm512_maskz_loadu_epi8(m, index + i);
        if (copy != nullptr) _mm512_mask_storeu_epi8(copy + i, m, k);
        const __m512i low = _mm512_permutex2var_epi8(t0, k, t1);
        const __m512i high = _mm512_permutex2var_epi8(t2, k, t3);
        _mm512_mask_storeu_epi8(dst + i, m, _mm512_mask_blend_epi8(_mm512_movepi8_mask(k), low, high));
        i = count;
    }
    return i;
}

}  // namespace vuvo::avx512

#endif
