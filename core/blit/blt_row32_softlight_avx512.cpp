// GCC 12 warns that the undefined vectors inside the unmasked AVX-512 intrinsics may be used
// uninitialised (they are not: every lane is written). Set before the intrinsic headers are read, since
// the warning points into them.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

// Soft light (plain and DA) with AVX-512: the loops of Separable and ModeDA (core/blit/blt_row32_avx2.cpp)
// and the AVX2 kit they use, thirty-two pixels a step in 512-bit planes, with the square-root table read
// by two byte permutes (vpermi2b, 128 entries each) instead of the float square root and its conversions.
// Every step is lane-local and the same integer or float operation as the AVX2 one, so the same bytes.
#include "core/blit/blt_row_avx512.h"
#include "core/pixel/blend_table.h"

#ifdef PIMOLA_BLT_AVX2

namespace vuvo::avx512 {

namespace {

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
// 16-bit constant afresh where it is used (a move and a broadcast, some seventy per loop).
struct Consts {
    __m512i k255, k8081, k128, k1, k257;
};
PIMOLA_AVX512_INLINE __m512i Opaque(__m512i v) {
    __asm__("" : "+v"(v));
    return v;
}
PIMOLA_AVX512_INLINE Consts MakeConsts() {
    return {Opaque(W16(255)), Opaque(W16(0x8081)), Opaque(W16(128)), Opaque(W16(1)), Opaque(W16(257))};
}

// The planes of 32 pixels (v0: pixels 0-15, v1: 16-31), pixel i in 16-bit lane i: one byte permute each
// (VBMI), the odd bytes zeroed by the mask.
struct Order {
    __m512i b, g, r, a, low, high;
};
struct OrderTables {
    alignas(64) uint8_t planes[4][64];
    alignas(64) uint8_t join[2][64];
};
constexpr OrderTables MakeOrderTables() {
    OrderTables t{};
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i < 64; ++i) t.planes[c][i] = static_cast<uint8_t>(i % 2 == 0 ? 4 * (i / 2) + c : 0);
    // Join: pixels 0-15 (then 16-31) from the (b, g) pairs (first table) and the (r, a) pairs (second), in
    // which pixel p's two bytes lie at 2p and 2p + 1.
    for (int half = 0; half < 2; ++half)
        for (int i = 0; i < 64; ++i) {
            const int pixel = 16 * half + i / 4, channel = i % 4;
            t.join[half][i] = static_cast<uint8_t>((channel < 2 ? 0 : 64) + 2 * pixel + channel % 2);
        }
    return t;
}
constexpr OrderTables kOrder = MakeOrderTables();

PIMOLA_AVX512_INLINE Order MakeOrder() {
    return {Opaque(Load(kOrder.planes[0])), Opaque(Load(kOrder.planes[1])), Opaque(Load(kOrder.planes[2])),
            Opaque(Load(kOrder.planes[3])), Opaque(Load(kOrder.join[0])), Opaque(Load(kOrder.join[1]))};
}

PIMOLA_AVX512_INLINE Px32 Split(const Order& x, __m512i v0, __m512i v1) {
    const __mmask64 even = 0x5555555555555555ULL;
    return {_mm512_maskz_permutex2var_epi8(even, v0, x.b, v1), _mm512_maskz_permutex2var_epi8(even, v0, x.g, v1),
            _mm512_maskz_permutex2var_epi8(even, v0, x.r, v1), _mm512_maskz_permutex2var_epi8(even, v0, x.a, v1)};
}

// The inverse of Split; every lane must hold 0 .. 255. Pairs first: byte 2p of (b, g) is b of pixel p,
// 2p + 1 its g (the even bytes of the two planes, interleaved).
PIMOLA_AVX512_INLINE void Join(const Order& x, const Px32& p, __m512i* v0, __m512i* v1) {
    const __m512i bg = _mm512_or_si512(p.b, _mm512_slli_epi16(p.g, 8));
    const __m512i ra = _mm512_or_si512(p.r, _mm512_slli_epi16(p.a, 8));
    *v0 = _mm512_permutex2var_epi8(bg, x.low, ra);
    *v1 = _mm512_permutex2var_epi8(bg, x.high, ra);
}

PIMOLA_AVX512_INLINE Px32 Load32(const Order& o, const TBpp32* p) { return Split(o, Load(p), Load(p + 16)); }
PIMOLA_AVX512_INLINE void Store32(const Order& o, TBpp32* p, const Px32& x) {
    __m512i v0, v1;
    Join(o, x, &v0, &v1);
    Store(p, v0);
    Store(p + 16, v1);
}

PIMOLA_AVX512_INLINE bool AllTransparent(__m512i s0, __m512i s1, __m512i alpha) {
    return _mm512_test_epi32_mask(_mm512_or_si512(s0, s1), alpha) == 0;
}
PIMOLA_AVX512_INLINE bool AllOpaque(__m512i s0, __m512i s1, __m512i alpha) {
    return _mm512_cmpneq_epi32_mask(_mm512_and_si512(_mm512_and_si512(s0, s1), alpha), alpha) == 0;
}

PIMOLA_AVX512_INLINE __m512i Div255(const Consts& k, __m512i x) {
    return _mm512_srli_epi16(_mm512_mulhi_epu16(x, k.k8081), 7);
}
PIMOLA_AVX512_INLINE __m512i Mul(__m512i a, __m512i b) { return _mm512_mullo_epi16(a, b); }
PIMOLA_AVX512_INLINE __m512i Add(__m512i a, __m512i b) { return _mm512_add_epi16(a, b); }
PIMOLA_AVX512_INLINE __m512i Sub(__m512i a, __m512i b) { return _mm512_sub_epi16(a, b); }
PIMOLA_AVX512_INLINE __m512i Inv(const Consts& k, __m512i a) { return _mm512_sub_epi16(k.k255, a); }
PIMOLA_AVX512_INLINE __m512i Mix(const Consts& k, __m512i r, __m512i d, __m512i a) {
    return Div255(k, Add(Mul(r, a), Mul(d, Inv(k, a))));
}

PIMOLA_AVX512_INLINE __m512 FloatLo(__m512i x) {
    return _mm512_cvtepi32_ps(_mm512_unpacklo_epi16(x, _mm512_setzero_si512()));
}
PIMOLA_AVX512_INLINE __m512 FloatHi(__m512i x) {
    return _mm512_cvtepi32_ps(_mm512_unpackhi_epi16(x, _mm512_setzero_si512()));
}

// The square-root table R[d] = floor(sqrt(255 d)) in four registers of 64 entries.
struct Roots {
    __m512i t0, t1, t2, t3;
};
PIMOLA_AVX512_INLINE Roots LoadRoots() {
    const uint8_t* t = gBltTable.sqrtTable;
    return {Load(t), Load(t + 64), Load(t + 128), Load(t + 192)};
}
// R[d] in every 16-bit lane holding d: each byte indexes the table by its low seven bits in the half its
// eighth bit picks. The high byte of a lane is 0 and reads R[0] = 0.
PIMOLA_AVX512_INLINE __m512i Root(const Roots& t, __m512i d) {
    const __m512i low = _mm512_permutex2var_epi8(t.t0, d, t.t1);
    const __m512i high = _mm512_permutex2var_epi8(t.t2, d, t.t3);
    return _mm512_mask_blend_epi8(_mm512_movepi8_mask(d), low, high);
}

// VSoftLight::Channel in 32 lanes (see its notes in core/blit/blt_row_avx2.h), the root from the table.
PIMOLA_AVX512_INLINE __m512i Channel(const Consts& k, const Roots& t, __m512i s, __m512i d) {
    const __m512i m = _mm512_min_epu16(s, Inv(k, s));
    const __m512i m2 = Add(m, m);
    const __m512i first = Div255(k, Mul(m2, d));
    const __m512i h = Sub(k.k255, m2);
    const __mmask32 dark = _mm512_cmplt_epu16_mask(s, k.k128);
    __m512i operand = Mul(d, d);
    if (dark != 0xFFFFFFFFu) operand = Select(dark, operand, Root(t, d));
    const __m512i lo = Mul(h, operand), hi = _mm512_mulhi_epu16(h, operand);
    const __m512i shifted = Add(Mul(hi, k.k257), _mm512_mulhi_epu16(Add(lo, k.k1), k.k257));
    return Add(first, Div255(k, Select(dark, shifted, lo)));
}

PIMOLA_AVX512_INLINE Px32 Channels(const Consts& k, const Roots& t, const Px32& s, const Px32& d) {
    return {Channel(k, t, s.b, d.b), Channel(k, t, s.g, d.g), Channel(k, t, s.r, d.r), d.a};
}
PIMOLA_AVX512_INLINE Px32 Weighted(const Consts& k, const Roots& t, const Px32& s, const Px32& d, __m512i a) {
    return {Mix(k, Channel(k, t, s.b, d.b), d.b, a), Mix(k, Channel(k, t, s.g, d.g), d.g, a),
            Mix(k, Channel(k, t, s.r, d.r), d.r, a), d.a};
}

// ---- The DA merge (MakeUnion, MergeDA and OntoClearBlock of the AVX2 kit) ----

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
    const __mmask32 below = _mm512_cmpeq_epi16_mask(Mul(t, f.A), Mul(Add(q, k.k1), f.U1));
    return _mm512_mask_sub_epi16(Add(d, q), below, Add(d, q), k.k1);
}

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

