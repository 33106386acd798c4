// The plain (scalar) loops of 32-bit rows onto 32-bit rows: the reference for the vectorised loops and the
// path taken under PIMOLA_SCALAR=1. One loop per operation; each pixel goes through the blend functions of
// core/blend.h.
//
// Straight alpha throughout. The plain modes (6 .. 22) keep the destination alpha; the DA modes (37 .. 53)
// composite onto a possibly transparent destination; 29 and 30 touch only the alpha.
#include <algorithm>

#include "core/pixel/blend.h"
#include "core/blit/blt_row_paths.h"

namespace vuvo::blt_plain {

namespace {

using PixelFn = void (*)(TBpp32*, const TBpp32*, unsigned char);

// Every source pixel with a non-zero alpha laid on by one blend function.
template <PixelFn F>
void EachVisible(const TBpp32* src, TBpp32* dst, int n, uint8_t o) {
    for (int i = 0; i < n; ++i)
        if (src[i].A() != 0) F(dst + i, src + i, o);
}

// Inverse, plain form: the darker the source, the more each channel turns to 255 - d. The divisions by 255
// truncate toward zero; (255 - 2d) is negative for light destinations.
void Inverse(const TBpp32* src, TBpp32* dst, int n, uint8_t o) {
    for (int i = 0; i < n; ++i) {
        const TBpp32 s = src[i];
        const int sA = s.A();
        if (sA == 0) continue;
        TBpp32& d = dst[i];
        if (sA == 255 && o == 255) {
            auto ch = [](int sc, int dc) { return dc + (255 - sc) * (255 - 2 * dc) / 255; };
            d = MakeBpp32(d.A(), ch(s.R(), d.R()), ch(s.G(), d.G()), ch(s.B(), d.B()));
        } else {
            const int v = (sA + 1) * o / 256 + 1;
            auto ch = [v](int sc, int dc) { return dc + (255 - sc) * v / 256 * (255 - 2 * dc) / 255; };
            d = MakeBpp32(d.A(), ch(s.R(), d.R()), ch(s.G(), d.G()), ch(s.B(), d.B()));
        }
    }
}

// The source straight onto a transparent destination pixel: the source colour with alpha D(o * sA).
inline void OntoTransparent(TBpp32* d, TBpp32 s, uint8_t o) {
    d->c = o == 255 ? s.c : (s.c & 0x00FFFFFFu) | (static_cast<uint32_t>(Div255(o * s.A())) << 24);
}

void NormalDA(const TBpp32* src, TBpp32* dst, int n, uint8_t o) {
    for (int i = 0; i < n; ++i) {
        const TBpp32 s = src[i];
        const int sA = s.A();
        if (sA == 0) continue;
        TBpp32* d = dst + i;
        const int dA = d->A();
        if (dA == 0) {
            OntoTransparent(d, s, o);
        } else if (sA == 255 && o == 255) {
            *d = s;
        } else if (dA == 255) {
            const int t = Div255(o * sA);
            *d = MakeBpp32(255, BlendMix(s.R(), d->R(), t), BlendMix(s.G(), d->G(), t), BlendMix(s.B(), d->B(), t));
        } else {
            PixelSetDA(d, &s, o);
        }
    }
}

// A DA mode: over a transparent destination pixel the source is placed as by NormalDA.
template <PixelFn F>
void ModeDA(const TBpp32* src, TBpp32* dst, int n, uint8_t o) {
    for (int i = 0; i < n; ++i) {
        if (src[i].A() == 0) continue;
        if (dst[i].A() == 0)
            OntoTransparent(dst + i, src[i], o);
        else
            F(dst + i, src + i, o);
    }
}

// Erase: lowers the destination alpha by e; e = 255 clears it. Colour bytes are kept.
inline void PlainLowerAlpha(TBpp32* d, int e) {
    const int a = e == 255 ? 0 : std::max(0, d->A() - e);
    d->c = (d->c & 0x00FFFFFFu) | (static_cast<uint32_t>(a) << 24);
}

}  // namespace

void Blt32From32(const CBltInfo<TBpp32>& info, const TBpp32* src, TBpp32* dst, int n) {
    const uint8_t o = info.opacity;
    switch (info.operation) {
        case kBltCopy: NMemCpy(dst, src, static_cast<uint64_t>(n) * 4); break;
        case kBltAnd:
            for (int i = 0; i < n; ++i) dst[i].c &= src[i].c;
            break;
        case kBltOr:
            for (int i = 0; i < n; ++i) dst[i].c |= src[i].c;
            break;
        case kBltNormal: EachVisible<PixelSet>(src, dst, n, o); break;
        case kBltAdd:
            for (int i = 0; i < n; ++i)
                if (src[i].c != 0) PixelSetAdd(dst + i, src + i, o);
            break;
        case kBltMultiply: EachVisible<PixelSetMul>(src, dst, n, o); break;
        case kBltOverlay: EachVisible<PixelSetOverlay>(src, dst, n, o); break;
        case kBltScreen: EachVisible<PixelSetScreen>(src, dst, n, o); break;
        case kBltInverse: Inverse(src, dst, n, o); break;
        case kBltLighten: EachVisible<PixelSetLight>(src, dst, n, o); break;
        case kBltDarken: EachVisible<PixelSetDark>(src, dst, n, o); break;
        case kBltDifference: EachVisible<PixelSetDiff>(src, dst, n, o); break;
        case kBltDodge: EachVisible<PixelSetDodge>(src, dst, n, o); break;
        case kBltBurn: EachVisible<PixelSetBurn>(src, dst, n, o); break;
        case kBltSoftLight: EachVisible<PixelSetSoftLight>(src, dst, n, o); break;
        case kBltHardLight: EachVisible<PixelSetHardLight>(src, dst, n, o); break;
        case kBltHue: EachVisible<PixelSetHslHue>(src, dst, n, o); break;
        case kBltSaturation: EachVisible<PixelSetHslSaturation>(src, dst, n, o); break;
        case kBltColor: EachVisible<PixelSetHslColor>(src, dst, n, o); break;
        case kBltLuminosity: EachVisible<PixelSetHslLuminosity>(src, dst, n, o); break;
        case kBltColorKey:
            for (int i = 0; i < n; ++i)
                if (src[i] != info.colorKey) PixelSet(dst + i, src + i, o);
            break;
        case kBltNormalDA: NormalDA(src, dst, n, o); break;
        case kBltMultiplyDA: ModeDA<PixelSetMulDA>(src, dst, n, o); break;
        case kBltAddDA: ModeDA<PixelSetAddDA>(src, dst, n, o); break;
        case kBltOverlayDA: ModeDA<PixelSetOverlayDA>(src, dst, n, o); break;
        case kBltScreenDA: ModeDA<PixelSetScreenDA>(src, dst, n, o); break;
        case kBltInverseDA: EachVisible<PixelSetInvDA>(src, dst, n, o); break;
        case kBltLightenDA: ModeDA<PixelSetLightDA>(src, dst, n, o); break;
        case kBltDarkenDA: ModeDA<PixelSetDarkDA>(src, dst, n, o); break;
        case kBltDifferenceDA: ModeDA<PixelSetDiffDA>(src, dst, n, o); break;
        case kBltDodgeDA: ModeDA<PixelSetDodgeDA>(src, dst, n, o); break;
        case kBltBurnDA: ModeDA<PixelSetBurnDA>(src, dst, n, o); break;
        case kBltSoftLightDA: ModeDA<PixelSetSoftLightDA>(src, dst, n, o); break;
        case kBltHardLightDA: ModeDA<PixelSetHardLightDA>(src, dst, n, o); break;
        case kBltHueDA: ModeDA<PixelSetHslHueDA>(src, dst, n, o); break;
        case kBltSaturationDA: ModeDA<PixelSetHslSaturationDA>(src, dst, n, o); break;
        case kBltColorDA: ModeDA<PixelSetHslColorDA>(src, dst, n, o); break;
        case kBltLuminosityDA: ModeDA<PixelSetHslLuminosityDA>(src, dst, n, o); break;
        case kBltErase:
            for (int i = 0; i < n; ++i) {
                const int sA = src[i].A();
                if (sA != 0) PlainLowerAlpha(dst + i, o == 255 ? sA : Div255(o * sA));
            }
            break;
        case kBltEraseInverse:
            for (int i = 0; i < n; ++i) {
                const int sA = src[i].A();
                if (sA == 255) continue;
                int e = 255 - sA;
                if (o < 255) e = Div255(o * e);
                PlainLowerAlpha(dst + i, e);
            }
            break;
        case kBltPaintAlpha:
            for (int i = 0; i < n; ++i) {
                const int sA = src[i].A();
                if (sA != 0) PixelSetDA(dst + i, &info.color, static_cast<uint8_t>(sA));
            }
            break;
        default: break;
    }
}

}  // namespace vuvo::blt_plain
