// The AVX2 quadrant loops of the 32-bit and 8-bit mipmap reductions, eight (32-bit) or thirty-two (8-bit)
// destination pixels at a time. They give exactly the bytes of the plain loops in mipmap_reduce.cpp.
//
// 32-bit: every block goes through the one formula alpha = sum / 4, channel = floor(sum(channel * alpha) /
// sum) (0 when the alphas sum to 0), which the opaque and equal-alpha shortcuts of the 2 x 2 average also
// satisfy. The quotient is taken in single precision: numerators stay below 2^18 and are exact, the
// division is correctly rounded, and a quotient that is not an integer lies at least 1/1020 below the next
// one, far more than the rounding error of a value below 256, so truncation gives the integer quotient.
#include "tiles/mipmap/mipmap_reduce_avx2.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))

#include <immintrin.h>

namespace vuvo {

namespace {

constexpr int kAvx2Row = kMipmapTile;

// Pixels 0, 2, .., 14 and 1, 3, .., 15 of sixteen consecutive pixels.
__attribute__((target("avx2"))) inline void SplitEvenOdd(const TBpp32* p, __m256i* even, __m256i* odd) {
    const __m256 a = _mm256_castsi256_ps(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)));
    const __m256 b = _mm256_castsi256_ps(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 8)));
    // Within each 128-bit lane the shuffle takes a's pair then b's pair; the permute puts the lanes in order.
    const __m256i e = _mm256_castps_si256(_mm256_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0)));
    const __m256i o = _mm256_castps_si256(_mm256_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1)));
    *even = _mm256_permute4x64_epi64(e, _MM_SHUFFLE(3, 1, 2, 0));
    *odd = _mm256_permute4x64_epi64(o, _MM_SHUFFLE(3, 1, 2, 0));
}

// Adds channel * alpha of one pixel per lane: blue and red in 32-bit sums, green in another.
__attribute__((target("avx2"))) inline void Accumulate(__m256i p, __m256i* alphaSum, __m256i* blue, __m256i* green,
                                                       __m256i* red) {
    const __m256i low16 = _mm256_set1_epi32(0xFFFF);
    const __m256i byte = _mm256_set1_epi32(0xFF);
    const __m256i a = _mm256_srli_epi32(p, 24);
    *alphaSum = _mm256_add_epi32(*alphaSum, a);
    // Each 16-bit half holds one channel (blue low, red high) and is multiplied by the alpha; a product of
    // two bytes fits 16 bits.
    const __m256i rb = _mm256_mullo_epi16(_mm256_and_si256(p, _mm256_set1_epi32(0x00FF00FF)),
                                          _mm256_or_si256(a, _mm256_slli_epi32(a, 16)));
    *blue = _mm256_add_epi32(*blue, _mm256_and_si256(rb, low16));
    *red = _mm256_add_epi32(*red, _mm256_srli_epi32(rb, 16));
    *green = _mm256_add_epi32(*green, _mm256_mullo_epi16(_mm256_and_si256(_mm256_srli_epi32(p, 8), byte), a));
}

__attribute__((target("avx2"))) inline __m256i Quotient(__m256i n, __m256 f) {
    return _mm256_cvttps_epi32(_mm256_div_ps(_mm256_cvtepi32_ps(n), f));
}

__attribute__((target("avx2"))) __m256i Reduce8(const TBpp32* s0, const TBpp32* s1) {
    __m256i p00, p01, p10, p11;
    SplitEvenOdd(s0, &p00, &p01);
    SplitEvenOdd(s1, &p10, &p11);
    const __m256i zero = _mm256_setzero_si256();
    // Four equal pixels give themselves, or 0 when transparent: the usual case inside and around a stroke.
    const __m256i same = _mm256_and_si256(_mm256_and_si256(_mm256_cmpeq_epi32(p00, p01), _mm256_cmpeq_epi32(p00, p10)),
                                          _mm256_cmpeq_epi32(p00, p11));
    const __m256i clear = _mm256_cmpeq_epi32(_mm256_srli_epi32(p00, 24), zero);
    if (_mm256_movemask_epi8(same) == -1) return _mm256_andnot_si256(clear, p00);

    __m256i f = zero, b = zero, g = zero, r = zero;
    Accumulate(p00, &f, &b, &g, &r);
    Accumulate(p01, &f, &b, &g, &r);
    Accumulate(p10, &f, &b, &g, &r);
    Accumulate(p11, &f, &b, &g, &r);
    const __m256i none = _mm256_cmpeq_epi32(f, zero);
    // A zero sum divides by 1 here and is masked to 0 below.
    const __m256 divisor = _mm256_cvtepi32_ps(_mm256_or_si256(f, _mm256_and_si256(none, _mm256_set1_epi32(1))));
    const __m256i out = _mm256_or_si256(
        _mm256_or_si256(_mm256_slli_epi32(_mm256_srli_epi32(f, 2), 24), _mm256_slli_epi32(Quotient(r, divisor), 16)),
        _mm256_or_si256(_mm256_slli_epi32(Quotient(g, divisor), 8), Quotient(b, divisor)));
    return _mm256_andnot_si256(none, out);
}

// The sixteen block means of 32 bytes of two rows, in 16-bit lanes: pair sums of each row, added, / 4.
__attribute__((target("avx2"))) inline __m256i Means16(const uint8_t* s0, const uint8_t* s1) {
    const __m256i ones = _mm256_set1_epi8(1);
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s0));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s1));
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_maddubs_epi16(a, ones), _mm256_maddubs_epi16(b, ones)), 2);
}

}  // namespace

__attribute__((target("avx2"))) void BltMipmap32Avx2(const TBpp32* src, TBpp32* dst) {
    for (int y = 0; y < kMipmapQuadrant; ++y) {
        const TBpp32* s0 = src + 2 * y * kAvx2Row;
        const TBpp32* s1 = s0 + kAvx2Row;
        TBpp32* d = dst + y * kAvx2Row;
        for (int x = 0; x < kMipmapQuadrant; x += 8)
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + x), Reduce8(s0 + 2 * x, s1 + 2 * x));
    }
}

__attribute__((target("avx2"))) void BltMipmap8Avx2(const TBpp8* src, TBpp8* dst) {
    for (int y = 0; y < kMipmapQuadrant; ++y) {
        const uint8_t* s0 = &src[2 * y * kAvx2Row].c;
        const uint8_t* s1 = s0 + kAvx2Row;
        uint8_t* d = &dst[y * kAvx2Row].c;
        for (int x = 0; x < kMipmapQuadrant; x += 32) {
            // The pack interleaves the 128-bit lanes of its two inputs, which the permute undoes.
            const __m256i packed =
                _mm256_packus_epi16(Means16(s0 + 2 * x, s1 + 2 * x), Means16(s0 + 2 * x + 32, s1 + 2 * x + 32));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + x),
                                _mm256_permute4x64_epi64(packed, _MM_SHUFFLE(3, 1, 2, 0)));
        }
    }
}

}  // namespace vuvo

#endif
