// The vectorised loops of 8-bit coverage onto 32-bit rows and of the 32-bit run fill, sixteen pixels a
// step, giving the bytes of the plain loops of core/blt_row32_cover_plain.cpp. The source colour is the
// record's colour in every lane; the coverage sets the weight. As in the 32-bit loops, a zero weight
// leaves d and a full one gives the mode's result without a test, and the composite divides only for
// blocks that need it. Codes without a vector loop, and the last count % 16 pixels, take the plain loop.
#include "core/blit/blt_row_avx2.h"
#include "core/blit/blt_row_paths.h"

namespace vuvo::blt_fast {

#ifdef PIMOLA_BLT_AVX2

namespace {

using namespace avx2;

PIMOLA_AVX2_INLINE Px16 Broadcast(uint32_t c) { return Split(K32(c), K32(c)); }

PIMOLA_AVX2_INLINE bool NoCoverage(const uint8_t* v) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(v));
    return _mm_testz_si128(x, x);
}
PIMOLA_AVX2_INLINE bool FullCoverage(const uint8_t* v) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(v));
    return _mm_movemask_epi8(_mm_cmpeq_epi8(x, _mm_set1_epi8(-1))) == 0xFFFF;
}

// Normal: weight t = coverage scaled by the opacity; t = 255 takes c's colour whole, else the plain
// blend of c at t, whose weight is D(cA t). Alpha kept.
PIMOLA_AVX2 void Normal(uint32_t colour, const uint8_t* src, TBpp32* dst, int n, int o) {
    const Px16 c = Broadcast(colour);
    const __m256i alpha = K32(0xFF000000u), o16 = K16(o), rgb = K32(colour);
    for (int i = 0; i + 16 <= n; i += 16) {
        if (NoCoverage(src + i)) continue;
        if (o == 255 && FullCoverage(src + i)) {
            Store(dst + i, Select(alpha, Load(dst + i), rgb));
            Store(dst + i + 8, Select(alpha, Load(dst + i + 8), rgb));
            continue;
        }
        const __m256i v = Coverage16(src + i);
        const __m256i t = o == 255 ? v : Div255(Mul(v, o16));
        const __m256i a = Select(Eq16(t, 255), t, Div255(Mul(c.a, t)));
        Px16 d = Load16(dst + i);
        d.b = Mix(c.b, d.b, a);
        d.g = Mix(c.g, d.g, a);
        d.r = Mix(c.r, d.r, a);
        Store16(dst + i, d);
    }
}

// A plain mode of c at weight t: the mode's weight is D(cA t).
template <class Mode, bool kAdd>
PIMOLA_AVX2 void Separable(uint32_t colour, const uint8_t* src, TBpp32* dst, int n, int o) {
    const Px16 c = Broadcast(colour);
    const __m256i o16 = K16(o);
    for (int i = 0; i + 16 <= n; i += 16) {
        if (NoCoverage(src + i)) continue;
        const __m256i v = Coverage16(src + i);
        const __m256i t = o == 255 ? v : Div255(Mul(v, o16));
        Store16(dst + i, ModeResult<Mode, kAdd>(c, Load16(dst + i), Div255(Mul(c.a, t))));
    }
}

// Lanes of a transparent destination take c's colour with the alpha u = ((o + 1) v) >> 8.
PIMOLA_AVX2_INLINE void OntoTransparent(const Px16& c, const Px16& d, __m256i u, Px16* out) {
    const __m256i clear = Eq16(d.a, 0);
    out->b = Select(clear, c.b, out->b);
    out->g = Select(clear, c.g, out->g);
    out->r = Select(clear, c.r, out->r);
    out->a = Select(clear, u, out->a);
}

PIMOLA_AVX2_INLINE void KeepUncovered(const Px16& d, __m256i v, Px16* out) {
    const __m256i none = Eq16(v, 0);
    out->b = Select(none, d.b, out->b);
    out->g = Select(none, d.g, out->g);
    out->r = Select(none, d.r, out->r);
    out->a = Select(none, d.a, out->a);
}

