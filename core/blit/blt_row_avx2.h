// The vector kit of the fast row loops (AVX2, chosen at run time): sixteen 32-bit pixels at a time split
// into four planes of 16-bit lanes (blue, green, red, alpha), the division by 255, the blend mixes and the
// per-channel modes, all giving the same integers as the scalar rules of core/blend_channel.h.
//
// Only files named *_avx2.cpp include this, and only functions marked PIMOLA_AVX2 use it; the callers
// check BltFastAvailable() before entering them, so no AVX2 instruction runs on a processor without it.
//
// Lane order: Split puts pixels 0-3 and 8-11 in the low 128 bits and 4-7 and 12-15 in the high ones; Join
// undoes exactly that, and Coverage16 loads 8-bit rows in the same order. Arithmetic never mixes lanes.
#pragma once

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define PIMOLA_BLT_AVX2 1

#include <immintrin.h>

#include <cstdint>

#include "core/pixel/pixel.h"

// A function compiled for AVX2; PIMOLA_AVX2_INLINE for the small helpers inlined into them. The HCL
// loops also use fused multiply-adds (PIMOLA_AVX2_FMA); BltFastAvailable asks for both. Their files are
// built with -ffp-contract=off, so the compiler never fuses a multiply and an add of its own accord.
#define PIMOLA_AVX2 __attribute__((target("avx2")))
#define PIMOLA_AVX2_INLINE __attribute__((target("avx2"), always_inline)) inline
#define PIMOLA_AVX2_FMA __attribute__((target("avx2,fma")))
#define PIMOLA_AVX2_FMA_INLINE __attribute__((target("avx2,fma"), always_inline)) inline

namespace vuvo::avx2 {

struct Px16 {
    __m256i b, g, r, a;
};

PIMOLA_AVX2_INLINE __m256i K16(int v) { return _mm256_set1_epi16(static_cast<short>(v)); }
PIMOLA_AVX2_INLINE __m256i K32(uint32_t v) { return _mm256_set1_epi32(static_cast<int>(v)); }
PIMOLA_AVX2_INLINE __m256i Load(const void* p) { return _mm256_loadu_si256(static_cast<const __m256i*>(p)); }
PIMOLA_AVX2_INLINE void Store(void* p, __m256i v) { _mm256_storeu_si256(static_cast<__m256i*>(p), v); }
PIMOLA_AVX2_INLINE __m256i Select(__m256i mask, __m256i yes, __m256i no) { return _mm256_blendv_epi8(no, yes, mask); }
PIMOLA_AVX2_INLINE __m256i Eq16(__m256i a, int v) { return _mm256_cmpeq_epi16(a, K16(v)); }
// True when any lane of the mask is set.
PIMOLA_AVX2_INLINE bool Any(__m256i mask) { return !_mm256_testz_si256(mask, mask); }

// The four bytes of each 32-bit pixel gathered by channel within each 128-bit half (a 4 x 4 transpose,
// its own inverse).
PIMOLA_AVX2_INLINE __m256i Transpose4x4(__m256i v) {
    const __m256i order = _mm256_setr_epi8(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 0, 4, 8, 12, 1, 5, 9,
                                           13, 2, 6, 10, 14, 3, 7, 11, 15);
    return _mm256_shuffle_epi8(v, order);
}

// Pixels 0-7 in v0 and 8-15 in v1 as planes.
PIMOLA_AVX2_INLINE Px16 Split(__m256i v0, __m256i v1) {
    v0 = Transpose4x4(v0);
    v1 = Transpose4x4(v1);
    const __m256i bg = _mm256_unpacklo_epi32(v0, v1), ra = _mm256_unpackhi_epi32(v0, v1);
    const __m256i z = _mm256_setzero_si256();
    return {_mm256_unpacklo_epi8(bg, z), _mm256_unpackhi_epi8(bg, z), _mm256_unpacklo_epi8(ra, z),
            _mm256_unpackhi_epi8(ra, z)};
}

// The inverse of Split; every lane must hold 0 .. 255.
PIMOLA_AVX2_INLINE void Join(const Px16& p, __m256i* v0, __m256i* v1) {
    const __m256i bg = _mm256_shuffle_epi32(_mm256_packus_epi16(p.b, p.g), _MM_SHUFFLE(3, 1, 2, 0));
    const __m256i ra = _mm256_shuffle_epi32(_mm256_packus_epi16(p.r, p.a), _MM_SHUFFLE(3, 1, 2, 0));
    *v0 = Transpose4x4(_mm256_unpacklo_epi64(bg, ra));
    *v1 = Transpose4x4(_mm256_unpackhi_epi64(bg, ra));
}

PIMOLA_AVX2_INLINE Px16 Load16(const TBpp32* p) { return Split(Load(p), Load(p + 8)); }
PIMOLA_AVX2_INLINE void Store16(TBpp32* p, const Px16& x) {
    __m256i v0, v1;
    Join(x, &v0, &v1);
    Store(p, v0);
    Store(p + 8, v1);
}

// Sixteen bytes of an 8-bit row in the lane order of Split.
PIMOLA_AVX2_INLINE __m256i Coverage16(const uint8_t* p) {
    const __m128i order = _mm_setr_epi8(0, 1, 2, 3, 8, 9, 10, 11, 4, 5, 6, 7, 12, 13, 14, 15);
    return _mm256_cvtepu8_epi16(_mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), order));
}