PIMOLA_AVX512_INLINE bool OntoClearBlock(const Consts& k, const Order& ord, __m512i s0, __m512i s1, TBpp32* dst, int o) {
    if (o == 0) return false;
    const __m512i alpha = W32(0xFF000000u);
    const __m512i d0 = Load(dst), d1 = Load(dst + 16);
    if (!AllTransparent(d0, d1, alpha)) return false;
    const __mmask16 none0 = _mm512_testn_epi32_mask(s0, alpha), none1 = _mm512_testn_epi32_mask(s1, alpha);
    if (o == 255) {
        Store(dst, _mm512_mask_blend_epi32(none0, s0, d0));
        Store(dst + 16, _mm512_mask_blend_epi32(none1, s1, d1));
        return true;
    }
    Px32 s = Split(ord, s0, s1);
    s.a = Div255(k, Mul(s.a, W16(o)));
    __m512i r0, r1;
    Join(ord, s, &r0, &r1);
    Store(dst, _mm512_mask_blend_epi32(none0, r0, d0));
    Store(dst + 16, _mm512_mask_blend_epi32(none1, r1, d1));
    return true;
}

PIMOLA_AVX512 int Plain(const TBpp32* src, TBpp32* dst, int n, int o) {
    const __m512i alpha = W32(0xFF000000u), o16 = W16(o);
    const Roots t = LoadRoots();
    const Consts k = MakeConsts();
    const Order ord = MakeOrder();
    const int n32 = n & ~31;
    for (int i = 0; i < n32; i += 32) {
        const __m512i s0 = Load(src + i), s1 = Load(src + i + 16);
        if (AllTransparent(s0, s1, alpha)) continue;
        const Px32 s = Split(ord, s0, s1);
        const Px32 d = Load32(ord, dst + i);
        if (o == 255 && AllOpaque(s0, s1, alpha)) {
            Store32(ord, dst + i, Channels(k, t, s, d));
            continue;
        }
        Store32(ord, dst + i, Weighted(k, t, s, d, Div255(k, Mul(s.a, o16))));
    }
    return n32;
}