// Normal onto a possibly transparent destination with weight u: transparent pixels take c with alpha u,
// opaque ones the shift mix (d (256 - u) + c u) >> 8, the others the composite of c at u; a full
// coverage of an opaque colour at full opacity gives c itself.
PIMOLA_AVX2 void NormalDA(uint32_t colour, const uint8_t* src, TBpp32* dst, int n, int o) {
    const Px16 c = Broadcast(colour);
    const __m256i o1 = K16(o + 1);
    const bool solid = (colour >> 24) == 255 && o == 255;
    for (int i = 0; i + 16 <= n; i += 16) {
        if (NoCoverage(src + i)) continue;
        if (solid && FullCoverage(src + i)) {
            Store(dst + i, K32(colour));
            Store(dst + i + 8, K32(colour));
            continue;
        }
        const __m256i v = Coverage16(src + i);
        const __m256i u = _mm256_srli_epi16(Mul(o1, v), 8);
        const Px16 d = Load16(dst + i);
        const Union un = MakeUnion(Mul(c.a, u), d.a);
        const __m256i opaque = Eq16(d.a, 255);
        Px16 out;
        CompositeAll(c, d, un, Any(_mm256_andnot_si256(opaque, NeedsDivision(un))), &out);
        const __m256i iu = Sub(K16(256), u);
        out.b = Select(opaque, _mm256_srli_epi16(Add(Mul(d.b, iu), Mul(c.b, u)), 8), out.b);
        out.g = Select(opaque, _mm256_srli_epi16(Add(Mul(d.g, iu), Mul(c.g, u)), 8), out.g);
        out.r = Select(opaque, _mm256_srli_epi16(Add(Mul(d.r, iu), Mul(c.r, u)), 8), out.r);
        out.a = Div255(un.U);
        OntoTransparent(c, d, u, &out);
        if (solid) {
            const __m256i full = Eq16(v, 255);
            out.b = Select(full, c.b, out.b);
            out.g = Select(full, c.g, out.g);
            out.r = Select(full, c.r, out.r);
            out.a = Select(full, c.a, out.a);
        }
        KeepUncovered(d, v, &out);
        Store16(dst + i, out);
    }
}

// A DA mode of c with opacity u over partly or fully opaque pixels; transparent ones as NormalDA.
template <class Mode, bool kAdd>
PIMOLA_AVX2 void ModeDA(uint32_t colour, const uint8_t* src, TBpp32* dst, int n, int o) {
    const Px16 c = Broadcast(colour);
    const __m256i o1 = K16(o + 1);
    for (int i = 0; i + 16 <= n; i += 16) {
        if (NoCoverage(src + i)) continue;
        const __m256i v = Coverage16(src + i);
        const __m256i u = _mm256_srli_epi16(Mul(o1, v), 8);
        const Px16 d = Load16(dst + i);
        const Union un = MakeUnion(Mul(c.a, u), d.a);
        Px16 out = MergeDA(c, d, un, ModeResult<Mode, kAdd>(c, d, un.a));
        OntoTransparent(c, d, u, &out);
        KeepUncovered(d, v, &out);
        Store16(dst + i, out);
    }
}

