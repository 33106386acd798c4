// The conversions of tiff_pixels.h. The vector loops use SSSE3 byte shuffles (built for AVX2, the level the
// engine's other fast loops ask for), four pixels at a time.
#include "fileformats/tiff_pixels.h"

#include <cstring>

#include "core/blit/blt_row_paths.h"
#include "fileformats/row_sink.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define VUVO_TIFF_VECTOR 1
#endif

namespace vuvo {

namespace {

void RgbFromBgraPlain(const TBpp32* src, uint8_t* dst, int n) {
    for (int x = 0; x < n; ++x, dst += 3) {
        uint8_t bgr[3];
        OverWhite(src[x], bgr);
        dst[0] = bgr[2];
        dst[1] = bgr[1];
        dst[2] = bgr[0];
    }
}

void BgraFromRgbPlain(const uint8_t* src, TBpp32* dst, int n) {
    for (int x = 0; x < n; ++x, src += 3) dst[x] = MakeBpp32(255, src[0], src[1], src[2]);
}

#ifdef VUVO_TIFF_VECTOR

// OverWhite on the 16-bit lanes of two pixels: (c * a + 255 * (255 - a) + 127) / 255, the quotient of x
// by 255 taken as (x + 1 + (x >> 8)) >> 8, exact for every x this formula gives (below 65536).
__attribute__((target("avx2"))) inline __m128i OverWhite2(__m128i c) {
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(c, 0xFF), 0xFF);
    const __m128i k255 = _mm_set1_epi16(255);
    const __m128i white = _mm_add_epi16(_mm_mullo_epi16(_mm_sub_epi16(k255, a), k255), _mm_set1_epi16(127));
    const __m128i x = _mm_add_epi16(_mm_mullo_epi16(c, a), white);
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8);
}

__attribute__((target("avx2"))) void RgbFromBgraVector(const TBpp32* src, uint8_t* dst, int n) {
    // B, G, R, A of four pixels into R, G, B of four; each step stores 16 bytes for its 12, so it stops
    // while two more pixels follow, and nothing past the run is written.
    const __m128i order = _mm_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1);
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i zero = _mm_setzero_si128();
    int x = 0;
    // Eight pixels a step: each half shuffled to its 12 bytes, the halves joined into 24; the step stores
    // 32 bytes, so it stops while three more pixels follow.
    const __m256i order2 = _mm256_broadcastsi128_si256(order);
    const __m256i join = _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 3, 7);
    const __m256i alpha2 = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    for (; x + 11 <= n; x += 8, dst += 24) {
        __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + x));
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(p, alpha2), alpha2)) != -1) {
            const __m128i lo = _mm256_castsi256_si128(p), hi = _mm256_extracti128_si256(p, 1);
            p = _mm256_setr_m128i(
                _mm_packus_epi16(OverWhite2(_mm_unpacklo_epi8(lo, zero)), OverWhite2(_mm_unpackhi_epi8(lo, zero))),
                _mm_packus_epi16(OverWhite2(_mm_unpacklo_epi8(hi, zero)), OverWhite2(_mm_unpackhi_epi8(hi, zero))));
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst),
                            _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(p, order2), join));
    }
    for (; x + 6 <= n; x += 4, dst += 12) {
        __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(p, alpha), alpha)) != 0xFFFF)
            p = _mm_packus_epi16(OverWhite2(_mm_unpacklo_epi8(p, zero)), OverWhite2(_mm_unpackhi_epi8(p, zero)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_shuffle_epi8(p, order));
    }
    // The last four (the end of every 128-pixel tile row): exactly 12 bytes stored.
    if (x + 4 <= n) {
        __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(p, alpha), alpha)) != 0xFFFF)
            p = _mm_packus_epi16(OverWhite2(_mm_unpacklo_epi8(p, zero)), OverWhite2(_mm_unpackhi_epi8(p, zero)));
        const __m128i out = _mm_shuffle_epi8(p, order);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(dst), out);
        const uint32_t last = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(out, 8)));
        std::memcpy(dst + 8, &last, 4);
        x += 4;
        dst += 12;
    }
    RgbFromBgraPlain(src + x, dst, n - x);
}