// Sixteen pixels (two vectors) all of alpha 0, or all of alpha 255.
PIMOLA_AVX2_INLINE bool AllTransparent(__m256i s0, __m256i s1, __m256i alpha) {
    return _mm256_testz_si256(_mm256_or_si256(s0, s1), alpha);
}
PIMOLA_AVX2_INLINE bool AllOpaque(__m256i s0, __m256i s1, __m256i alpha) {
    return _mm256_testc_si256(_mm256_and_si256(s0, s1), alpha);
}

// floor(x / 255) for every 16-bit x, so the shift form of the scalar code wherever that is exact:
// x * 0x8081 / 2^23 exceeds x / 255 by less than 0.004 below 65536, and x / 255 never lies closer than
// 1 / 255 below the next integer.
PIMOLA_AVX2_INLINE __m256i Div255(__m256i x) { return _mm256_srli_epi16(_mm256_mulhi_epu16(x, K16(0x8081)), 7); }
PIMOLA_AVX2_INLINE __m256i Mul(__m256i a, __m256i b) { return _mm256_mullo_epi16(a, b); }
PIMOLA_AVX2_INLINE __m256i Add(__m256i a, __m256i b) { return _mm256_add_epi16(a, b); }
PIMOLA_AVX2_INLINE __m256i Sub(__m256i a, __m256i b) { return _mm256_sub_epi16(a, b); }
PIMOLA_AVX2_INLINE __m256i Inv(__m256i a) { return _mm256_sub_epi16(K16(255), a); }  // 255 - a
// r laid over d with weight a: D(r * a + d * (255 - a)).
PIMOLA_AVX2_INLINE __m256i Mix(__m256i r, __m256i d, __m256i a) { return Div255(Add(Mul(r, a), Mul(d, Inv(a)))); }

