// The vectorised loops onto 8-bit rows: 8-bit sources 32 values a step, colour sources 16 pixels a step,
// giving the bytes of the plain loops of core/blt_row8.cpp. The mixes use the exact division by 255 of
// the vector kit, so weight 0 leaves d and weight 255 gives the source without a test. Codes without a
// vector loop, and the pixels past the last whole step, take the plain loop.
#include "core/blit/blt_row_avx2.h"
#include "core/blit/blt_row_paths.h"

namespace vuvo::blt_fast {

#ifdef PIMOLA_BLT_AVX2

namespace {

using namespace avx2;

// 32 values as two 16-bit halves (in-lane unpacking; Pack restores the order) and back.
PIMOLA_AVX2_INLINE __m256i Lo(__m256i v) { return _mm256_unpacklo_epi8(v, _mm256_setzero_si256()); }
PIMOLA_AVX2_INLINE __m256i Hi(__m256i v) { return _mm256_unpackhi_epi8(v, _mm256_setzero_si256()); }
PIMOLA_AVX2_INLINE __m256i Pack(__m256i lo, __m256i hi) { return _mm256_packus_epi16(lo, hi); }

PIMOLA_AVX2 int From8(const CBltInfo<TBpp8>& info, const uint8_t* src, uint8_t* dst, int count) {
    const int op = info.operation, o = info.opacity;
    const __m256i o16 = K16(o), c16 = K16(info.color.c), key = _mm256_set1_epi8(static_cast<char>(info.colorKey.c));
    const int n = count & ~31;
    if (op == kBltNormal && (o == 0 || o == 255)) {  // nothing, or the source itself
        if (o == 255) NMemCpy(dst, src, static_cast<uint64_t>(count));
        return count;
    }
    switch (op) {
        case kBltAnd:
        case kBltOr:
        case kBltAdd:
        case kBltSub:
        case kBltSubInverse:
        case kBltNormal:
        case kBltPaint:
        case kBltColorKey:
        case kBltMaximum:
        case kBltMinimum: break;
        default: return 0;
    }
    for (int i = 0; i < n; i += 32) {
        const __m256i s = Load(src + i), d = Load(dst + i);
        __m256i r;
        switch (op) {
            case kBltAnd: r = _mm256_and_si256(d, s); break;
            case kBltOr: r = _mm256_or_si256(d, s); break;
            // floor(s o / 255) added or taken away with saturation.
            case kBltAdd: r = _mm256_adds_epu8(d, Pack(Div255(Mul(Lo(s), o16)), Div255(Mul(Hi(s), o16)))); break;
            case kBltSub: r = _mm256_subs_epu8(d, Pack(Div255(Mul(Lo(s), o16)), Div255(Mul(Hi(s), o16)))); break;
            case kBltSubInverse:
                r = _mm256_subs_epu8(d, Pack(Div255(Mul(Inv(Lo(s)), o16)), Div255(Mul(Inv(Hi(s)), o16))));
                break;
            // The record's value by coverage h = D(o s).
            case kBltPaint:
                r = Pack(Mix(c16, Lo(d), Div255(Mul(Lo(s), o16))), Mix(c16, Hi(d), Div255(Mul(Hi(s), o16))));
                break;
            default: {
                const __m256i t = Pack(Mix(Lo(s), Lo(d), o16), Mix(Hi(s), Hi(d), o16));  // s over d at o
                if (op == kBltNormal) r = t;
                if (op == kBltColorKey) r = Select(_mm256_cmpeq_epi8(s, key), d, t);
                if (op == kBltMaximum) r = _mm256_max_epu8(d, t);
                if (op == kBltMinimum) r = _mm256_min_epu8(d, t);
                break;
            }
        }
        Store(dst + i, r);
    }
    return n;
}

// |reference - v| kept to its low 8 bits. The subtraction may wrap for a reference near the int limits;
// the low bits of the wrapped difference are those of the true one.
PIMOLA_AVX2_INLINE __m256i Distance(__m256i reference, __m256i v) {
    const __m256i above = _mm256_cmpgt_epi32(reference, v);
    const __m256i diff = Select(above, _mm256_sub_epi32(reference, v), _mm256_sub_epi32(v, reference));
    return _mm256_and_si256(diff, _mm256_set1_epi32(0xFF));
}

// Colour onto 8-bit, 16 pixels a step in 32-bit lanes. Y = (19595 R + 38469 G + 7471 B) / 65535, the
// division exact as (x + (x >> 16) + 1) >> 16 for every x up to 255 * 65535.
PIMOLA_AVX2 int From32(const CBltInfo<TBpp8>& info, const TBpp32* src, uint8_t* dst, int count) {
    const int op = info.operation, o = info.opacity;
    switch (op) {
        case kBltCopy:
        case kBltDensity:
        case kBltDensityDistance:
        case kBltNormal:
        case kBltNormalDA:
        case kBltSub:
        case kBltTakeAlpha: break;
        default: return 0;
    }
    const int n = count & ~15;
    const __m256i byte = _mm256_set1_epi32(0xFF), one = _mm256_set1_epi32(1);
    const __m256i wr = _mm256_set1_epi32(19595), wg = _mm256_set1_epi32(38469), wb = _mm256_set1_epi32(7471);
    const __m256i reference = _mm256_set1_epi32(info.reference), o16 = K16(o);
    for (int i = 0; i < n; i += 16) {
        __m256i ink[2], alpha[2];
        for (int h = 0; h < 2; ++h) {
            const __m256i p = Load(src + i + 8 * h);
            const __m256i x = _mm256_add_epi32(
                _mm256_add_epi32(_mm256_mullo_epi32(_mm256_and_si256(_mm256_srli_epi32(p, 16), byte), wr),
                                 _mm256_mullo_epi32(_mm256_and_si256(_mm256_srli_epi32(p, 8), byte), wg)),
                _mm256_mullo_epi32(_mm256_and_si256(p, byte), wb));
            const __m256i y =
                _mm256_srli_epi32(_mm256_add_epi32(_mm256_add_epi32(x, _mm256_srli_epi32(x, 16)), one), 16);
            ink[h] = _mm256_sub_epi32(byte, _mm256_min_epu32(y, byte));
            alpha[h] = _mm256_srli_epi32(p, 24);
        }
        // Both halves as 16-bit lanes in the order 0-3, 8-11 | 4-7, 12-15 of Coverage16.
        const __m256i inkv = _mm256_packus_epi32(ink[0], ink[1]), av = _mm256_packus_epi32(alpha[0], alpha[1]);
        const __m256i dv = Coverage16(dst + i);
        const __m256i density = Div255(Mul(av, inkv));
        const __m256i w = o == 255 ? av : Div255(Mul(o16, av));
        __m256i r;
        switch (op) {
            case kBltDensityDistance:
                r = _mm256_packus_epi32(Distance(reference, _mm256_unpacklo_epi16(density, _mm256_setzero_si256())),
                                        Distance(reference, _mm256_unpackhi_epi16(density, _mm256_setzero_si256())));
                break;
            case kBltNormal:
            case kBltNormalDA: r = Mix(inkv, dv, w); break;
            case kBltSub: r = _mm256_subs_epu16(dv, Div255(Mul(inkv, w))); break;
            case kBltTakeAlpha: r = av; break;
            default: r = density; break;
        }
        // 16-bit lanes in the order of inkv to 16 bytes in pixel order.
        const __m256i packed = _mm256_packus_epi16(r, r);  // per half: 8 bytes twice
        const __m128i lo = _mm256_castsi256_si128(packed), hi = _mm256_extracti128_si256(packed, 1);
        const __m128i bytes = _mm_unpacklo_epi32(lo, hi);  // 0-3, 4-7, 8-11, 12-15
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), bytes);
    }
    return n;
}

}  // namespace

void Blt8From8(const CBltInfo<TBpp8>& info, const TBpp8* src, TBpp8* dst, int count) {
    int done = 0;
    if (BltFastAvailable())
        done = From8(info, reinterpret_cast<const uint8_t*>(src), reinterpret_cast<uint8_t*>(dst), count);
    if (done < count) blt_plain::Blt8From8(info, src + done, dst + done, count - done);
}

void Blt8From32(const CBltInfo<TBpp8>& info, const TBpp32* src, TBpp8* dst, int count) {
    int done = 0;
    if (BltFastAvailable()) done = From32(info, src, reinterpret_cast<uint8_t*>(dst), count);
    if (done < count) blt_plain::Blt8From32(info, src + done, dst + done, count - done);
}

#else

void Blt8From8(const CBltInfo<TBpp8>& info, const TBpp8* src, TBpp8* dst, int count) {
    blt_plain::Blt8From8(info, src, dst, count);
}

void Blt8From32(const CBltInfo<TBpp8>& info, const TBpp32* src, TBpp8* dst, int count) {
    blt_plain::Blt8From32(info, src, dst, count);
}

#endif

}  // namespace vuvo::blt_fast