PIMOLA_AVX512 int OntoAlpha(const TBpp32* src, TBpp32* dst, int n, int o) {
    const __m512i alpha = W32(0xFF000000u), o16 = W16(o);
    const Roots t = LoadRoots();
    const Consts k = MakeConsts();
    const Order ord = MakeOrder();
    const int n32 = n & ~31;
    for (int i = 0; i < n32; i += 32) {
        const __m512i s0 = Load(src + i), s1 = Load(src + i + 16);
        if (AllTransparent(s0, s1, alpha) || OntoClearBlock(k, ord, s0, s1, dst + i, o)) continue;
        const __m512i d0 = Load(dst + i), d1 = Load(dst + i + 16);
        const Px32 s = Split(ord, s0, s1);
        const Px32 d = Split(ord, d0, d1);
        const Union u = MakeUnion(k, Mul(s.a, o16), d.a);
        const Px32 r = o == 255 && AllOpaque(s0, s1, alpha) ? Channels(k, t, s, d) : Weighted(k, t, s, d, u.a);
        Store32(ord, dst + i, AllOpaque(d0, d1, alpha) ? r : MergeDA(k, s, d, u, r));
    }
    return n32;
}

}  // namespace

PIMOLA_AVX512 int SoftLightRows(bool da, const TBpp32* src, TBpp32* dst, int n, int o) {
    return da ? OntoAlpha(src, dst, n, o) : Plain(src, dst, n, o);
}

}  // namespace vuvo::avx512

#endif