// D(s sA + d (255 - sA)) in the colour bytes of eight whole pixels, sA being each source pixel's alpha;
// the alpha byte keeps d's. pmaddubsw multiplies unsigned weights by signed bytes, so the pixels enter
// offset by -128: the weights of a pair sum to 255, which makes the pair's sum the product sum less
// 128 * 255 = 32640, within 16 bits; adding it back gives the sum for the division.
PIMOLA_AVX2_INLINE __m256i MixBySourceAlpha(__m256i s, __m256i d) {
    const __m256i flip = _mm256_set1_epi8(-128);
    const __m256i lo = _mm256_xor_si256(_mm256_unpacklo_epi8(s, d), flip);
    const __m256i hi = _mm256_xor_si256(_mm256_unpackhi_epi8(s, d), flip);
    // Each colour byte pair gets the weights (sA, 255 - sA): sA copied, then its odd copy inverted; the
    // alpha pair gets (0, 255).
    const __m256i lowPixels = _mm256_setr_epi8(3, 3, 3, 3, 3, 3, -128, -128, 7, 7, 7, 7, 7, 7, -128, -128, 3, 3, 3,
                                               3, 3, 3, -128, -128, 7, 7, 7, 7, 7, 7, -128, -128);
    const __m256i highPixels = _mm256_setr_epi8(11, 11, 11, 11, 11, 11, -128, -128, 15, 15, 15, 15, 15, 15, -128,
                                                -128, 11, 11, 11, 11, 11, 11, -128, -128, 15, 15, 15, 15, 15, 15,
                                                -128, -128);
    const __m256i odd = K16(0xFF00);
    const __m256i wl = _mm256_xor_si256(_mm256_shuffle_epi8(s, lowPixels), odd);
    const __m256i wh = _mm256_xor_si256(_mm256_shuffle_epi8(s, highPixels), odd);
    const __m256i nl = Add(_mm256_maddubs_epi16(wl, lo), K16(32640));
    const __m256i nh = Add(_mm256_maddubs_epi16(wh, hi), K16(32640));
    return _mm256_packus_epi16(Div255(nl), Div255(nh));
}

// d + trunc(k * (255 - 2d) / 255) with k in 0 .. 255: the signed step of the inverse modes, done on the
// magnitude so that the product stays in 16 bits.
PIMOLA_AVX2_INLINE __m256i InvertStep(__m256i d, __m256i k) {
    const __m256i dark = _mm256_cmpgt_epi16(K16(128), d);  // 255 - 2d > 0
    const __m256i mag = Select(dark, Sub(K16(255), Add(d, d)), Sub(Add(d, d), K16(255)));
    const __m256i q = Div255(Mul(k, mag));
    return Select(dark, Add(d, q), Sub(d, q));
}

// The 32-bit float lanes of the low and high halves of a 16-bit plane.
PIMOLA_AVX2_INLINE __m256 FloatLo(__m256i x) {
    return _mm256_cvtepi32_ps(_mm256_unpacklo_epi16(x, _mm256_setzero_si256()));
}
PIMOLA_AVX2_INLINE __m256 FloatHi(__m256i x) {
    return _mm256_cvtepi32_ps(_mm256_unpackhi_epi16(x, _mm256_setzero_si256()));
}

// The divisor of the composites as floats, with 0 replaced by 1 (those lanes are never used).
struct Divisor {
    __m256 lo, hi;
};
PIMOLA_AVX2_INLINE Divisor MakeDivisor(__m256i u) {
    u = _mm256_max_epu16(u, K16(1));
    return {FloatLo(u), FloatHi(u)};
}

// floor((s * A + d * W) / U) per lane for 16-bit s, d, A, W with s, d <= 255 and s * A + d * W <= 255 * U.
// Each product is below 2^24, so the float sum is exact, and a quotient below 256 is never rounded up to
// the next integer: its distance from it, at least 1 / U >= 1 / 65535, exceeds half a float step there.
// (A reciprocal with a remainder correction was measured slower than the two divisions.)
PIMOLA_AVX2_INLINE __m256i Composite(__m256i s, __m256i A, __m256i d, __m256i W, const Divisor& u) {
    const __m256 lo = _mm256_div_ps(
        _mm256_add_ps(_mm256_mul_ps(FloatLo(s), FloatLo(A)), _mm256_mul_ps(FloatLo(d), FloatLo(W))), u.lo);
    const __m256 hi = _mm256_div_ps(
        _mm256_add_ps(_mm256_mul_ps(FloatHi(s), FloatHi(A)), _mm256_mul_ps(FloatHi(d), FloatHi(W))), u.hi);
    return _mm256_packus_epi32(_mm256_cvttps_epi32(lo), _mm256_cvttps_epi32(hi));
}

