// The hue, saturation, colour and luminosity blend modes. They are not separable per channel: both colours
// go through the HCL model in doubles, so they live here rather than inline beside the integer modes.
#include "core/pixel/blend.h"

#include <algorithm>

#include "core/pixel/color_space.h"

namespace vuvo {

namespace {

enum class HslMode { kHue, kSaturation, kColor, kLuminosity };

// The mode's colour built from the two pixels' HCL components. With testHue, hue and colour answer false
// (nothing to do) when the destination has no hue.
bool HslResult(HslMode mode, TBpp32 s, TBpp32 d, bool testHue, int* r, int* g, int* b) {
    double dh, dc, dl, sh, sc, sl;
    RGB2HCL(d, &dh, &dc, &dl);
    RGB2HCL(s, &sh, &sc, &sl);
    switch (mode) {
        case HslMode::kHue:
            if (testHue && dh == -1.0) return false;
            HCL2RGB(sh, dc, dl, r, g, b);
            break;
        case HslMode::kSaturation:
            HCL2RGB(dh, sc, dl, r, g, b);
            break;
        case HslMode::kColor:
            if (testHue && dh == -1.0) return false;
            HCL2RGB(sh, sc, dl, r, g, b);
            break;
        case HslMode::kLuminosity:
            HCL2RGB(dh, dc, sl, r, g, b);
            break;
    }
    // HCL2RGB stays in 0 .. 255 for components taken from real colours; hold it there regardless, since a
    // stray value would spill into the neighbouring byte.
    *r = std::clamp(*r, 0, 255);
    *g = std::clamp(*g, 0, 255);
    *b = std::clamp(*b, 0, 255);
    return true;
}

void PixelSetHsl(HslMode mode, TBpp32* dst, const TBpp32* src, unsigned char o) {
    const int a = Div255(src->A() * o);
    if (a == 0) return;
    int r, g, b;
    if (!HslResult(mode, *src, *dst, true, &r, &g, &b)) return;
    *dst = MakeBpp32(dst->A(), BlendMix(r, dst->R(), a), BlendMix(g, dst->G(), a), BlendMix(b, dst->B(), a));
}

void PixelSetHslDA(HslMode mode, TBpp32* dst, const TBpp32* src, unsigned char o) {
    int srcAlpha255 = src->A() * o;
    int weight = Div255(srcAlpha255);
    int dstAlpha = dst->A();
    int union255 = srcAlpha255 + 255 * dstAlpha - weight * dstAlpha;
    if (union255 == 0) return;
    int r, g, b;
    HslResult(mode, *src, *dst, false, &r, &g, &b);
    r = BlendMix(r, dst->R(), weight);
    g = BlendMix(g, dst->G(), weight);
    b = BlendMix(b, dst->B(), weight);
    MergeOpDA(dstAlpha, weight, srcAlpha255, union255, r, g, b, dst, src);
}

}  // namespace

void PixelSetHslHue(TBpp32* dst, const TBpp32* src, unsigned char o) { PixelSetHsl(HslMode::kHue, dst, src, o); }
void PixelSetHslSaturation(TBpp32* dst, const TBpp32* src, unsigned char o) {
    PixelSetHsl(HslMode::kSaturation, dst, src, o);
}
void PixelSetHslColor(TBpp32* dst, const TBpp32* src, unsigned char o) { PixelSetHsl(HslMode::kColor, dst, src, o); }
void PixelSetHslLuminosity(TBpp32* dst, const TBpp32* src, unsigned char o) {
    PixelSetHsl(HslMode::kLuminosity, dst, src, o);
}

void PixelSetHslHueDA(TBpp32* dst, const TBpp32* src, unsigned char o) { PixelSetHslDA(HslMode::kHue, dst, src, o); }
void PixelSetHslSaturationDA(TBpp32* dst, const TBpp32* src, unsigned char o) {
    PixelSetHslDA(HslMode::kSaturation, dst, src, o);
}
void PixelSetHslColorDA(TBpp32* dst, const TBpp32* src, unsigned char o) {
    PixelSetHslDA(HslMode::kColor, dst, src, o);
}
void PixelSetHslLuminosityDA(TBpp32* dst, const TBpp32* src, unsigned char o) {
    PixelSetHslDA(HslMode::kLuminosity, dst, src, o);
}

}  // namespace vuvo