PIMOLA_AVX2 int Dispatch(const CBltInfo<TBpp32>& info, const TBpp8* src, TBpp32* dst, int count) {
    const int o = info.opacity;
    const uint32_t c = info.color.c == 0 ? 0xFF000000u : info.color.c;
    const auto* v = reinterpret_cast<const uint8_t*>(src);
    const int n = count & ~15;
    switch (info.operation) {
        case kBltNormal: Normal(c, v, dst, n, o); return n;
        case kBltAdd: Separable<VMultiply, true>(c, v, dst, n, o); return n;
        case kBltMultiply: Separable<VMultiply, false>(c, v, dst, n, o); return n;
        case kBltOverlay: Separable<VOverlay, false>(c, v, dst, n, o); return n;
        case kBltScreen: Separable<VScreen, false>(c, v, dst, n, o); return n;
        case kBltLighten: Separable<VLighten, false>(c, v, dst, n, o); return n;
        case kBltDarken: Separable<VDarken, false>(c, v, dst, n, o); return n;
        case kBltDifference: Separable<VDifference, false>(c, v, dst, n, o); return n;
        case kBltDodge: Separable<VDodge, false>(c, v, dst, n, o); return n;
        case kBltBurn: Separable<VBurn, false>(c, v, dst, n, o); return n;
        case kBltSoftLight: Separable<VSoftLight, false>(c, v, dst, n, o); return n;
        case kBltHardLight: Separable<VHardLight, false>(c, v, dst, n, o); return n;
        case kBltNormalDA: NormalDA(c, v, dst, n, o); return n;
        case kBltMultiplyDA: ModeDA<VMultiply, false>(c, v, dst, n, o); return n;
        case kBltAddDA: ModeDA<VMultiply, true>(c, v, dst, n, o); return n;
        case kBltOverlayDA: ModeDA<VOverlay, false>(c, v, dst, n, o); return n;
        case kBltScreenDA: ModeDA<VScreen, false>(c, v, dst, n, o); return n;
        case kBltLightenDA: ModeDA<VLighten, false>(c, v, dst, n, o); return n;
        case kBltDarkenDA: ModeDA<VDarken, false>(c, v, dst, n, o); return n;
        case kBltDifferenceDA: ModeDA<VDifference, false>(c, v, dst, n, o); return n;
        case kBltDodgeDA: ModeDA<VDodge, false>(c, v, dst, n, o); return n;
        case kBltBurnDA: ModeDA<VBurn, false>(c, v, dst, n, o); return n;
        case kBltSoftLightDA: ModeDA<VSoftLight, false>(c, v, dst, n, o); return n;
        case kBltHardLightDA: ModeDA<VHardLight, false>(c, v, dst, n, o); return n;
        default: return 0;
    }
}

// ---- Fills ------------------------------------------------------------------------------------------------

// Operation 1: the plain blend of c at the one weight a = D(cA o). Operation 2: opaque pixels the same,
// the others the composite of c at o (a transparent pixel becomes c with alpha D(cA o)).
PIMOLA_AVX2 int Fill(const CFillInfo<TBpp32>& info, TBpp32* row, int count) {
    const int op = info.operation, o = info.opacity;
    const uint32_t colour = info.color.c;
    const int cA = static_cast<int>(colour >> 24);
    if (op != 1 && op != 2) return 0;
    if (op == 2 && cA == 255 && o == 255) return 0;  // a plain fill
    if (op == 2 && cA * o == 0) return 0;            // transparent pixels still take c's colour: the plain loop
    const int n = count & ~15;
    const Px16 c = Broadcast(colour);
    const __m256i A = K16(cA * o), a = Div255(A), alpha = K32(0xFF000000u);
    for (int i = 0; i < n; i += 16) {
        const __m256i d0 = Load(row + i), d1 = Load(row + i + 8);
        const Px16 d = Split(d0, d1);
        Px16 out = {Mix(c.b, d.b, a), Mix(c.g, d.g, a), Mix(c.r, d.r, a), d.a};
        if (op == 2 && !AllOpaque(d0, d1, alpha)) {
            const Union u = MakeUnion(A, d.a);
            const __m256i opaque = Eq16(d.a, 255);
            Px16 da;
            CompositeAll(c, d, u, Any(_mm256_andnot_si256(opaque, NeedsDivision(u))), &da);
            out.b = Select(opaque, out.b, da.b);
            out.g = Select(opaque, out.g, da.g);
            out.r = Select(opaque, out.r, da.r);
            out.a = Div255(u.U);
        }
        Store16(row + i, out);
    }
    return n;
}

}  // namespace

void Blt32From8(const CBltInfo<TBpp32>& info, const TBpp8* src, TBpp32* dst, int count) {
    int done = 0;
    if (BltFastAvailable()) done = Dispatch(info, src, dst, count);
    if (done < count) blt_plain::Blt32From8(info, src + done, dst + done, count - done);
}

void Fill32(const CFillInfo<TBpp32>& info, TBpp32* row, int count) {
    int done = 0;
    if (BltFastAvailable()) done = Fill(info, row, count);
    if (done < count) blt_plain::Fill32(info, row + done, count - done);
}

#else

void Blt32From8(const CBltInfo<TBpp32>& info, const TBpp8* src, TBpp32* dst, int count) {
    blt_plain::Blt32From8(info, src, dst, count);
}

void Fill32(const CFillInfo<TBpp32>& info, TBpp32* row, int count) { blt_plain::Fill32(info, row, count); }

#endif

}  // namespace vuvo::blt_fast