// The composite floor((s A + d W) / U) of a union (U = A + W; U <= 65279, the most being A + 255 (255 - a)
// with A mod 255 = 254) with one division per pixel instead of one per channel. It equals d + floor(x),
// x = (s - d) A / U in -255 .. 255, and is formed from F = A / U rounded once:
//  - F lies within 2^-25 of A / U (F < 1; F = 1 is exact), so y = (s - d) F rounded lies within
//    255 * 2^-25 + 2^-17 < 1.5229e-5 of x, less than 1 / 65279 = 1.5319e-5. A non-integral x is at least
//    1 / U from every integer, so floor(y) = floor(x); an integral x = k may give floor(y) = k - 1.
//  - That case is told exactly by the low 16 bits: with q = floor(y), (q + 1) U - (s - d) A is 0 when
//    q = k - 1, and otherwise U minus the remainder of q, which lies in 1 .. U and so is never a multiple
//    of 2^16.
// s - d enters the float as (s - d) * 2^16 (unpacked under a zero half, no sign extension); F carries the
// 2^-16 back, which moves only the exponent. Lanes with U = 0 have A = 0 and give d.
struct Share {
    __m256 lo, hi;   // A / (U * 2^16) of pixels 0-7 and 8-15 (the FloatLo and FloatHi lanes)
    __m256i A, U1;   // A, and U with 0 read as 1
};
PIMOLA_AVX2_INLINE Share MakeShare(__m256i A, __m256i U) {
    const __m256i u1 = _mm256_max_epu16(U, K16(1));
    const __m256 scale = _mm256_set1_ps(65536.0f);
    return {_mm256_div_ps(FloatLo(A), _mm256_mul_ps(FloatLo(u1), scale)),
            _mm256_div_ps(FloatHi(A), _mm256_mul_ps(FloatHi(u1), scale)), A, u1};
}
PIMOLA_AVX2_INLINE __m256i CompositeShare(__m256i s, __m256i d, const Share& f) {
    const __m256i t = Sub(s, d), z = _mm256_setzero_si256();
    const __m256 lo = _mm256_floor_ps(_mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_unpacklo_epi16(z, t)), f.lo));
    const __m256 hi = _mm256_floor_ps(_mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_unpackhi_epi16(z, t)), f.hi));
    const __m256i q = _mm256_packs_epi32(_mm256_cvttps_epi32(lo), _mm256_cvttps_epi32(hi));
    const __m256i below = _mm256_cmpeq_epi16(Mul(t, f.A), Mul(Add(q, K16(1)), f.U1));
    return Add(d, Sub(q, below));
}

// floor(n / q) for 16-bit n <= 65280 and divisors q of 1 .. 256 (dodge and burn). The quotient can be as
// large as 65280, where floats are 1/256 apart; the true value lies at least 1/q >= 1/256 below the next
// integer, which is itself a float there, so truncation is exact. Quotients above 32767 come back as 32767
// (the callers only compare them with 255).
PIMOLA_AVX2_INLINE __m256i Quotient(__m256i n, __m256i q) {
    const __m256 lo = _mm256_div_ps(FloatLo(n), FloatLo(q));
    const __m256 hi = _mm256_div_ps(FloatHi(n), FloatHi(q));
    return _mm256_packs_epi32(_mm256_cvttps_epi32(lo), _mm256_cvttps_epi32(hi));
}

// The shift form D(x) = (x + ((x + 1) >> 8) + 1) >> 8 on 32-bit lanes, for values beyond 16 bits.
PIMOLA_AVX2_INLINE __m256i Div255Wide(__m256i x) {
    const __m256i one = _mm256_set1_epi32(1);
    return _mm256_srli_epi32(_mm256_add_epi32(_mm256_add_epi32(x, _mm256_srli_epi32(_mm256_add_epi32(x, one), 8)), one),
                             8);
}

// ---- Compositing onto a possibly transparent destination -------------------------------------------

