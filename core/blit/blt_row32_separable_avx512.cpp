// no unity: the AVX-512 kit turns a warning off for the rest of its file.
// The per-channel modes (multiply, add, overlay, screen, lighten, darken, difference, dodge, burn, hard
// light), plain and DA, in AVX-512 F/BW/VL/DQ: the loops Separable and ModeDA of
// core/blit/blt_row32_avx2.cpp thirty-two pixels a step with the kit of core/blit/blt_row_avx512_kit.h,
// and the last pixels of a row as one more step under a mask. Every step is lane-local and the same
// integer or float operation as the AVX2 one, so the same bytes.
#include "core/blit/blt_row_avx512_kit.h"

#ifdef PIMOLA_BLT_AVX2

namespace vuvo::avx512 {

namespace {

// A mode's result for source s over d, weighted by a: Mix(Channel(s, d), d, a), or for add
// min(255, d + D(s a)). Alpha d's.
template <class Mode, bool kAdd>
PIMOLA_AVX512_INLINE Px32 SeparableResult(const Consts& k, const Px32& s, const Px32& d, __m512i a) {
    if (kAdd)
        return {_mm512_min_epu16(Add(d.b, Div255(k, Mul(s.b, a))), k.k255),
                _mm512_min_epu16(Add(d.g, Div255(k, Mul(s.g, a))), k.k255),
                _mm512_min_epu16(Add(d.r, Div255(k, Mul(s.r, a))), k.k255), d.a};
    return {Mix(k, Mode::Channel(k, s.b, d.b), d.b, a), Mix(k, Mode::Channel(k, s.g, d.g), d.g, a),
            Mix(k, Mode::Channel(k, s.r, d.r), d.r, a), d.a};
}

// The mode's result taken whole (a full source weight): only for the costly modes, where skipping the
// mix pays for the test.
template <class Mode>
PIMOLA_AVX512_INLINE Px32 SeparableWhole(const Consts& k, const Px32& s, const Px32& d) {
    return {Mode::Channel(k, s.b, d.b), Mode::Channel(k, s.g, d.g), Mode::Channel(k, s.r, d.r), d.a};
}

// Destination alpha kept; the mode's result mixed in by a = D(sA o), which at opacity 255 is sA.
template <class Mode, bool kAdd, bool kFull>
PIMOLA_AVX512 void SeparablePlain(const TBpp32* src, TBpp32* dst, int n, int o) {
    const Consts k = MakeConsts();
    const __m512i o16 = W16(o);
    for (int i = 0; i < n; i += 32) {
        const Block sb = LoadBlock(src + i, n - i);
        if (AllTransparent(k, sb.v0, sb.v1)) continue;
        const Block db = LoadLike(sb, dst + i);
        const Px32 s = Split(k, sb.v0, sb.v1), d = Split(k, db.v0, db.v1);
        if (!kAdd && Mode::kCostly && kFull && AllOpaque(k, sb.v0, sb.v1)) {
            StoreOverAlpha(k, dst + i, db, SeparableWhole<Mode>(k, s, d));
            continue;
        }
        const __m512i a = kFull ? s.a : Div255(k, Mul(s.a, o16));
        StoreOverAlpha(k, dst + i, db, SeparableResult<Mode, kAdd>(k, s, d, a));
    }
}

// Onto a possibly transparent destination: the mode's weighted result merged with the plain composite.
template <class Mode, bool kAdd>
PIMOLA_AVX512 void SeparableDA(const TBpp32* src, TBpp32* dst, int n, int o) {
    const Consts k = MakeConsts();
    const __m512i o16 = W16(o);
    for (int i = 0; i < n; i += 32) {
        const Block sb = LoadBlock(src + i, n - i);
        if (AllTransparent(k, sb.v0, sb.v1)) continue;
        const Block db = LoadLike(sb, dst + i);
        if (OntoClearBlock(k, sb, db, dst + i, o)) continue;
        const Px32 s = Split(k, sb.v0, sb.v1), d = Split(k, db.v0, db.v1);
        const Union u = MakeUnion(k, Mul(s.a, o16), d.a);
        const Px32 r = !kAdd && Mode::kCostly && o == 255 && AllOpaque(k, sb.v0, sb.v1)
                           ? SeparableWhole<Mode>(k, s, d)
                           : SeparableResult<Mode, kAdd>(k, s, d, u.a);
        StoreDA(k, dst + i, sb, db, s, d, u, r);
    }
}

template <class Mode, bool kAdd>
PIMOLA_AVX512 int SeparableBoth(bool da, const TBpp32* src, TBpp32* dst, int n, int o) {
    if (da)
        SeparableDA<Mode, kAdd>(src, dst, n, o);
    else if (o == 255)
        SeparablePlain<Mode, kAdd, true>(src, dst, n, o);
    else
        SeparablePlain<Mode, kAdd, false>(src, dst, n, o);
    return n;
}

}  // namespace

PIMOLA_AVX512 int SeparableRows(TBltType op, const TBpp32* src, TBpp32* dst, int n, int o) {
    const bool da = op >= kBltNormalDA;
    switch (op) {
        case kBltAdd:
        case kBltAddDA: return SeparableBoth<WMultiply, true>(da, src, dst, n, o);
        case kBltMultiply:
        case kBltMultiplyDA: return SeparableBoth<WMultiply, false>(da, src, dst, n, o);
        case kBltOverlay:
        case kBltOverlayDA: return SeparableBoth<WOverlay, false>(da, src, dst, n, o);
        case kBltScreen:
        case kBltScreenDA: return SeparableBoth<WScreen, false>(da, src, dst, n, o);
        case kBltLighten:
        case kBltLightenDA: return SeparableBoth<WLighten, false>(da, src, dst, n, o);
        case kBltDarken:
        case kBltDarkenDA: return SeparableBoth<WDarken, false>(da, src, dst, n, o);
        case kBltDifference:
        case kBltDifferenceDA: return SeparableBoth<WDifference, false>(da, src, dst, n, o);
        case kBltDodge:
        case kBltDodgeDA: return SeparableBoth<WDodge, false>(da, src, dst, n, o);
        case kBltBurn:
        case kBltBurnDA: return SeparableBoth<WBurn, false>(da, src, dst, n, o);
        case kBltHardLight:
        case kBltHardLightDA: return SeparableBoth<WHardLight, false>(da, src, dst, n, o);
        default: return 0;
    }
}

}  // namespace vuvo::avx512

#endif
