/*
 * Keeps the colour a watercolour stroke carries, in fractions so that small changes add up between
 * stamps. An Initialize call sets the start and the refill colour, each Mix call pulls towards the
 * canvas and then the brush, and the Color calls round down to bytes. The 32-bit and 8-bit forms
 * share the same fields, so a stroke must stay with one of them.
 */
#include "engine/brush_info/water_color.h"

namespace vuvo {

namespace {

// The negated test also sends a NaN to 0 before it can reach the cast.
uint8_t Channel(double v) {
    // Truncated toward zero; the mix stays inside 0..255 for inputs in range, clamped for safety.
    if (!(v > 0.0)) return 0;
    if (v >= 255.0) return 255;
    return static_cast<uint8_t>(v);
}

}  // namespace

void CWaterColor::Initialize32(TBpp32 canvas, TBpp32 brush, double strength) {
    refill = brush;
    // A transparent canvas gives t = 0, the pure brush colour. Opaque canvas red 100, brush red
    // 200 and strength 0.5 start at 150.
    const double t = (canvas.A() / 255.0) * strength;
    red = brush.R() + (canvas.R() - brush.R()) * t;
    green = brush.G() + (canvas.G() - brush.G()) * t;
    blue = brush.B() + (canvas.B() - brush.B()) * t;
}

void CWaterColor::Mix32(TBpp32 c1, TBpp32 c2, TBpp32 c3, TBpp32 c4, double pickup, double refillRate) {
    const TBpp32 c[4] = {c1, c2, c3, c4};
    double a = 0.0, r = 0.0, g = 0.0, b = 0.0;
    for (const TBpp32& s : c) {
        a += s.A();
        r += static_cast<double>(s.R()) * s.A();
        g += static_cast<double>(s.G()) * s.A();
        b += static_cast<double>(s.B()) * s.A();
    }
    double mr = 0.0, mg = 0.0, mb = 0.0;
    // With no coverage the mean stays black, but k is then 0 as well, so none of it is mixed in.
    if (a != 0.0) {
        mr = r / a;
        mg = g / a;
        mb = b / a;
    }
    // Mean coverage of the samples, 0..1: two opaque and two clear ones give 0.5 and halve the
    // pickup.
    const double k = (a / 4.0) / 255.0;
    red += (mr - red) * pickup * k;
    green += (mg - green) * pickup * k;
    blue += (mb - blue) * pickup * k;
    // Refilling comes after the pickup, so a refillRate of 1 ends exactly on the brush colour.
    red += (refill.R() - red) * refillRate;
    green += (refill.G() - green) * refillRate;
    blue += (refill.B() - blue) * refillRate;
}

TBpp32 CWaterColor::Color32() const { return MakeBpp32(255, Channel(red), Channel(green), Channel(blue)); }

void CWaterColor::Initialize8(TBpp32 canvas, TBpp32 brush, double strength) {
    const int d = 255 - ARGB2Y(brush);
    refill = MakeBpp32(0, d, 0, 0);
    red = d + (canvas.R() - d) * strength;
}

void CWaterColor::Mix8(TBpp32 c1, TBpp32 c2, TBpp32 c3, TBpp32 c4, double pickup, double refillRate) {
    // No alpha weighting here, since an empty spot is simply density 0.
    const double mean = (c1.R() + c2.R() + c3.R() + c4.R()) * 0.25;
    red += (mean - red) * pickup;
    red += (refill.R() - red) * refillRate;
}

TBpp8 CWaterColor::Color8() const { return TBpp8{Channel(red)}; }

}  // namespace vuvo