// The union alpha U = A + b (255 - a) of source weight A = sA o (a = D(A)) and destination alpha b.
struct Union {
    __m256i A, a, b, W, U;
};
PIMOLA_AVX2_INLINE Union MakeUnion(__m256i sourceWeight255, __m256i dstAlpha) {
    Union u;
    u.A = sourceWeight255;
    u.a = Div255(u.A);
    u.b = dstAlpha;
    u.W = Mul(Inv(u.a), u.b);
    u.U = Add(u.A, u.W);
    return u;
}

// Lanes whose composite needs the division: both weights present.
PIMOLA_AVX2_INLINE __m256i NeedsDivision(const Union& u) {
    return _mm256_andnot_si256(_mm256_or_si256(Eq16(u.A, 0), Eq16(u.W, 0)), K16(-1));
}

// floor((s A + d W) / U): d where A = 0 (U = 0 included), s where W = 0. Without a lane that needs the
// division, those two are all there is.
PIMOLA_AVX2_INLINE void CompositeAll(const Px16& s, const Px16& d, const Union& u, bool divide, Px16* out) {
    if (divide) {
        const Share f = MakeShare(u.A, u.U);
        out->b = CompositeShare(s.b, d.b, f);
        out->g = CompositeShare(s.g, d.g, f);
        out->r = CompositeShare(s.r, d.r, f);
    } else {
        const __m256i takeSource = _mm256_andnot_si256(Eq16(u.A, 0), Eq16(u.W, 0));
        out->b = Select(takeSource, s.b, d.b);
        out->g = Select(takeSource, s.g, d.g);
        out->r = Select(takeSource, s.r, d.r);
    }
}

// The share e of the result lying over existing colour: (U + 510) >> 8, limited to 255 (past 254 the
// mode's result is taken whole either way), then scaled by the destination alpha. U + 510 may pass 16
// bits, so ((U >> 1) + 255) >> 7 stands for it: the two differ only where U is odd and U + 510 a
// multiple of 256, which cannot be.
PIMOLA_AVX2_INLINE __m256i OverShare(const Union& u) {
    const __m256i e = _mm256_min_epu16(_mm256_srli_epi16(Add(_mm256_srli_epi16(u.U, 1), K16(255)), 7), K16(255));
    return Div255(Mul(e, u.b));
}

// The DA merge: the mode's weighted result r (blue, green, red) mixed with the plain composite of s over
// d by e, D(n (255 - e) + e r); alpha D(U). The composite divides only when some lane shows it.
PIMOLA_AVX2_INLINE Px16 MergeDA(const Px16& s, const Px16& d, const Union& u, const Px16& r) {
    const __m256i e = OverShare(u);
    const __m256i shows = _mm256_cmpgt_epi16(K16(255), e);
    Px16 c;
    CompositeAll(s, d, u, Any(_mm256_and_si256(shows, NeedsDivision(u))), &c);
    const __m256i ie = Inv(e);
    return {Div255(Add(Mul(c.b, ie), Mul(r.b, e))), Div255(Add(Mul(c.g, ie), Mul(r.g, e))),
            Div255(Add(Mul(c.r, ie), Mul(r.r, e))), Div255(u.U)};
}

// Over a block of wholly transparent destination pixels every DA mode gives the source with alpha
// D(sA o), and leaves the pixels under a transparent source alone. Answers whether it stored the block.
// At opacity 0 the modes differ (some take the source's colour, inverse DA keeps the pixel): not here.
PIMOLA_AVX2_INLINE bool OntoClearBlock(__m256i s0, __m256i s1, TBpp32* dst, int o) {
    if (o == 0) return false;
    const __m256i alpha = K32(0xFF000000u);
    const __m256i d0 = Load(dst), d1 = Load(dst + 8);
    if (!AllTransparent(d0, d1, alpha)) return false;
    const __m256i none0 = _mm256_cmpeq_epi32(_mm256_and_si256(s0, alpha), _mm256_setzero_si256());
    const __m256i none1 = _mm256_cmpeq_epi32(_mm256_and_si256(s1, alpha), _mm256_setzero_si256());
    if (o == 255) {
        Store(dst, Select(none0, d0, s0));
        Store(dst + 8, Select(none1, d1, s1));
        return true;
    }
    Px16 s = Split(s0, s1);
    s.a = Div255(Mul(s.a, K16(o)));
    __m256i r0, r1;
    Join(s, &r0, &r1);
    Store(dst, Select(none0, d0, r0));
    Store(dst + 8, Select(none1, d1, r1));
    return true;
}

