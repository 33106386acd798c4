// The vectorised loops of 32-bit rows onto 32-bit rows, sixteen pixels a step. Each gives the bytes of the
// plain loop of core/blt_row32_plain.cpp; the formulas are the same, reorganised so that one branch-free
// sequence serves every pixel of a block:
//  - a zero weight mixes to d exactly and a full one to r exactly, so the plain loops' skips of
//    transparent pixels and copies of opaque ones need no test; they survive as whole-block shortcuts;
//  - the DA composite floor((d W + s A) / U) is s where the destination is transparent or the source
//    full, and d where the source weight is 0, so its division runs only for blocks that need it.
// The last count % 16 pixels take the plain loop.
#include "core/blit/blt_row_avx2.h"
#include "core/blit/blt_row_avx512.h"
#include "core/blit/blt_row_paths.h"

namespace vuvo::blt_fast {

#ifdef PIMOLA_BLT_AVX2

namespace {

using namespace avx2;

// ---- Plain modes: destination alpha kept ---------------------------------------------------------------

// Normal: D(s a + d (255 - a)) with a = D(sA o).
PIMOLA_AVX2 void Normal(const TBpp32* src, TBpp32* dst, int n, int o) {
    const __m256i alpha = K32(0xFF000000u), o16 = K16(o);
    for (int i = 0; i + 16 <= n; i += 16) {
        const __m256i s0 = Load(src + i), s1 = Load(src + i + 8);
        if (AllTransparent(s0, s1, alpha)) continue;
        const __m256i d0 = Load(dst + i), d1 = Load(dst + i + 8);
        if (o == 255 && AllOpaque(s0, s1, alpha)) {
            Store(dst + i, Select(alpha, d0, s0));
            Store(dst + i + 8, Select(alpha, d1, s1));
            continue;
        }
        const Px16 s = Split(s0, s1);
        Px16 d = Split(d0, d1);
        const __m256i a = Div255(Mul(s.a, o16));
        d.b = Mix(s.b, d.b, a);
        d.g = Mix(s.g, d.g, a);
        d.r = Mix(s.r, d.r, a);
        Store16(dst + i, d);
    }
}

// Normal where the source differs from the key; keyed pixels keep the destination.
PIMOLA_AVX2 void ColorKey(const TBpp32* src, TBpp32* dst, int n, int o, uint32_t key) {
    const __m256i o16 = K16(o), k = K32(key);
    for (int i = 0; i + 16 <= n; i += 16) {
        const __m256i s0 = Load(src + i), s1 = Load(src + i + 8);
        const __m256i d0 = Load(dst + i), d1 = Load(dst + i + 8);
        const Px16 s = Split(s0, s1);
        Px16 d = Split(d0, d1);
        const __m256i a = Div255(Mul(s.a, o16));
        d.b = Mix(s.b, d.b, a);
        d.g = Mix(s.g, d.g, a);
        d.r = Mix(s.r, d.r, a);
        __m256i r0, r1;
        Join(d, &r0, &r1);
        Store(dst + i, Select(_mm256_cmpeq_epi32(s0, k), d0, r0));
        Store(dst + i + 8, Select(_mm256_cmpeq_epi32(s1, k), d1, r1));
    }
}

// A mode's result mixed in by a = D(sA o); add weights the source inside its sum.
template <class Mode, bool kAdd>
PIMOLA_AVX2 void Separable(const TBpp32* src, TBpp32* dst, int n, int o) {
    const __m256i alpha = K32(0xFF000000u), o16 = K16(o);
    for (int i = 0; i + 16 <= n; i += 16) {
        const __m256i s0 = Load(src + i), s1 = Load(src + i + 8);
        if (AllTransparent(s0, s1, alpha)) continue;
        const Px16 s = Split(s0, s1);
        const Px16 d = Load16(dst + i);
        // A full weight takes the mode's result as it is.
        if (!kAdd && Mode::kCostly && o == 255 && AllOpaque(s0, s1, alpha)) {
            Store16(dst + i, Px16{Mode::Channel(s.b, d.b), Mode::Channel(s.g, d.g), Mode::Channel(s.r, d.r), d.a});
            continue;
        }
        Store16(dst + i, ModeResult<Mode, kAdd>(s, d, Div255(Mul(s.a, o16))));
    }
}

// Inverse: d + trunc(k (255 - 2d) / 255) with k = floor((255 - s) v / 256), v = ((sA + 1) o >> 8) + 1.
// At sA = 255 and o = 255, v is 256 and k is 255 - s, the opaque form; at sA = 0, k is 0.
PIMOLA_AVX2 void Inverse(const TBpp32* src, TBpp32* dst, int n, int o) {
    const __m256i alpha = K32(0xFF000000u), o16 = K16(o);
    for (int i = 0; i + 16 <= n; i += 16) {
        const __m256i s0 = Load(src + i), s1 = Load(src + i + 8);
        if (AllTransparent(s0, s1, alpha)) continue;
        const Px16 s = Split(s0, s1);
        Px16 d = Load16(dst + i);
        const __m256i v = Add(_mm256_srli_epi16(Mul(Add(s.a, K16(1)), o16), 8), K16(1));
        d.b = InvertStep(d.b, _mm256_srli_epi16(Mul(Inv(s.b), v), 8));
        d.g = InvertStep(d.g, _mm256_srli_epi16(Mul(Inv(s.g), v), 8));
        d.r = InvertStep(d.r, _mm256_srli_epi16(Mul(Inv(s.r), v), 8));
        Store16(dst + i, d);
    }
}

// ---- Alpha only -----------------------------------------------------------------------------------------

// Erase lowers the destination alpha by e with saturation; e = 255 always reaches 0, so the clearing rule
// needs no case of its own. inverse: e from 255 - sA.
PIMOLA_AVX2 void Erase(const TBpp32* src, TBpp32* dst, int n, int o, bool inverse) {
    const __m256i o32 = _mm256_set1_epi32(o), k255 = _mm256_set1_epi32(255), one = _mm256_set1_epi32(1);
    for (int i = 0; i + 8 <= n; i += 8) {
        __m256i e = _mm256_srli_epi32(Load(src + i), 24);
        if (inverse) e = _mm256_sub_epi32(k255, e);
        if (o < 255) {
            const __m256i x = _mm256_mullo_epi32(e, o32);
            e = _mm256_srli_epi32(
                _mm256_add_epi32(_mm256_add_epi32(x, _mm256_srli_epi32(_mm256_add_epi32(x, one), 8)), one), 8);
        }
        Store(dst + i, _mm256_subs_epu8(Load(dst + i), _mm256_slli_epi32(e, 24)));
    }
}

// ---- Onto a possibly transparent destination ----------------------------------------------------------

// Normal onto a possibly transparent destination at opacity 255. Per pixel: a transparent source keeps d;
// an opaque source or a transparent destination takes s whole; a partly opaque source mixes over an
// opaque destination, D(s sA + d (255 - sA)) with alpha 255, and composites over a partly opaque one. At
// this opacity the composite gives every one of these cases (over an opaque destination U = 65025 and it
// is the mix), so a block with a composite lane composites all of them; the others are a select of whole
// pixels and, where needed, the mix.
PIMOLA_AVX2 void NormalDAFull(const TBpp32* src, TBpp32* dst, int n) {
    const __m256i alpha = K32(0xFF000000u), zero = _mm256_setzero_si256();
    const __m256i one = _mm256_set1_epi8(1), alphaOne = K32(0x01000000u);
    for (int i = 0; i + 16 <= n; i += 16) {
        const __m256i s0 = Load(src + i), s1 = Load(src + i + 8);
        if (AllTransparent(s0, s1, alpha)) continue;
        if (AllOpaque(s0, s1, alpha)) {
            Store(dst + i, s0);
            Store(dst + i + 8, s1);
            continue;
        }
        const __m256i d0 = Load(dst + i), d1 = Load(dst + i + 8);
        // In the alpha byte: (sA + 1 mod 256) - 1 saturated is non-zero for a partly opaque source; its
        // minimum with dA for one over a visible destination, with the same form of dA for one over a
        // partly opaque destination.
        const __m256i ps0 = _mm256_subs_epu8(_mm256_add_epi8(s0, alphaOne), one);
        const __m256i ps1 = _mm256_subs_epu8(_mm256_add_epi8(s1, alphaOne), one);
        const __m256i mixed0 = _mm256_min_epu8(ps0, d0), mixed1 = _mm256_min_epu8(ps1, d1);
        const __m256i none0 = _mm256_cmpeq_epi32(_mm256_and_si256(s0, alpha), zero);
        const __m256i none1 = _mm256_cmpeq_epi32(_mm256_and_si256(s1, alpha), zero);
        const __m256i pick0 = Select(none0, d0, s0), pick1 = Select(none1, d1, s1);
        if (_mm256_testz_si256(_mm256_or_si256(mixed0, mixed1), alpha)) {
            Store(dst + i, pick0);
            Store(dst + i + 8, pick1);
            continue;
        }
        const __m256i pd0 = _mm256_subs_epu8(_mm256_add_epi8(d0, alphaOne), one);
        const __m256i pd1 = _mm256_subs_epu8(_mm256_add_epi8(d1, alphaOne), one);
        if (!_mm256_testz_si256(_mm256_or_si256(_mm256_min_epu8(ps0, pd0), _mm256_min_epu8(ps1, pd1)), alpha)) {
            const Px16 s = Split(s0, s1), d = Split(d0, d1);
            const __m256i A = Sub(_mm256_slli_epi16(s.a, 8), s.a);
            const __m256i U = Add(A, Mul(Inv(s.a), d.a));
            const Share f = MakeShare(A, U);
            Store16(dst + i, Px16{CompositeShare(s.b, d.b, f), CompositeShare(s.g, d.g, f),
                                  CompositeShare(s.r, d.r, f), Div255(U)});
            continue;
        }
        const __m256i simple0 = _mm256_cmpeq_epi32(_mm256_and_si256(mixed0, alpha), zero);
        const __m256i simple1 = _mm256_cmpeq_epi32(_mm256_and_si256(mixed1, alpha), zero);
        Store(dst + i, Select(simple0, pick0, MixBySourceAlpha(s0, d0)));
        Store(dst + i + 8, Select(simple1, pick1, MixBySourceAlpha(s1, d1)));
    }
}

// Normal onto a possibly transparent destination below opacity 255. Opaque destinations take the plain
// mix and stay opaque; the others the composite with alpha D(U); a transparent one becomes the source with
// alpha D(sA o).
PIMOLA_AVX2 void NormalDA(const TBpp32* src, TBpp32* dst, int n, int o) {
    if (o == 255) return NormalDAFull(src, dst, n);
    const __m256i alpha = K32(0xFF000000u), o16 = K16(o);
    for (int i = 0; i + 16 <= n; i += 16) {
        const __m256i s0 = Load(src + i), s1 = Load(src + i + 8);
        if (AllTransparent(s0, s1, alpha) || OntoClearBlock(s0, s1, dst + i, o)) continue;
        const Px16 s = Split(s0, s1);
        const Px16 d = Load16(dst + i);
        const Union u = MakeUnion(Mul(s.a, o16), d.a);
        // Without a division every lane is a mix: opaque destinations at a, transparent ones take the
        // source whole (weight 255, unless it has no weight either), and the composite of the others
        // is d at A = 0 and s at W = 0, the mix at 0 and 255.
        const __m256i noSource = Eq16(u.A, 0), clear = Eq16(u.b, 0);
        const __m256i w = _mm256_max_epu16(u.a, _mm256_andnot_si256(noSource, _mm256_and_si256(clear, K16(255))));
        Px16 out = {Mix(s.b, d.b, w), Mix(s.g, d.g, w), Mix(s.r, d.r, w), Div255(u.U)};
        const __m256i trivial =
            _mm256_or_si256(_mm256_or_si256(noSource, clear), _mm256_or_si256(Eq16(u.W, 0), Eq16(u.b, 255)));
        if (!_mm256_testc_si256(trivial, K16(-1))) {
            const Share f = MakeShare(u.A, u.U);
            out.b = Select(trivial, out.b, CompositeShare(s.b, d.b, f));
            out.g = Select(trivial, out.g, CompositeShare(s.g, d.g, f));
            out.r = Select(trivial, out.r, CompositeShare(s.r, d.r, f));
        }
        Store16(dst + i, out);
    }
}

// The record's colour c composited with the source alpha as its opacity.
PIMOLA_AVX2 void PaintAlpha(const TBpp32* src, TBpp32* dst, int n, uint32_t colour) {
    const __m256i alpha = K32(0xFF000000u);
    const Px16 c = Split(K32(colour), K32(colour));
    for (int i = 0; i + 16 <= n; i += 16) {
        const __m256i s0 = Load(src + i), s1 = Load(src + i + 8);
        if (AllTransparent(s0, s1, alpha)) continue;
        const Px16 s = Split(s0, s1);
        const Px16 d = Load16(dst + i);
        const Union u = MakeUnion(Mul(c.a, s.a), d.a);
        Px16 out;
        CompositeAll(c, d, u, Any(NeedsDivision(u)), &out);
        out.a = Div255(u.U);
        Store16(dst + i, out);
    }
}

// The DA modes: the mode's weighted result merged with the plain composite.
template <class Mode, bool kAdd>
PIMOLA_AVX2 void ModeDA(const TBpp32* src, TBpp32* dst, int n, int o) {
    const __m256i alpha = K32(0xFF000000u), o16 = K16(o);
    for (int i = 0; i + 16 <= n; i += 16) {
        const __m256i s0 = Load(src + i), s1 = Load(src + i + 8);
        if (AllTransparent(s0, s1, alpha) || OntoClearBlock(s0, s1, dst + i, o)) continue;
        const __m256i d0 = Load(dst + i), d1 = Load(dst + i + 8);
        const Px16 s = Split(s0, s1);
        const Px16 d = Split(d0, d1);
        const Union u = MakeUnion(Mul(s.a, o16), d.a);
        const Px16 r = !kAdd && Mode::kCostly && o == 255 && AllOpaque(s0, s1, alpha)
                           ? Px16{Mode::Channel(s.b, d.b), Mode::Channel(s.g, d.g), Mode::Channel(s.r, d.r), d.a}
                           : ModeResult<Mode, kAdd>(s, d, u.a);
        // Over an opaque destination U >= 65025 and e = 255: the result stands as it is.
        Store16(dst + i, AllOpaque(d0, d1, alpha) ? r : MergeDA(s, d, u, r));
    }
}

// Inverse onto a possibly transparent destination: the inverted destination y mixed with the plain
// composite c by m = D(b D(U)). Here the composite's destination weight is D(65025 - A) b.
PIMOLA_AVX2 void InverseDA(const TBpp32* src, TBpp32* dst, int n, int o) {
    const __m256i alpha = K32(0xFF000000u), o16 = K16(o);
    for (int i = 0; i + 16 <= n; i += 16) {
        const __m256i s0 = Load(src + i), s1 = Load(src + i + 8);
        if (AllTransparent(s0, s1, alpha) || OntoClearBlock(s0, s1, dst + i, o)) continue;
        const __m256i d0 = Load(dst + i), d1 = Load(dst + i + 8);
        const Px16 s = Split(s0, s1);
        const Px16 d = Split(d0, d1);
        Union u = MakeUnion(Mul(s.a, o16), d.a);
        u.W = Mul(Div255(Sub(K16(65025), u.A)), u.b);
        const __m256i alphaOut = Div255(u.U);
        Px16 out = {InvertStep(d.b, Div255(Mul(Inv(s.b), u.a))), InvertStep(d.g, Div255(Mul(Inv(s.g), u.a))),
                    InvertStep(d.r, Div255(Mul(Inv(s.r), u.a))), alphaOut};
        // Over an opaque destination U >= 65025, so m = 255: the inverted destination stands alone.
        if (!AllOpaque(d0, d1, alpha)) {
            const __m256i m = Div255(Mul(u.b, alphaOut)), im = Inv(m);
            // The composite is d without source weight and s without destination or with the full source
            // (then U = A); it is not used over opaque pixels. Only the other lanes divide.
            const __m256i noSource = Eq16(u.A, 0);
            const __m256i trivial = _mm256_or_si256(_mm256_or_si256(noSource, Eq16(u.b, 255)),
                                                    _mm256_or_si256(Eq16(u.b, 0), Eq16(u.A, 65025)));
            const bool divide = !_mm256_testc_si256(trivial, K16(-1));
            const Divisor dv = MakeDivisor(u.U);
            const __m256i* sc[3] = {&s.b, &s.g, &s.r};
            const __m256i* dc[3] = {&d.b, &d.g, &d.r};
            __m256i* oc[3] = {&out.b, &out.g, &out.r};
            for (int k = 0; k < 3; ++k) {
                const __m256i c =
                    Select(noSource, *dc[k], divide ? Composite(*sc[k], u.A, *dc[k], u.W, dv) : *sc[k]);
                *oc[k] = Div255(Add(Mul(c, im), Mul(*oc[k], m)));
            }
        }
        Store16(dst + i, out);
    }
}

PIMOLA_AVX2 void Bitwise(const TBpp32* src, TBpp32* dst, int n, bool orOp) {
    for (int i = 0; i + 8 <= n; i += 8) {
        const __m256i s = Load(src + i), d = Load(dst + i);
        Store(dst + i, orOp ? _mm256_or_si256(d, s) : _mm256_and_si256(d, s));
    }
}

// The HCL modes in eight double lanes where the processor has AVX-512 F, BW, VL and DQ, else in four.
PIMOLA_AVX2 void Hsl(HslMode mode, bool da, const TBpp32* src, TBpp32* dst, int n, int o) {
    if (BltWideAvailable())
        avx512::HslRows(mode, da, src, dst, n, o);
    else
        HslRows(mode, da, src, dst, n, o);
}

// Runs the row's vector loop over whole blocks; answers the pixels it covered (0: the code has no
// vector loop).
PIMOLA_AVX2 int Dispatch(const CBltInfo<TBpp32>& info, const TBpp32* src, TBpp32* dst, int count) {
    const int o = info.opacity;
    const int n16 = count & ~15, n8 = count & ~7;
    const TBltType op = info.operation;
    // At opacity 0 the DA codes still turn transparent destination pixels into the source's colour; the
    // plain loop does that rare case.
    if (o == 0 && op >= kBltNormalDA && op != kBltInverseDA) return 0;
    // The per-channel modes' AVX-512 loops do the whole row.
    if (BltWideAvailable()) {
        const int wide = avx512::SeparableRows(op, src, dst, count, o);
        if (wide != 0) return wide;
    }
    switch (op) {
        case kBltAnd: Bitwise(src, dst, n8, false); return n8;
        case kBltOr: Bitwise(src, dst, n8, true); return n8;
        case kBltNormal:
            if (o != 0) Normal(src, dst, n16, o);
            return n16;
        case kBltAdd: Separable<VMultiply, true>(src, dst, n16, o); return n16;
        case kBltMultiply: Separable<VMultiply, false>(src, dst, n16, o); return n16;
        case kBltOverlay: Separable<VOverlay, false>(src, dst, n16, o); return n16;
        case kBltScreen: Separable<VScreen, false>(src, dst, n16, o); return n16;
        case kBltInverse: Inverse(src, dst, n16, o); return n16;
        case kBltLighten: Separable<VLighten, false>(src, dst, n16, o); return n16;
        case kBltDarken: Separable<VDarken, false>(src, dst, n16, o); return n16;
        case kBltDifference: Separable<VDifference, false>(src, dst, n16, o); return n16;
        case kBltDodge: Separable<VDodge, false>(src, dst, n16, o); return n16;
        case kBltBurn: Separable<VBurn, false>(src, dst, n16, o); return n16;
        case kBltSoftLight:
            if (BltWideVbmiAvailable()) return avx512::SoftLightRows(false, src, dst, count, o);
            Separable<VSoftLight, false>(src, dst, n16, o);
            return n16;
        case kBltHardLight: Separable<VHardLight, false>(src, dst, n16, o); return n16;
        case kBltHue: Hsl(HslMode::kHue, false, src, dst, n16, o); return n16;
        case kBltSaturation: Hsl(HslMode::kSaturation, false, src, dst, n16, o); return n16;
        case kBltColor: Hsl(HslMode::kColor, false, src, dst, n16, o); return n16;
        case kBltLuminosity: Hsl(HslMode::kLuminosity, false, src, dst, n16, o); return n16;
        case kBltHueDA: Hsl(HslMode::kHue, true, src, dst, n16, o); return n16;
        case kBltSaturationDA: Hsl(HslMode::kSaturation, true, src, dst, n16, o); return n16;
        case kBltColorDA: Hsl(HslMode::kColor, true, src, dst, n16, o); return n16;
        case kBltLuminosityDA: Hsl(HslMode::kLuminosity, true, src, dst, n16, o); return n16;
        case kBltColorKey: ColorKey(src, dst, n16, o, info.colorKey.c); return n16;
        case kBltErase: Erase(src, dst, n8, o, false); return n8;
        case kBltEraseInverse: Erase(src, dst, n8, o, true); return n8;
        case kBltPaintAlpha: PaintAlpha(src, dst, n16, info.color.c); return n16;
        case kBltNormalDA: NormalDA(src, dst, n16, o); return n16;
        case kBltMultiplyDA: ModeDA<VMultiply, false>(src, dst, n16, o); return n16;
        case kBltAddDA: ModeDA<VMultiply, true>(src, dst, n16, o); return n16;
        case kBltOverlayDA: ModeDA<VOverlay, false>(src, dst, n16, o); return n16;
        case kBltScreenDA: ModeDA<VScreen, false>(src, dst, n16, o); return n16;
        case kBltInverseDA: InverseDA(src, dst, n16, o); return n16;
        case kBltLightenDA: ModeDA<VLighten, false>(src, dst, n16, o); return n16;
        case kBltDarkenDA: ModeDA<VDarken, false>(src, dst, n16, o); return n16;
        case kBltDifferenceDA: ModeDA<VDifference, false>(src, dst, n16, o); return n16;
        case kBltDodgeDA: ModeDA<VDodge, false>(src, dst, n16, o); return n16;
        case kBltBurnDA: ModeDA<VBurn, false>(src, dst, n16, o); return n16;
        case kBltSoftLightDA:
            if (BltWideVbmiAvailable()) return avx512::SoftLightRows(true, src, dst, count, o);
            ModeDA<VSoftLight, false>(src, dst, n16, o);
            return n16;
        case kBltHardLightDA: ModeDA<VHardLight, false>(src, dst, n16, o); return n16;
        default: return 0;
    }
}

}  // namespace

void Blt32From32(const CBltInfo<TBpp32>& info, const TBpp32* src, TBpp32* dst, int count) {
    int done = 0;
    if (BltFastAvailable()) done = Dispatch(info, src, dst, count);
    if (done < count) blt_plain::Blt32From32(info, src + done, dst + done, count - done);
}

#else

void Blt32From32(const CBltInfo<TBpp32>& info, const TBpp32* src, TBpp32* dst, int count) {
    blt_plain::Blt32From32(info, src, dst, count);
}

#endif

}  // namespace vuvo::blt_fast
