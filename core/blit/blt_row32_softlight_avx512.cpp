// no unity: the AVX-512 kit turns a warning off for the rest of its file.
// Soft light (plain and DA) with AVX-512: the loops of Separable and ModeDA (core/blit/blt_row32_avx2.cpp)
// thirty-two pixels a step with the kit of core/blit/blt_row_avx512_kit.h, the last pixels of a row as one
// more step under a mask, and the square-root table read by two byte permutes (vpermi2b, VBMI, 128 entries
// each) instead of the float square root and its conversions. Every step is lane-local and the same
// integer or float operation as the AVX2 one, so the same bytes.
#include "core/blit/blt_row_avx512_kit.h"
#include "core/pixel/blend_table.h"

#ifdef PIMOLA_BLT_AVX2

namespace vuvo::avx512 {

namespace {

// The square-root table R[d] = floor(sqrt(255 d)) in four registers of 64 entries.
struct Roots {
    __m512i t0, t1, t2, t3;
};
PIMOLA_AVX512_VBMI_INLINE Roots LoadRoots() {
    const uint8_t* t = gBltTable.sqrtTable;
    return {Load(t), Load(t + 64), Load(t + 128), Load(t + 192)};
}
// R[d] in every 16-bit lane holding d: each byte indexes the table by its low seven bits in the half its
// eighth bit picks. The high byte of a lane is 0 and reads R[0] = 0.
PIMOLA_AVX512_VBMI_INLINE __m512i Root(const Roots& t, __m512i d) {
    const __m512i low = _mm512_permutex2var_epi8(t.t0, d, t.t1);
    const __m512i high = _mm512_permutex2var_epi8(t.t2, d, t.t3);
    return _mm512_mask_blend_epi8(_mm512_movepi8_mask(d), low, high);
}

// VSoftLight::Channel in 32 lanes (see its notes in core/blit/blt_row_avx2.h), the root from the table.
PIMOLA_AVX512_VBMI_INLINE __m512i Channel(const Consts& k, const Roots& t, __m512i s, __m512i d) {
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

PIMOLA_AVX512_VBMI_INLINE Px32 Channels(const Consts& k, const Roots& t, const Px32& s, const Px32& d) {
    return {Channel(k, t, s.b, d.b), Channel(k, t, s.g, d.g), Channel(k, t, s.r, d.r), d.a};
}
PIMOLA_AVX512_VBMI_INLINE Px32 Weighted(const Consts& k, const Roots& t, const Px32& s, const Px32& d, __m512i a) {
    return {Mix(k, Channel(k, t, s.b, d.b), d.b, a), Mix(k, Channel(k, t, s.g, d.g), d.g, a),
            Mix(k, Channel(k, t, s.r, d.r), d.r, a), d.a};
}

PIMOLA_AVX512_VBMI int SoftLightPlain(const TBpp32* src, TBpp32* dst, int n, int o) {
    const __m512i o16 = W16(o);
    const Roots t = LoadRoots();
    const Consts k = MakeConsts();
    for (int i = 0; i < n; i += 32) {
        const Block sb = LoadBlock(src + i, n - i);
        if (AllTransparent(k, sb.v0, sb.v1)) continue;
        const Block db = LoadLike(sb, dst + i);
        const Px32 s = Split(k, sb.v0, sb.v1), d = Split(k, db.v0, db.v1);
        if (o == 255 && AllOpaque(k, sb.v0, sb.v1)) {
            StoreOverAlpha(k, dst + i, db, Channels(k, t, s, d));
            continue;
        }
        StoreOverAlpha(k, dst + i, db, Weighted(k, t, s, d, Div255(k, Mul(s.a, o16))));
    }
    return n;
}

PIMOLA_AVX512_VBMI int SoftLightOntoAlpha(const TBpp32* src, TBpp32* dst, int n, int o) {
    const __m512i o16 = W16(o);
    const Roots t = LoadRoots();
    const Consts k = MakeConsts();
    for (int i = 0; i < n; i += 32) {
        const Block sb = LoadBlock(src + i, n - i);
        if (AllTransparent(k, sb.v0, sb.v1)) continue;
        const Block db = LoadLike(sb, dst + i);
        if (OntoClearBlock(k, sb, db, dst + i, o)) continue;
        const Px32 s = Split(k, sb.v0, sb.v1), d = Split(k, db.v0, db.v1);
        const Union u = MakeUnion(k, Mul(s.a, o16), d.a);
        const Px32 r = o == 255 && AllOpaque(k, sb.v0, sb.v1) ? Channels(k, t, s, d) : Weighted(k, t, s, d, u.a);
        StoreDA(k, dst + i, sb, db, s, d, u, r);
    }
    return n;
}

}  // namespace

PIMOLA_AVX512_VBMI int SoftLightRows(bool da, const TBpp32* src, TBpp32* dst, int n, int o) {
    return da ? SoftLightOntoAlpha(src, dst, n, o) : SoftLightPlain(src, dst, n, o);
}

}  // namespace vuvo::avx512

#endif