// ---- Per-channel modes: r = Channel(s, d) on 16-bit lanes holding 0 .. 255 ----------------------------
// kCostly marks the modes whose channel costs far more than the mix by the source weight: for those the
// loops test a block for a full weight to skip the mix (for the cheap ones the test costs more than it saves).

struct VMultiply {
    static constexpr bool kCostly = false;
    PIMOLA_AVX2_INLINE static __m256i Channel(__m256i s, __m256i d) { return Div255(Mul(s, d)); }
};

// d < 128: 2sd / 255; else 255 - D((511 - 2d)(255 - s)). Each side is exact where it is chosen; the other
// side's lanes may wrap and are discarded.
struct VOverlay {
    static constexpr bool kCostly = false;
    PIMOLA_AVX2_INLINE static __m256i Channel(__m256i s, __m256i d) {
        const __m256i low = Div255(Mul(Add(s, s), d));
        const __m256i high = Sub(K16(255), Div255(Mul(Sub(K16(511), Add(d, d)), Inv(s))));
        return Select(_mm256_cmpgt_epi16(K16(128), d), low, high);
    }
};

struct VScreen {
    static constexpr bool kCostly = false;
    PIMOLA_AVX2_INLINE static __m256i Channel(__m256i s, __m256i d) { return Inv(Div255(Mul(Inv(s), Inv(d)))); }
};

struct VLighten {
    static constexpr bool kCostly = false;
    PIMOLA_AVX2_INLINE static __m256i Channel(__m256i s, __m256i d) { return _mm256_max_epu16(s, d); }
};

struct VDarken {
    static constexpr bool kCostly = false;
    PIMOLA_AVX2_INLINE static __m256i Channel(__m256i s, __m256i d) { return _mm256_min_epu16(s, d); }
};

struct VDifference {
    static constexpr bool kCostly = false;
    PIMOLA_AVX2_INLINE static __m256i Channel(__m256i s, __m256i d) {
        return Sub(_mm256_max_epu16(s, d), _mm256_min_epu16(s, d));
    }
};

// min(255, 256d / (256 - s)).
struct VDodge {
    static constexpr bool kCostly = true;
    PIMOLA_AVX2_INLINE static __m256i Channel(__m256i s, __m256i d) {
        const __m256i q = Quotient(_mm256_slli_epi16(d, 8), Sub(K16(256), s));
        return _mm256_min_epi16(q, K16(255));
    }
};

// q = 256(255 - d) / (s + 1); q > 255 gives 0, else 255 - q.
struct VBurn {
    static constexpr bool kCostly = true;
    PIMOLA_AVX2_INLINE static __m256i Channel(__m256i s, __m256i d) {
        const __m256i q = Quotient(_mm256_slli_epi16(Inv(d), 8), Add(s, K16(1)));
        return Select(_mm256_cmpgt_epi16(q, K16(255)), _mm256_setzero_si256(), Inv(q));
    }
};

