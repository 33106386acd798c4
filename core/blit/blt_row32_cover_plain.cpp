// The plain (scalar) loops that paint 8-bit coverage onto 32-bit rows, and the plain 32-bit run fill.
//
// An 8-bit source byte v is the coverage of the record's colour c, with a colour of 0 (transparent black)
// read as opaque black: brush strokes, selections and 8-bit layers shown in a view all arrive here. Codes
// 0 to 5 have no meaning for coverage and change nothing.
#include <algorithm>

#include "core/pixel/blend.h"
#include "core/blit/blt_row_paths.h"
#include "core/image/palette.h"

namespace vuvo::blt_plain {

namespace {

using PixelFn = void (*)(TBpp32*, const TBpp32*, unsigned char);

// The coverage scaled by the opacity: the weight of a plain blend of c.
inline int CoverWeight(int v, int o) { return o == 255 ? v : Div255(v * o); }

// F is a template argument, so each mode gets its own loop. F receives the scaled coverage as its
// weight and must apply c's alpha itself, since nothing here reads it.
template <PixelFn F>
void EachCovered(TBpp32 c, const TBpp8* src, TBpp32* dst, int n, int o) {
    for (int i = 0; i < n; ++i) {
        const int v = src[i].c;
        // The test is on the raw coverage, so a small v that the opacity scales down to 0 still
        // reaches F.
        if (v != 0) F(dst + i, &c, static_cast<uint8_t>(CoverWeight(v, o)));
    }
}

// A transparent destination takes c with alpha v, or ((o + 1) * v) >> 8 below full opacity.
inline void CoverOntoTransparent(TBpp32* d, TBpp32 c, int v, int o) {
    // Full opacity gives the same value either way, since (256 * v) >> 8 is v. With o = 127 and v
    // = 200 the alpha is (128 * 200) >> 8 = 100.
    const int a = o < 255 ? ((o + 1) * v) >> 8 : v;
    // c's own alpha is dropped: the new alpha comes from coverage and opacity alone.
    d->c = (c.c & 0x00FFFFFFu) | (static_cast<uint32_t>(a) << 24);
}

// Transparent pixels bypass F, so every mode treats them alike. The others get the shift-scaled
// weight ((o + 1) * v) >> 8, not the CoverWeight of the plain modes; exchanging the two would
// change bytes.
template <PixelFn F>
void EachCoveredDA(TBpp32 c, const TBpp8* src, TBpp32* dst, int n, int o) {
    for (int i = 0; i < n; ++i) {
        const int v = src[i].c;
        if (v == 0) continue;
        if (dst[i].A() == 0)
            CoverOntoTransparent(dst + i, c, v, o);
        else
            F(dst + i, &c, static_cast<uint8_t>(((o + 1) * v) >> 8));
    }
}

// Chooses by destination alpha: transparent pixels take c's colour, opaque ones a cheap integer
// mix, and those in between the full composite in PixelSetDA.
void CoverNormalDA(TBpp32 c, const TBpp8* src, TBpp32* dst, int n, int o) {
    for (int i = 0; i < n; ++i) {
        const int v = src[i].c;
        if (v == 0) continue;
        TBpp32* d = dst + i;
        const int dA = d->A();
        if (dA == 0) {
            CoverOntoTransparent(d, c, v, o);
        } else if (c.A() == 255 && o == 255 && v == 255) {
            *d = c;
        } else {
            // At most (256 * 255) >> 8 = 255, so the cast to a byte below loses nothing.
            const int u = ((o + 1) * v) >> 8;
            if (dA == 255) {
                // The weights add up to 256 but u stops at 255, so the destination keeps at least
                // 1/256: cc = 255 over dc = 0 at u = 255 gives 254. The solid case above is
                // therefore needed to reach c exactly.
                auto ch = [u](int cc, int dc) { return (dc * (256 - u) + cc * u) >> 8; };
                *d = MakeBpp32(dA, ch(c.R(), d->R()), ch(c.G(), d->G()), ch(c.B(), d->B()));
            } else {
                PixelSetDA(d, &c, static_cast<uint8_t>(u));
            }
        }
    }
}

// Moves each channel towards its inverse 255 - dc, the further the darker c is in that channel:
// black inverts fully, white changes nothing. Destination alpha is kept.
void CoverInverse(TBpp32 c, const TBpp8* src, TBpp32* dst, int n, int o) {
    const int kr = (255 - c.R()) * o / 255, kg = (255 - c.G()) * o / 255, kb = (255 - c.B()) * o / 255;
    for (int i = 0; i < n; ++i) {
        const int v = src[i].c;
        if (v == 0) continue;
        TBpp32* d = dst + i;
        if (v == 255 && o == 255) {
            // The product is signed, so bright channels fall and dark ones rise. With k = 200 and
            // dc = 50, 50 + 200 * 155 / 255 = 171.
            auto ch = [](int k, int dc) { return dc + k * (255 - 2 * dc) / 255; };
            *d = MakeBpp32(d->A(), ch(kr, d->R()), ch(kg, d->G()), ch(kb, d->B()));
        } else {
            // The + 1 lets the division by 256 stand in for one by 255; g runs from 1 to 255 in
            // this branch.
            const int g = o * v / 255 + 1;
            // Evaluated left to right, with k * g / 256 truncated first, so regrouping changes
            // bytes. For k = 200, g = 128, dc = 55: 100 * 145 / 255 = 56, giving 111.
            auto ch = [g](int k, int dc) { return dc + k * g / 256 * (255 - 2 * dc) / 255; };
            *d = MakeBpp32(d->A(), ch(kr, d->R()), ch(kg, d->G()), ch(kb, d->B()));
        }
    }
}

// The erase step of 29 and 30 from coverage: the whole pixel goes to 0 when its alpha would.
inline void EraseCover(TBpp32* d, int e) {
    // Signed, so that an erase larger than the alpha shows as negative and clears the pixel
    // instead of wrapping. Alpha 100 with e = 40 leaves 60; with e = 100 the colour bits go too.
    const int a = d->A() - e;
    if (e == 255 || a <= 0)
        d->c = 0;
    else
        d->c = (d->c & 0x00FFFFFFu) | (static_cast<uint32_t>(a) << 24);
}

}  // namespace

// The AVX2 version calls this for the tail of a row, or for the whole row when it has no loop for
// the code. Each pixel must therefore depend only on its own source and destination, never on its
// position.
void Blt32From8(const CBltInfo<TBpp32>& info, const TBpp8* src, TBpp32* dst, int n) {
    const int o = info.opacity;
    const TBpp32 c = info.color.c == 0 ? TBpp32{0xFF000000u} : info.color;
    switch (info.operation) {
        case kBltPalette:
            if (info.palette == nullptr) break;
            // Here the byte is a palette index, not coverage, so 0 is drawn like any other entry.
            for (int i = 0; i < n; ++i) PixelSet(dst + i, &info.palette->colors[src[i].c], static_cast<uint8_t>(o));
            break;
        case kBltNormal:
            for (int i = 0; i < n; ++i) {
                const int v = src[i].c;
                if (v == 0) continue;
                const int t = CoverWeight(v, o);
                // Full weight takes c's colour whole, whatever c's alpha, and keeps the
                // destination's alpha.
                if (t == 255)
                    dst[i].c = (dst[i].c & 0xFF000000u) | (c.c & 0x00FFFFFFu);
                else
                    PixelSet(dst + i, &c, static_cast<uint8_t>(t));
            }
            break;
        case kBltAdd: EachCovered<PixelSetAdd>(c, src, dst, n, o); break;
        case kBltMultiply: EachCovered<PixelSetMul>(c, src, dst, n, o); break;
        case kBltOverlay: EachCovered<PixelSetOverlay>(c, src, dst, n, o); break;
        case kBltScreen: EachCovered<PixelSetScreen>(c, src, dst, n, o); break;
        case kBltInverse: CoverInverse(c, src, dst, n, o); break;
        case kBltLighten: EachCovered<PixelSetLight>(c, src, dst, n, o); break;
        case kBltDarken: EachCovered<PixelSetDark>(c, src, dst, n, o); break;
        case kBltDifference: EachCovered<PixelSetDiff>(c, src, dst, n, o); break;
        case kBltDodge: EachCovered<PixelSetDodge>(c, src, dst, n, o); break;
        case kBltBurn: EachCovered<PixelSetBurn>(c, src, dst, n, o); break;
        case kBltSoftLight: EachCovered<PixelSetSoftLight>(c, src, dst, n, o); break;
        case kBltHardLight: EachCovered<PixelSetHardLight>(c, src, dst, n, o); break;
        case kBltHue: EachCovered<PixelSetHslHue>(c, src, dst, n, o); break;
        case kBltSaturation: EachCovered<PixelSetHslSaturation>(c, src, dst, n, o); break;
        case kBltColor: EachCovered<PixelSetHslColor>(c, src, dst, n, o); break;
        case kBltLuminosity: EachCovered<PixelSetHslLuminosity>(c, src, dst, n, o); break;
        case kBltNormalDA: CoverNormalDA(c, src, dst, n, o); break;
        case kBltMultiplyDA: EachCoveredDA<PixelSetMulDA>(c, src, dst, n, o); break;
        case kBltAddDA: EachCoveredDA<PixelSetAddDA>(c, src, dst, n, o); break;
        case kBltOverlayDA: EachCoveredDA<PixelSetOverlayDA>(c, src, dst, n, o); break;
        case kBltScreenDA: EachCoveredDA<PixelSetScreenDA>(c, src, dst, n, o); break;
        case kBltInverseDA: EachCoveredDA<PixelSetInvDA>(c, src, dst, n, o); break;
        case kBltLightenDA: EachCoveredDA<PixelSetLightDA>(c, src, dst, n, o); break;
        case kBltDarkenDA: EachCoveredDA<PixelSetDarkDA>(c, src, dst, n, o); break;
        case kBltDifferenceDA: EachCoveredDA<PixelSetDiffDA>(c, src, dst, n, o); break;
        case kBltDodgeDA: EachCoveredDA<PixelSetDodgeDA>(c, src, dst, n, o); break;
        case kBltBurnDA: EachCoveredDA<PixelSetBurnDA>(c, src, dst, n, o); break;
        case kBltSoftLightDA: EachCoveredDA<PixelSetSoftLightDA>(c, src, dst, n, o); break;
        case kBltHardLightDA: EachCoveredDA<PixelSetHardLightDA>(c, src, dst, n, o); break;
        case kBltHueDA: EachCoveredDA<PixelSetHslHueDA>(c, src, dst, n, o); break;
        case kBltSaturationDA: EachCoveredDA<PixelSetHslSaturationDA>(c, src, dst, n, o); break;
        case kBltColorDA: EachCoveredDA<PixelSetHslColorDA>(c, src, dst, n, o); break;
        case kBltLuminosityDA: EachCoveredDA<PixelSetHslLuminosityDA>(c, src, dst, n, o); break;
        case kBltPaintUnset:
            for (int i = 0; i < n; ++i) {
                const int v = src[i].c;
                if (v == 255) continue;
                // Coverage is used inverted. 65025 is 255 * 255, reached only by v = 0 at full
                // opacity, and then c is copied with its alpha. Otherwise the weight is truncated:
                // o = 128, v = 55 gives 25600 / 255 = 100.
                const int w = o * (255 - v);
                if (w == 65025)
                    dst[i] = c;
                else
                    PixelSet(dst + i, &c, static_cast<uint8_t>(w / 255));
            }
            break;
        case kBltErase:
            for (int i = 0; i < n; ++i) {
                const int v = src[i].c;
                if (v != 0) EraseCover(dst + i, CoverWeight(v, o));
            }
            break;
        case kBltEraseInverse:
            for (int i = 0; i < n; ++i) {
                const int v = src[i].c;
                // More than a shortcut: with e = 0, EraseCover would still wipe the colour bits of
                // a pixel whose alpha is 0.
                if (v == 255) continue;
                int e = 255 - v;
                if (o < 255) e = Div255(o * e);
                EraseCover(dst + i, e);
            }
            break;
        case kBltTowardMiddle:
            for (int i = 0; i < n; ++i) {
                const int v = src[i].c;
                if (v == 0) continue;
                // t is at most 127, which keeps the loop below within a byte: b - t is at least 1
                // and b + t at most 254, so no borrow or carry reaches the neighbouring channel.
                const uint32_t t = static_cast<uint32_t>(Div255(Div255(v * o) * 127));
                uint32_t p = dst[i].c, out = 0;
                // All four bytes are shifted, alpha included. At t = 127, 200 becomes 73 and 50
                // becomes 177.
                for (int k = 0; k < 32; k += 8) {
                    const uint32_t b = (p >> k) & 0xFFu;
                    out |= (b >= 128 ? b - t : b + t) << k;
                }
                dst[i].c = out;
            }
            break;
        default: break;
    }
}

void Fill32(const CFillInfo<TBpp32>& info, TBpp32* row, int n) {
    const TBpp32 c = info.color;
    const uint8_t o = info.opacity;
    switch (info.operation) {
        // Opacity is ignored here; the colour is stored as it is, alpha included.
        case 0: std::fill(row, row + n, c); break;
        case 1:
            for (int i = 0; i < n; ++i) PixelSet(row + i, &c, o);
            break;
        case 2:
            // The AVX2 Fill declines this case and leaves the whole row to this fill.
            if (c.A() == 255 && o == 255) {
                std::fill(row, row + n, c);
                break;
            }
            // A transparent pixel has no colour to blend with, so it takes c's colour with the
            // scaled alpha: cA = 200 at o = 128 gives 25600 / 255 = 100. The colour is written
            // even when that alpha comes out as 0.
            for (int i = 0; i < n; ++i) {
                TBpp32* d = row + i;
                const int dA = d->A();
                if (dA == 255)
                    PixelSet(d, &c, o);
                else if (dA != 0)
                    PixelSetDA(d, &c, o);
                else
                    d->c = o == 255 ? c.c : (c.c & 0x00FFFFFFu) | (static_cast<uint32_t>(c.A() * o / 255) << 24);
            }
            break;
        default: break;
    }
}

}  // namespace vuvo::blt_plain