__attribute__((target("avx2"))) void BgraFromRgbVector(const uint8_t* src, TBpp32* dst, int n) {
    const __m128i order = _mm_setr_epi8(2, 1, 0, -1, 5, 4, 3, -1, 8, 7, 6, -1, 11, 10, 9, -1);
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    int x = 0;
    // Each step reads 16 bytes for the 12 it uses: stop while 4 more bytes of the run remain.
    for (; x + 6 <= n; x += 4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 3 * x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), _mm_or_si128(_mm_shuffle_epi8(p, order), alpha));
    }
    BgraFromRgbPlain(src + 3 * x, dst + x, n - x);
}

__attribute__((target("avx2"))) void ReverseBitsVector(const uint8_t* src, int64_t srcStride, uint8_t* dst,
                                                      int64_t dstStride, int64_t bytes, int rows, bool invert) {
    // Each nibble reversed by a table lookup, the two halves of each byte swapped.
    const __m128i reversedHigh = _mm_setr_epi8(0x00, 0x80, 0x40, static_cast<char>(0xC0), 0x20, static_cast<char>(0xA0),
                                               0x60, static_cast<char>(0xE0), 0x10, static_cast<char>(0x90), 0x50,
                                               static_cast<char>(0xD0), 0x30, static_cast<char>(0xB0), 0x70,
                                               static_cast<char>(0xF0));
    const __m128i reversedLow = _mm_setr_epi8(0x0, 0x8, 0x4, 0xC, 0x2, 0xA, 0x6, 0xE, 0x1, 0x9, 0x5, 0xD, 0x3, 0xB,
                                              0x7, 0xF);
    const __m128i nibble = _mm_set1_epi8(0x0F);
    const __m128i flip = invert ? _mm_set1_epi8(-1) : _mm_setzero_si128();
    const auto reverse = [&](__m128i v) __attribute__((target("avx2"))) {
        const __m128i low = _mm_and_si128(v, nibble);
        const __m128i high = _mm_and_si128(_mm_srli_epi16(v, 4), nibble);
        return _mm_xor_si128(_mm_or_si128(_mm_shuffle_epi8(reversedHigh, low), _mm_shuffle_epi8(reversedLow, high)),
                             flip);
    };
    if (bytes == 16) {  // the rows of a bit tile's cell: one vector a row
        for (int r = 0; r < rows; ++r, src += srcStride, dst += dstStride)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst),
                             reverse(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src))));
        return;
    }
    // Long rows 32 bytes a step, both halves with the same tables.
    const __m256i reversedHigh2 = _mm256_broadcastsi128_si256(reversedHigh);
    const __m256i reversedLow2 = _mm256_broadcastsi128_si256(reversedLow);
    const __m256i nibble2 = _mm256_set1_epi8(0x0F);
    const __m256i flip2 = _mm256_broadcastsi128_si256(flip);
    for (int r = 0; r < rows; ++r, src += srcStride, dst += dstStride) {
        int64_t i = 0;
        for (; i + 32 <= bytes; i += 32) {
            const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
            const __m256i low = _mm256_and_si256(v, nibble2);
            const __m256i high = _mm256_and_si256(_mm256_srli_epi16(v, 4), nibble2);
            const __m256i out = _mm256_or_si256(_mm256_shuffle_epi8(reversedHigh2, low),
                                                _mm256_shuffle_epi8(reversedLow2, high));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), _mm256_xor_si256(out, flip2));
        }
        for (; i + 16 <= bytes; i += 16) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i),
                             reverse(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i))));
        }
        TiffReverseBits(src + i, dst + i, bytes - i, invert);
    }
}

#endif

}  // namespace

void TiffReverseBitsRows(const uint8_t* src, int64_t srcStride, uint8_t* dst, int64_t dstStride, int64_t bytes,
                         int rows, bool invert) {
#ifdef VUVO_TIFF_VECTOR
    if (!BltPlainOnly()) return ReverseBitsVector(src, srcStride, dst, dstStride, bytes, rows, invert);
#endif
    for (int r = 0; r < rows; ++r, src += srcStride, dst += dstStride) TiffReverseBits(src, dst, bytes, invert);
}

void TiffRgbFromBgra(const TBpp32* src, uint8_t* dst, int n) {
#ifdef VUVO_TIFF_VECTOR
    if (!BltPlainOnly()) return RgbFromBgraVector(src, dst, n);
#endif
    RgbFromBgraPlain(src, dst, n);
}

void TiffBgraFromRgb(const uint8_t* src, TBpp32* dst, int n) {
#ifdef VUVO_TIFF_VECTOR
    if (!BltPlainOnly()) return BgraFromRgbVector(src, dst, n);
#endif
    BgraFromRgbPlain(src, dst, n);
}

}  // namespace vuvo