// s < 128: 2sd / 255 + D(D((255 - 2s) d^2)), the inner D on up to 255^3 in its shift form;
// s >= 128: 2(255 - s)d / 255 + D((2s - 255) R[d]) with R[d] = floor(sqrt(255 d)) (the square-root
// table; a float square root of an integer below 65026 truncates to the same value).
// Both sides in one sequence: with m = min(s, 255 - s) the first terms are both 2md / 255, and h = 255 - 2m
// is the factor of either second term, so only the operand of h (d^2 or R[d]) and the inner D differ. The
// shift form of x = h d^2 + ... below 2^24 is floor((x + 1) 257 / 2^16) (with x + 1 = 256 q + r it is
// q + ((q + r) >> 8), and r / 65536 never carries the fraction past the next integer), which is
// 257 yh + floor(yl 257 / 2^16) for x + 1 = yh 2^16 + yl. Here x + 1 never carries into yh: h d^2 is never
// 2^16 - 1 modulo 2^16 for odd h (checked over all pairs; the exhaustive test below the kit covers them).
struct VSoftLight {
    static constexpr bool kCostly = true;
    PIMOLA_AVX2_INLINE static __m256i Channel(__m256i s, __m256i d) {
        const __m256i m2 = Add(_mm256_min_epu16(s, Inv(s)), _mm256_min_epu16(s, Inv(s)));
        const __m256i first = Div255(Mul(m2, d));
        const __m256i h = Sub(K16(255), m2);
        const __m256i dark = _mm256_cmpgt_epi16(K16(128), s);
        __m256i operand = Mul(d, d);
        if (!_mm256_testc_si256(dark, K16(-1))) {
            const __m256i d255 = Sub(_mm256_slli_epi16(d, 8), d);
            const __m256i rl = _mm256_cvttps_epi32(_mm256_sqrt_ps(FloatLo(d255)));
            const __m256i rh = _mm256_cvttps_epi32(_mm256_sqrt_ps(FloatHi(d255)));
            operand = Select(dark, operand, _mm256_packus_epi32(rl, rh));
        }
        const __m256i lo = Mul(h, operand), hi = _mm256_mulhi_epu16(h, operand);
        const __m256i shifted = Add(Add(_mm256_slli_epi16(hi, 8), hi), _mm256_mulhi_epu16(Add(lo, K16(1)), K16(257)));
        return Add(first, Div255(Select(dark, shifted, lo)));
    }
};

// s < 128: 2sd / 255; else 255 - (510 - 2d)(255 - s) / 255.
struct VHardLight {
    static constexpr bool kCostly = false;
    PIMOLA_AVX2_INLINE static __m256i Channel(__m256i s, __m256i d) {
        const __m256i low = Div255(Mul(Add(s, s), d));
        const __m256i high = Inv(Div255(Mul(Sub(K16(510), Add(d, d)), Inv(s))));
        return Select(_mm256_cmpgt_epi16(K16(128), s), low, high);
    }
};

// A mode's result for source s over d, weighted by a: Mix(Channel(s, d), d, a), or for add
// min(255, d + D(s a)). Alpha is left to the caller.
template <class Mode, bool kAdd>
PIMOLA_AVX2_INLINE Px16 ModeResult(const Px16& s, const Px16& d, __m256i a) {
    if (kAdd) {
        const __m256i full = K16(255);
        return {_mm256_min_epu16(Add(d.b, Div255(Mul(s.b, a))), full),
                _mm256_min_epu16(Add(d.g, Div255(Mul(s.g, a))), full),
                _mm256_min_epu16(Add(d.r, Div255(Mul(s.r, a))), full), d.a};
    }
    return {Mix(Mode::Channel(s.b, d.b), d.b, a), Mix(Mode::Channel(s.g, d.g), d.g, a),
            Mix(Mode::Channel(s.r, d.r), d.r, a), d.a};
}

enum class HslMode { kHue, kSaturation, kColor, kLuminosity };

// The hue, saturation, colour and luminosity modes over n pixels (a multiple of 16), plain (destination
// alpha kept) or DA; core/blt_row32_hsl_avx2.cpp.
PIMOLA_AVX2_FMA void HslRows(HslMode mode, bool da, const TBpp32* src, TBpp32* dst, int n, int o);

// h / 60.0 correctly rounded, as the division gives it, for every hue RGB2HCL can answer (checked over all
// of them by the tests): the product by the rounded 1 / 60, corrected once by its exact remainder.
PIMOLA_AVX2_FMA_INLINE __m256d Sixths(__m256d h) {
    const __m256d inv = _mm256_set1_pd(1.0 / 60.0);
    const __m256d q = _mm256_mul_pd(h, inv);
    return _mm256_fmadd_pd(_mm256_fnmadd_pd(q, _mm256_set1_pd(60.0), h), inv, q);
}

}  // namespace vuvo::avx2

#endif
