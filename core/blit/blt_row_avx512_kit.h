// The vector kit of the AVX-512 row loops (F, BW, VL, DQ; no VBMI): thirty-two 32-bit pixels a step in four
// planes of 16-bit lanes, the division by 255, the mixes, the per-channel modes and the DA merge, all the
// same integers as the AVX2 kit of core/blit/blt_row_avx2.h (whose notes give the reasons) and so as the
// plain loops. Only files named *_avx512.cpp include this.
//
// Lane order: Split puts pixel p of each 128-bit lane of v0 in word p of that lane of a plane and the same
// pixel of v1 in word p + 4; Join undoes exactly that (every lane must hold 0 .. 255). Arithmetic never
// mixes lanes.
#pragma once

// GCC 12 warns that the undefined vectors inside the unmasked AVX-512 intrinsics may be used
// uninitialised (they are not: every lane is written; at -O1 it says they are). Set before the intrinsic
// headers are read, since the warning points into them.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#endif

#include "core/blit/blt_row_avx512.h"

#ifdef PIMOLA_BLT_AVX2

namespace vuvo::avx512 {

struct Px32 {
    __m512i b, g, r, a;
};

PIMOLA_AVX512_INLINE __m512i W16(int v) { return _mm512_set1_epi16(static_cast<short>(v)); }
PIMOLA_AVX512_INLINE __m512i W32(uint32_t v) { return _mm512_set1_epi32(static_cast<int>(v)); }
PIMOLA_AVX512_INLINE __m512i Load(const void* p) { return _mm512_loadu_si512(p); }
PIMOLA_AVX512_INLINE void Store(void* p, __m512i v) { _mm512_storeu_si512(p, v); }
// yes where the mask is set, else no.
PIMOLA_AVX512_INLINE __m512i Select(__mmask32 mask, __m512i yes, __m512i no) {
    return _mm512_mask_blend_epi16(mask, no, yes);
}

// The constants of the loops, made once per row and hidden from the optimiser: GCC 12 otherwise builds each
// 16-bit constant afresh where it is used (a move and a broadcast each, a tenth of a loop's code).
struct Consts {
    __m512i k255, k8081, k128, k1, k257, k256, kLow, alpha, kHighByte;
};
PIMOLA_AVX512_INLINE __m512i Opaque(__m512i v) {
    __asm__("" : "+v"(v));
    return v;
}
PIMOLA_AVX512_INLINE Consts MakeConsts() {
    return {Opaque(W16(255)), Opaque(W16(0x8081)), Opaque(W16(128)), Opaque(W16(1)),
            Opaque(W16(257)), Opaque(W16(256)),    Opaque(W32(0xFFFF)), Opaque(W32(0xFF000000u)),
            Opaque(W16(0xFF00))};
}

// The 32 pixels of a block, up to n of them from p (the rest read as transparent black): v0 pixels 0-15,
// v1 16-31, and the masks that store them back.
struct Block {
    __m512i v0, v1;
    __mmask16 m0, m1;
};
PIMOLA_AVX512_INLINE Block LoadBlock(const TBpp32* p, int n) {
    if (n >= 32) return {Load(p), Load(p + 16), 0xFFFF, 0xFFFF};
    const __mmask16 m0 = n >= 16 ? __mmask16(0xFFFF) : __mmask16((1u << n) - 1);
    const __mmask16 m1 = n <= 16 ? __mmask16(0) : __mmask16((1u << (n - 16)) - 1);
    return {_mm512_maskz_loadu_epi32(m0, p), _mm512_maskz_loadu_epi32(m1, p + 16), m0, m1};
}
PIMOLA_AVX512_INLINE Block LoadLike(const Block& shape, const TBpp32* p) {
    return {_mm512_maskz_loadu_epi32(shape.m0, p), _mm512_maskz_loadu_epi32(shape.m1, p + 16), shape.m0, shape.m1};
}
PIMOLA_AVX512_INLINE void StoreBlock(TBpp32* p, const Block& shape, __m512i v0, __m512i v1) {
    _mm512_mask_storeu_epi32(p, shape.m0, v0);
    _mm512_mask_storeu_epi32(p + 16, shape.m1, v1);
}

// Even and odd words of the pixels (blue and green, red and alpha) packed, then the bytes apart: two
// shuffles instead of the AVX2 kit's eight.
PIMOLA_AVX512_INLINE Px32 Split(const Consts& k, __m512i v0, __m512i v1) {
    const __m512i bg = _mm512_packus_epi32(_mm512_and_si512(v0, k.kLow), _mm512_and_si512(v1, k.kLow));
    const __m512i ra = _mm512_packus_epi32(_mm512_srli_epi32(v0, 16), _mm512_srli_epi32(v1, 16));
    return {_mm512_and_si512(bg, k.k255), _mm512_srli_epi16(bg, 8), _mm512_and_si512(ra, k.k255),
            _mm512_srli_epi16(ra, 8)};
}
PIMOLA_AVX512_INLINE void Join(const Px32& p, __m512i* v0, __m512i* v1) {
    const __m512i bg = _mm512_or_si512(p.b, _mm512_slli_epi16(p.g, 8));
    const __m512i ra = _mm512_or_si512(p.r, _mm512_slli_epi16(p.a, 8));
    *v0 = _mm512_unpacklo_epi16(bg, ra);
    *v1 = _mm512_unpackhi_epi16(bg, ra);
}
PIMOLA_AVX512_INLINE void StorePlanes(TBpp32* p, const Block& shape, const Px32& x) {
    __m512i v0, v1;
    Join(x, &v0, &v1);
    StoreBlock(p, shape, v0, v1);
}
// x's colour with the alpha bytes of the block dst (as Split of it packed them, which the compiler shares).
PIMOLA_AVX512_INLINE void StoreOverAlpha(const Consts& k, TBpp32* p, const Block& dst, const Px32& x) {
    const __m512i raDst = _mm512_packus_epi32(_mm512_srli_epi32(dst.v0, 16), _mm512_srli_epi32(dst.v1, 16));
    const __m512i bg = _mm512_or_si512(x.b, _mm512_slli_epi16(x.g, 8));
    const __m512i ra = _mm512_ternarylogic_epi32(x.r, raDst, k.kHighByte, 0xF8);  // r | (raDst & 0xFF00)
    StoreBlock(p, dst, _mm512_unpacklo_epi16(bg, ra), _mm512_unpackhi_epi16(bg, ra));
}

PIMOLA_AVX512_INLINE bool AllTransparent(const Consts& k, __m512i v0, __m512i v1) {
    return _mm512_test_epi32_mask(_mm512_or_si512(v0, v1), k.alpha) == 0;
}
PIMOLA_AVX512_INLINE bool AllOpaque(const Consts& k, __m512i v0, __m512i v1) {
    return _mm512_cmpneq_epi32_mask(_mm512_and_si512(_mm512_and_si512(v0, v1), k.alpha), k.alpha) == 0;
}

PIMOLA_AVX512_INLINE __m512i Div255(const Consts& k, __m512i x) {
    return _mm512_srli_epi16(_mm512_mulhi_epu16(x, k.k8081), 7);
}
PIMOLA_AVX512_INLINE __m512i Mul(__m512i a, __m512i b) { return _mm512_mullo_epi16(a, b); }
PIMOLA_AVX512_INLINE __m512i Add(__m512i a, __m512i b) { return _mm512_add_epi16(a, b); }
PIMOLA_AVX512_INLINE __m512i Sub(__m512i a, __m512i b) { return _mm512_sub_epi16(a, b); }
PIMOLA_AVX512_INLINE __m512i Inv(const Consts& k, __m512i a) { return _mm512_sub_epi16(k.k255, a); }
// r laid over d with weight a: D(r a + d (255 - a)).
PIMOLA_AVX512_INLINE __m512i Mix(const Consts& k, __m512i r, __m512i d, __m512i a) {
    return Div255(k, Add(Mul(r, a), Mul(d, Inv(k, a))));
}

PIMOLA_AVX512_INLINE __m512 FloatLo(__m512i x) {
    return _mm512_cvtepi32_ps(_mm512_unpacklo_epi16(x, _mm512_setzero_si512()));
}
PIMOLA_AVX512_INLINE __m512 FloatHi(__m512i x) {
    return _mm512_cvtepi32_ps(_mm512_unpackhi_epi16(x, _mm512_setzero_si512()));
}

// floor(n / q) for n <= 65280 and q in 1 .. 256, quotients above 32767 read as 32767 (avx2::Quotient).
PIMOLA_AVX512_INLINE __m512i Quotient(__m512i n, __m512i q) {
    const __m512 lo = _mm512_div_ps(FloatLo(n), FloatLo(q));
    const __m512 hi = _mm512_div_ps(FloatHi(n), FloatHi(q));
    return _mm512_packs_epi32(_mm512_cvttps_epi32(lo), _mm512_cvttps_epi32(hi));
}

// ---- Per-channel modes (the AVX2 kit's V* modes, the same arithmetic) ----------------------------------

struct WMultiply {
    static constexpr bool kCostly = false;
    PIMOLA_AVX512_INLINE static __m512i Channel(const Consts& k, __m512i s, __m512i d) { return Div255(k, Mul(s, d)); }
};

// The AVX2 kit computes both sides and selects; here the operands are chosen first and the one product
// formed, which gives the chosen side's integers: d < 128: D(s 2d); else 255 - D((255 - s)(511 - 2d)).
struct WOverlay {
    static constexpr bool kCostly = false;
    PIMOLA_AVX512_INLINE static __m512i Channel(const Consts& k, __m512i s, __m512i d) {
        const __mmask32 high = _mm512_cmpge_epu16_mask(d, k.k128);
        const __m512i x = _mm512_mask_sub_epi16(s, high, k.k255, s);
        const __m512i d2 = Add(d, d);
        const __m512i y = _mm512_mask_sub_epi16(d2, high, W16(511), d2);
        const __m512i p = Div255(k, Mul(x, y));
        return _mm512_mask_sub_epi16(p, high, k.k255, p);
    }
};

struct WScreen {
    static constexpr bool kCostly = false;
    PIMOLA_AVX512_INLINE static __m512i Channel(const Consts& k, __m512i s, __m512i d) {
        return Inv(k, Div255(k, Mul(Inv(k, s), Inv(k, d))));
    }
};

struct WLighten {
    static constexpr bool kCostly = false;
    PIMOLA_AVX512_INLINE static __m512i Channel(const Consts&, __m512i s, __m512i d) { return _mm512_max_epu16(s, d); }
};

struct WDarken {
    static constexpr bool kCostly = false;
    PIMOLA_AVX512_INLINE static __m512i Channel(const Consts&, __m512i s, __m512i d) { return _mm512_min_epu16(s, d); }
};

struct WDifference {
    static constexpr bool kCostly = false;
    PIMOLA_AVX512_INLINE static __m512i Channel(const Consts&, __m512i s, __m512i d) {
        return Sub(_mm512_max_epu16(s, d), _mm512_min_epu16(s, d));
    }
};

// min(255, 256d / (256 - s)).
struct WDodge {
    static constexpr bool kCostly = true;
    PIMOLA_AVX512_INLINE static __m512i Channel(const Consts& k, __m512i s, __m512i d) {
        return _mm512_min_epi16(Quotient(_mm512_slli_epi16(d, 8), Sub(k.k256, s)), k.k255);
    }
};

// q = 256(255 - d) / (s + 1); q > 255 gives 0, else 255 - q.
struct WBurn {
    static constexpr bool kCostly = true;
    PIMOLA_AVX512_INLINE static __m512i Channel(const Consts& k, __m512i s, __m512i d) {
        const __m512i q = Quotient(_mm512_slli_epi16(Inv(k, d), 8), Add(s, k.k1));
        return _mm512_maskz_sub_epi16(_mm512_cmple_epi16_mask(q, k.k255), k.k255, q);
    }
};

// s < 128: D(2s d); else 255 - D((255 - s)(510 - 2d)), the operands chosen first as in WOverlay.
struct WHardLight {
    static constexpr bool kCostly = false;
    PIMOLA_AVX512_INLINE static __m512i Channel(const Consts& k, __m512i s, __m512i d) {
        const __mmask32 high = _mm512_cmpge_epu16_mask(s, k.k128);
        const __m512i s2 = Add(s, s);
        const __m512i x = _mm512_mask_sub_epi16(s2, high, k.k255, s);
        const __m512i y = _mm512_mask_sub_epi16(d, high, W16(510), Add(d, d));
        const __m512i p = Div255(k, Mul(x, y));
        return _mm512_mask_sub_epi16(p, high, k.k255, p);
    }
};

// ---- Onto a possibly transparent destination (the AVX2 kit's union, share and merge) --------------------

struct Union {
    __m512i A, a, b, W, U;
};
PIMOLA_AVX512_INLINE Union MakeUnion(const Consts& k, __m512i sourceWeight255, __m512i dstAlpha) {
    Union u;
    u.A = sourceWeight255;
    u.a = Div255(k, u.A);
    u.b = dstAlpha;
    u.W = Mul(Inv(k, u.a), u.b);
    u.U = Add(u.A, u.W);
    return u;
}

struct Share {
    __m512 lo, hi;
    __m512i A, U1;
};
PIMOLA_AVX512_INLINE Share MakeShare(const Consts& k, __m512i A, __m512i U) {
    const __m512i u1 = _mm512_max_epu16(U, k.k1);
    const __m512 scale = _mm512_set1_ps(65536.0f);
    return {_mm512_div_ps(FloatLo(A), _mm512_mul_ps(FloatLo(u1), scale)),
            _mm512_div_ps(FloatHi(A), _mm512_mul_ps(FloatHi(u1), scale)), A, u1};
}
PIMOLA_AVX512_INLINE __m512i CompositeShare(const Consts& k, __m512i s, __m512i d, const Share& f) {
    const __m512i t = Sub(s, d), z = _mm512_setzero_si512();
    // Floor and conversion in one instruction (the AVX2 loop floors, then truncates: the same integer).
    constexpr int kDown = _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC;
    const __m512 lo = _mm512_mul_ps(_mm512_cvtepi32_ps(_mm512_unpacklo_epi16(z, t)), f.lo);
    const __m512 hi = _mm512_mul_ps(_mm512_cvtepi32_ps(_mm512_unpackhi_epi16(z, t)), f.hi);
    const __m512i q = _mm512_packs_epi32(_mm512_cvt_roundps_epi32(lo, kDown), _mm512_cvt_roundps_epi32(hi, kDown));
    // An integral quotient that came out one below (avx2::CompositeShare) is raised back.
    const __mmask32 below = _mm512_cmpeq_epi16_mask(Mul(t, f.A), Mul(Add(q, k.k1), f.U1));
    const __m512i sum = Add(d, q);
    return _mm512_mask_add_epi16(sum, below, sum, k.k1);
}

// The mode's weighted result r mixed with the plain composite of s over d by the share e over existing
// colour; alpha D(U). The composite divides only when some lane shows it.
PIMOLA_AVX512_INLINE Px32 MergeDA(const Consts& k, const Px32& s, const Px32& d, const Union& u, const Px32& r) {
    const __m512i e = Div255(
        k, Mul(_mm512_min_epu16(_mm512_srli_epi16(Add(_mm512_srli_epi16(u.U, 1), k.k255), 7), k.k255), u.b));
    const __mmask32 shows = _mm512_cmplt_epu16_mask(e, k.k255);
    const __mmask32 needsDivision = _mm512_test_epi16_mask(u.A, u.A) & _mm512_test_epi16_mask(u.W, u.W);
    Px32 c;
    if ((shows & needsDivision) != 0) {
        const Share f = MakeShare(k, u.A, u.U);
        c.b = CompositeShare(k, s.b, d.b, f);
        c.g = CompositeShare(k, s.g, d.g, f);
        c.r = CompositeShare(k, s.r, d.r, f);
    } else {
        const __mmask32 takeSource = _mm512_test_epi16_mask(u.A, u.A) & _mm512_testn_epi16_mask(u.W, u.W);
        c.b = Select(takeSource, s.b, d.b);
        c.g = Select(takeSource, s.g, d.g);
        c.r = Select(takeSource, s.r, d.r);
    }
    const __m512i ie = Inv(k, e);
    return {Div255(k, Add(Mul(c.b, ie), Mul(r.b, e))), Div255(k, Add(Mul(c.g, ie), Mul(r.g, e))),
            Div255(k, Add(Mul(c.r, ie), Mul(r.r, e))), Div255(k, u.U)};
}

// Where no destination pixel of the block is partly transparent, MergeDA is a choice of whole pixels: over
// an opaque one the mode's result r (U >= 65025 makes e 255, and U <= 65279 the alpha 255); over a
// transparent one W = 0 and U = A, so e = 0 and the composite is s where A > 0, else d, with alpha D(A).
// Answers false, storing nothing, when some destination pixel is partly transparent.
PIMOLA_AVX512_INLINE bool MergeWhole(const Consts& k, const Px32& s, const Px32& d, const Union& u, const Px32& r,
                                     Px32* out) {
    const __mmask32 opaque = _mm512_cmpeq_epi16_mask(d.a, k.k255);
    if ((opaque | _mm512_testn_epi16_mask(d.a, d.a)) != 0xFFFFFFFFu) return false;
    const __mmask32 source = _mm512_test_epi16_mask(u.A, u.A) & ~opaque;
    *out = {_mm512_mask_blend_epi16(opaque, _mm512_mask_blend_epi16(source, d.b, s.b), r.b),
            _mm512_mask_blend_epi16(opaque, _mm512_mask_blend_epi16(source, d.g, s.g), r.g),
            _mm512_mask_blend_epi16(opaque, _mm512_mask_blend_epi16(source, d.r, s.r), r.r),
            _mm512_mask_blend_epi16(opaque, u.a, d.a)};
    return true;
}

// Stores the DA result of a block: over an opaque destination U >= 65025 and e = 255, so the mode's result r
// stands as it is; otherwise whole pixels where they do, else the merge. The masked-off pixels of a last
// block read as transparent, so that block merges.
PIMOLA_AVX512_INLINE void StoreDA(const Consts& k, TBpp32* dst, const Block& sb, const Block& db, const Px32& s,
                                  const Px32& d, const Union& u, const Px32& r) {
    if (AllOpaque(k, db.v0, db.v1)) {
        StorePlanes(dst, sb, r);
        return;
    }
    Px32 out;
    if (!MergeWhole(k, s, d, u, r, &out)) out = MergeDA(k, s, d, u, r);
    StorePlanes(dst, sb, out);
}

// Over a block of wholly transparent destination pixels every DA mode gives the source with alpha
// D(sA o) and leaves the pixels under a transparent source alone: stores that and answers true. The alpha
// is worked in the low word of each pixel's 32-bit lane (D of at most 65025 there, the high word 0).
// Not at opacity 0, where the modes differ.
PIMOLA_AVX512_INLINE bool OntoClearBlock(const Consts& k, const Block& s, const Block& d, TBpp32* dst, int o) {
    if (o == 0 || !AllTransparent(k, d.v0, d.v1)) return false;
    const __mmask16 none0 = _mm512_testn_epi32_mask(s.v0, k.alpha), none1 = _mm512_testn_epi32_mask(s.v1, k.alpha);
    __m512i r0 = s.v0, r1 = s.v1;
    if (o != 255) {
        const __m512i o32 = W32(static_cast<uint32_t>(o)), colour = W32(0x00FFFFFFu);
        const __m512i a0 = Div255(k, Mul(_mm512_srli_epi32(s.v0, 24), o32));
        const __m512i a1 = Div255(k, Mul(_mm512_srli_epi32(s.v1, 24), o32));
        r0 = _mm512_or_si512(_mm512_and_si512(s.v0, colour), _mm512_slli_epi32(a0, 24));
        r1 = _mm512_or_si512(_mm512_and_si512(s.v1, colour), _mm512_slli_epi32(a1, 24));
    }
    StoreBlock(dst, d, _mm512_mask_blend_epi32(none0, r0, d.v0), _mm512_mask_blend_epi32(none1, r1, d.v1));
    return true;
}

}  // namespace vuvo::avx512

#endif
