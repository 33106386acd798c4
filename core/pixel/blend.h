// Blend functions: how one pixel is laid onto another. Every blit operation, per-pixel setter and
// compositing step of the engine ends in one of these.
//
// Pixels are TBpp32 with straight (not premultiplied) alpha. Three families:
//  - plain modes (PixelSet, PixelSetMul, ...): the destination keeps its alpha; the source weight is
//    a = D(sA * o), and a = 0 changes nothing;
//  - DA modes (suffix DA): the destination may be transparent; the result alpha is the union of the source
//    weight and the destination alpha (as + ad - as * ad), and where the destination is thin the plain
//    composite of the source shows through more than the mode's result;
//  - 8-bit normal, add and subtract, and the 2x2 averages of the mipmaps.
// D is Div255, the shift form of the division by 255 (core/blend_channel.h).
//
// Every PixelSet... function has the form (TBpp32* dst, const TBpp32* src, unsigned char opacity) and
// changes dst in place, so a row loop may take one as a template argument. The pure forms BlendPixel and
// BlendPixelDA return the new pixel instead; BlendPixel has no branch and is the one to vectorise.
#pragma once

#include <cstdint>

#include "core/pixel/blend_channel.h"
#include "core/pixel/pixel.h"

namespace vuvo {

// ---- Pure forms ---------------------------------------------------------------------------------------

// d with blue, green and red replaced by the mode's result laid on with weight a (0 .. 255); alpha kept.
template <class Mode>
constexpr TBpp32 BlendPixel(TBpp32 d, TBpp32 s, int a) {
    uint32_t b = static_cast<uint32_t>(Mode::Weighted(s.B(), d.B(), a));
    uint32_t g = static_cast<uint32_t>(Mode::Weighted(s.G(), d.G(), a));
    uint32_t r = static_cast<uint32_t>(Mode::Weighted(s.R(), d.R(), a));
    return TBpp32{(d.c & 0xFF000000u) | (r << 16) | (g << 8) | b};
}

// The last step of the DA modes. dstAlpha is the destination alpha, weight the source weight a,
// srcAlpha255 the source weight sA * o and union255 the union alpha U, both on the 0 .. 65025 scale (U > 0);
// red, green and blue hold the mode's weighted results. Over an opaque destination they are used as they
// are; over a transparent one the plain composite of the source replaces them; in between the two are mixed
// by e, the share of the result that lies over existing colour. Writes the pixel to dst and leaves the
// final alpha in union255 and the final channels in red, green and blue.
inline void MergeOpDA(int& dstAlpha, int& weight, int& srcAlpha255, int& union255, int& red, int& green,
                      int& blue, TBpp32* dst, const TBpp32* src) {
    int e = (union255 + 510) >> 8;
    if (dstAlpha != 255) e = Div255(e * dstAlpha);
    if (e <= 254) {
        const int w = (255 - weight) * dstAlpha;
        const int u = union255;
        const int a255 = srcAlpha255;
        auto mix = [&](int s, int d, int r) {
            int composite = (s * a255 + d * w) / u;
            return Div255(composite * (255 - e) + e * r);
        };
        red = mix(src->R(), dst->R(), red);
        green = mix(src->G(), dst->G(), green);
        blue = mix(src->B(), dst->B(), blue);
    }
    union255 = Div255(union255);
    dst->c = (static_cast<uint32_t>(union255) << 24) | (static_cast<uint32_t>(red) << 16) |
             (static_cast<uint32_t>(green) << 8) | static_cast<uint32_t>(blue);
}

// A mode laid with opacity o onto a possibly transparent destination. Both transparent: d unchanged.
template <class Mode>
inline TBpp32 BlendPixelDA(TBpp32 d, TBpp32 s, int o) {
    int srcAlpha255 = s.A() * o;
    int weight = Div255(srcAlpha255);
    int dstAlpha = d.A();
    int union255 = srcAlpha255 + 255 * dstAlpha - weight * dstAlpha;
    if (union255 == 0) return d;
    int red = Mode::Weighted(s.R(), d.R(), weight);
    int green = Mode::Weighted(s.G(), d.G(), weight);
    int blue = Mode::Weighted(s.B(), d.B(), weight);
    MergeOpDA(dstAlpha, weight, srcAlpha255, union255, red, green, blue, &d, &s);
    return d;
}

// Straight-alpha "over" with opacity o: a transparent destination takes the source colour with alpha
// D(sA * o), an opaque one gets the normal blend and stays opaque.
inline TBpp32 BlendPixelNormalDA(TBpp32 d, TBpp32 s, int o) {
    const int srcAlpha255 = s.A() * o;
    const int a = Div255(srcAlpha255);
    const int b = d.A();
    const int u = srcAlpha255 + 255 * b - a * b;
    if (u == 0) return d;
    const int w = (255 - a) * b;
    // Equal channels are kept: (d * w + d * A) / U is d, since U = w + A.
    auto over = [&](int sc, int dc) { return sc == dc ? dc : (dc * w + sc * srcAlpha255) / u; };
    return MakeBpp32(Div255(u), over(s.R(), d.R()), over(s.G(), d.G()), over(s.B(), d.B()));
}

// ---- Plain 32-bit modes -------------------------------------------------------------------------------

template <class Mode>
inline void PixelSetMode(TBpp32* dst, const TBpp32* src, unsigned char o) {
    int a = Div255(src->A() * o);
    if (a == 0) return;
    *dst = BlendPixel<Mode>(*dst, *src, a);
}

// Normal blend keeping the destination alpha; an opaque source at full opacity copies blue, green, red.
inline void PixelSet(TBpp32* dst, const TBpp32* src, unsigned char o) {
    int a = Div255(src->A() * o);
    if (a == 0) return;
    if (a == 255) {
        dst->c = (dst->c & 0xFF000000u) | (src->c & 0x00FFFFFFu);
        return;
    }
    *dst = BlendPixel<BlendNormal>(*dst, *src, a);
}

inline void PixelSetAdd(TBpp32* dst, const TBpp32* src, unsigned char o) { PixelSetMode<BlendAdd>(dst, src, o); }
inline void PixelSetSub(TBpp32* dst, const TBpp32* src, unsigned char o) { PixelSetMode<BlendSub>(dst, src, o); }
// A white source multiplies by one: nothing to do whatever its alpha.
inline void PixelSetMul(TBpp32* dst, const TBpp32* src, unsigned char o) {
    if ((src->c & 0x00FFFFFFu) == 0x00FFFFFFu) return;
    PixelSetMode<BlendMultiply>(dst, src, o);
}
inline void PixelSetOverlay(TBpp32* dst, const TBpp32* src, unsigned char o) {
    PixelSetMode<BlendOverlay>(dst, src, o);
}
inline void PixelSetScreen(TBpp32* dst, const TBpp32* src, unsigned char o) {
    PixelSetMode<BlendScreen>(dst, src, o);
}
inline void PixelSetLight(TBpp32* dst, const TBpp32* src, unsigned char o) {
    PixelSetMode<BlendLighten>(dst, src, o);
}
inline void PixelSetDark(TBpp32* dst, const TBpp32* src, unsigned char o) { PixelSetMode<BlendDarken>(dst, src, o); }
inline void PixelSetDiff(TBpp32* dst, const TBpp32* src, unsigned char o) {
    PixelSetMode<BlendDifference>(dst, src, o);
}
inline void PixelSetDodge(TBpp32* dst, const TBpp32* src, unsigned char o) { PixelSetMode<BlendDodge>(dst, src, o); }
inline void PixelSetBurn(TBpp32* dst, const TBpp32* src, unsigned char o) { PixelSetMode<BlendBurn>(dst, src, o); }
inline void PixelSetSoftLight(TBpp32* dst, const TBpp32* src, unsigned char o) {
    PixelSetMode<BlendSoftLight>(dst, src, o);
}
inline void PixelSetHardLight(TBpp32* dst, const TBpp32* src, unsigned char o) {
    PixelSetMode<BlendHardLight>(dst, src, o);
}

// The HSL modes exchange hue, chroma or luma between the two colours in the HCL model (core/color_space.h).
// Hue and colour leave a destination without hue (grey, black, white) unchanged.
void PixelSetHslHue(TBpp32* dst, const TBpp32* src, unsigned char o);
void PixelSetHslSaturation(TBpp32* dst, const TBpp32* src, unsigned char o);
void PixelSetHslColor(TBpp32* dst, const TBpp32* src, unsigned char o);
void PixelSetHslLuminosity(TBpp32* dst, const TBpp32* src, unsigned char o);

// ---- DA modes -----------------------------------------------------------------------------------------

inline void PixelSetDA(TBpp32* dst, const TBpp32* src, unsigned char o) { *dst = BlendPixelNormalDA(*dst, *src, o); }

template <class Mode>
inline void PixelSetModeDA(TBpp32* dst, const TBpp32* src, unsigned char o) {
    *dst = BlendPixelDA<Mode>(*dst, *src, o);
}

inline void PixelSetAddDA(TBpp32* dst, const TBpp32* src, unsigned char o) { PixelSetModeDA<BlendAdd>(dst, src, o); }
inline void PixelSetMulDA(TBpp32* dst, const TBpp32* src, unsigned char o) {
    PixelSetModeDA<BlendMultiply>(dst, src, o);
}
inline void PixelSetOverlayDA(TBpp32* dst, const TBpp32* src, unsigned char o) {
    PixelSetModeDA<BlendOverlay>(dst, src, o);
}
inline void PixelSetScreenDA(TBpp32* dst, const TBpp32* src, unsigned char o) {
    PixelSetModeDA<BlendScreen>(dst, src, o);
}
inline void PixelSetLightDA(TBpp32* dst, const TBpp32* src, unsigned char o) {
    PixelSetModeDA<BlendLighten>(dst, src, o);
}
inline void PixelSetDarkDA(TBpp32* dst, const TBpp32* src, unsigned char o) {
    PixelSetModeDA<BlendDarken>(dst, src, o);
}
inline void PixelSetDiffDA(TBpp32* dst, const TBpp32* src, unsigned char o) {
    PixelSetModeDA<BlendDifference>(dst, src, o);
}
inline void PixelSetDodgeDA(TBpp32* dst, const TBpp32* src, unsigned char o) {
    PixelSetModeDA<BlendDodge>(dst, src, o);
}
inline void PixelSetBurnDA(TBpp32* dst, const TBpp32* src, unsigned char o) {
    PixelSetModeDA<BlendBurn>(dst, src, o);
}
inline void PixelSetSoftLightDA(TBpp32* dst, const TBpp32* src, unsigned char o) {
    PixelSetModeDA<BlendSoftLight>(dst, src, o);
}
inline void PixelSetHardLightDA(TBpp32* dst, const TBpp32* src, unsigned char o) {
    PixelSetModeDA<BlendHardLight>(dst, src, o);
}
// The DA forms of hue and colour change a destination without hue too.
void PixelSetHslHueDA(TBpp32* dst, const TBpp32* src, unsigned char o);
void PixelSetHslSaturationDA(TBpp32* dst, const TBpp32* src, unsigned char o);
void PixelSetHslColorDA(TBpp32* dst, const TBpp32* src, unsigned char o);
void PixelSetHslLuminosityDA(TBpp32* dst, const TBpp32* src, unsigned char o);

// Inverse onto a possibly transparent destination: the darker the source, the more the destination colour
// is inverted (black turns d into 255 - d, white leaves it). Divisions truncate; (255 - 2d) may be negative.
inline void PixelSetInvDA(TBpp32* dst, const TBpp32* src, unsigned char o) {
    const int srcAlpha255 = src->A() * o;
    const int a = srcAlpha255 / 255;
    const int dA = dst->A();
    const int u = 255 * dA + srcAlpha255 - a * dA;
    if (u == 0) return;
    const int w = (65025 - srcAlpha255) / 255 * dA;
    const int m = dA * (u / 255) / 255;  // how much of the inverted colour shows
    auto channel = [&](int s, int d) {
        int k = (255 - s) * a / 255;
        int inverted = d + k * (255 - 2 * d) / 255;
        int composite = (d * w + s * srcAlpha255) / u;
        return (composite * (255 - m) + inverted * m) / 255;
    };
    *dst = MakeBpp32(u / 255, channel(src->R(), dst->R()), channel(src->G(), dst->G()),
                     channel(src->B(), dst->B()));
}

// ---- 8-bit --------------------------------------------------------------------------------------------

inline void PixelSet(TBpp8* dst, const TBpp8* src, unsigned char o) {
    if (o == 0) return;
    dst->c = o == 255 ? src->c : static_cast<uint8_t>(BlendMix(src->c, dst->c, o));
}
inline void PixelSetAdd(TBpp8* dst, const TBpp8* src, unsigned char o) {
    dst->c = static_cast<uint8_t>(BlendAdd::Weighted(src->c, dst->c, o));
}
inline void PixelSetSub(TBpp8* dst, const TBpp8* src, unsigned char o) {
    dst->c = static_cast<uint8_t>(BlendSub::Weighted(src->c, dst->c, o));
}

// ---- 2x2 averages -------------------------------------------------------------------------------------

// The average of p[0], p[1], p[stride], p[stride + 1] (stride in pixels). Colours are weighted by their
// alphas, so transparent pixels lend no colour; four transparent pixels give 0.
inline TBpp32 PixelGetAverage2x2(const TBpp32* p, int stride) {
    const TBpp32 q[4] = {p[0], p[1], p[stride], p[stride + 1]};
    const int f = q[0].A() + q[1].A() + q[2].A() + q[3].A();
    if (f == 0) return TBpp32{0};
    int r = 0, g = 0, b = 0;
    if (f == 1020) {
        for (const TBpp32& c : q) r += c.R(), g += c.G(), b += c.B();
        return MakeBpp32(255, r >> 2, g >> 2, b >> 2);
    }
    for (const TBpp32& c : q) r += c.R() * c.A(), g += c.G() * c.A(), b += c.B() * c.A();
    return MakeBpp32(f >> 2, r / f, g / f, b / f);
}

inline TBpp8 PixelGetAverage2x2(const TBpp8* p, int stride) {
    return TBpp8{static_cast<uint8_t>((p[0].c + p[1].c + p[stride].c + p[stride + 1].c) >> 2)};
}

}  // namespace vuvo
