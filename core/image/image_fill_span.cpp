// Spans and discs of the plain containers: horizontal spans through the row fill functions, vertical
// spans through the blend functions, and the filled circle built from horizontal spans. FillAA cuts
// fractional spans to the row itself, counting a cut end as fully covered.
#include <algorithm>
#include <cmath>

#include "core/pixel/blend.h"
#include "core/blit/blt_row.h"
#include "core/image/image32.h"
#include "core/image/image8.h"

namespace vuvo {

namespace {

template <class P>
CFillInfo<P> SpanFillRecord(int32_t operation, unsigned char opacity, P color) {
    CFillInfo<P> info;
    info.operation = operation;
    info.opacity = opacity;
    info.color = color;
    return info;
}

// The inclusive run min .. max of a row clipped to 0 .. width - 1; false when it misses the row.
bool ClipRun(int a, int b, int width, int& first, int& count) {
    int lo = std::min(a, b), hi = std::max(a, b);
    if (hi < 0 || lo >= width) return false;
    lo = std::max(lo, 0);
    hi = std::min(hi, width - 1);
    first = lo;
    count = hi - lo + 1;
    return true;
}

template <class P, class Row>
void FillSpanAA(Row* row, int width, double x1, double x2, P color, unsigned char a) {
    const CFillInfo<P> info = SpanFillRecord<P>(0, a, color);
    FillAA(&info, row, width, x1, x2);
}

// The fractional part with the sign of its argument.
double Frac(double v) { return v - std::trunc(v); }

}  // namespace

// ---- Horizontal spans ---------------------------------------------------------------------------------

bool CImage32::DrawXLine(int x1, int x2, int y, TBpp32 c, unsigned char a) {
    int first = 0, count = 0;
    if (!Inside(0, y) || !ClipRun(x1, x2, width, first, count)) return false;
    const CFillInfo<TBpp32> info = SpanFillRecord<TBpp32>(2, a, c);
    vuvo::Fill(&info, PixelAddress(0, y), first, count);
    return true;
}

bool CImage8::DrawXLine(int x1, int x2, int y, TBpp8 v, unsigned char a) {
    int first = 0, count = 0;
    if (!Inside(0, y) || !ClipRun(x1, x2, width, first, count)) return false;
    const CFillInfo<TBpp8> info = SpanFillRecord<TBpp8>(1, a, v);
    vuvo::Fill(&info, PixelAddressNC(0, y), first, count);
    return true;
}

bool CImage32::DrawXLineAA(double x1, double x2, int y, TBpp32 c, unsigned char a) {
    if (!Inside(0, y)) return false;
    FillSpanAA(PixelAddress(0, y), width, x1, x2, c, a);
    return true;
}

bool CImage8::DrawXLineAA(double x1, double x2, int y, TBpp8 v, unsigned char a) {
    if (!Inside(0, y)) return false;
    FillSpanAA(PixelAddressNC(0, y), width, x1, x2, v, a);
    return true;
}

// ---- Vertical spans -----------------------------------------------------------------------------------

bool CImage32::DrawYLine(int x, int y1, int y2, TBpp32 c, unsigned char a) {
    int first = 0, count = 0;
    if (!Inside(x, 0) || !ClipRun(y1, y2, height, first, count)) return false;
    for (int y = first; y < first + count; ++y) {
        TBpp32* p = PixelAddress(x, y);
        if (p->A() == 255)
            vuvo::PixelSet(p, &c, a);
        else
            vuvo::PixelSetDA(p, &c, a);
    }
    return true;
}

// The end rows are weighted by the share of the row the span covers, in 1/255 steps. An end outside the
// image counts as reaching the image's edge, so a span that starts above the image covers row 0 fully.
bool CImage32::DrawYLineAA(int x, double y1, double y2, TBpp32 c, unsigned char a) {
    if (!Inside(x, 0) || !std::isfinite(y1) || !std::isfinite(y2)) return false;
    const double lo = std::min(y1, y2), hi = std::max(y1, y2);
    if (hi < 0.0 || lo >= height) return false;
    const int i0 = static_cast<int>(std::max(std::trunc(lo), 0.0));
    const int i1 = static_cast<int>(std::min(std::trunc(hi), height - 1.0));
    auto weight = [a](int coverage) { return static_cast<unsigned char>(a * coverage / 255); };
    if (i0 == i1) {
        const double fracLo = lo < i0 ? 0.0 : Frac(lo);
        const double fracHi = hi >= i1 + 1.0 ? 1.0 : Frac(hi);
        PixelSetDA(x, i0, c, weight(static_cast<int>((fracHi - fracLo) * 255.0)));
        return true;
    }
    for (int i = i0; i <= i1; ++i) {
        unsigned char o = a;
        if (i == i0 && lo >= 0.0) o = static_cast<unsigned char>((255 - static_cast<int>(Frac(lo) * 255.0)) * a / 255);
        if (i == i1 && hi < height) o = weight(static_cast<int>(Frac(hi) * 255.0));
        PixelSetDA(x, i, c, o);
    }
    return true;
}

// ---- Disc ---------------------------------------------------------------------------------------------

bool CImage32::FillCircle(double cx, double cy, double r, TBpp32 c, unsigned char a, bool aa) {
    if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(r)) return false;
    if (r <= 0.0 || cx + r < 0.0 || cy + r < 0.0 || cx - r > width || cy - r > height) return false;
    const int first = static_cast<int>(std::max(std::trunc(cy - r), 0.0));
    const int last = static_cast<int>(std::min(std::trunc(cy + r), height - 1.0));
    const CFillInfo<TBpp32> solid = SpanFillRecord<TBpp32>(2, a, c);
    for (int i = first; i <= last; ++i) {
        const double d = r * r - (i - cy) * (i - cy);
        if (d <= 0.0) continue;
        const double s = std::sqrt(d);
        TBpp32* row = PixelAddress(0, i);
        if (aa) {
            FillSpanAA(row, width, cx - s, cx + s, c, a);
            continue;
        }
        const double x1 = std::trunc(cx - s), x2 = std::trunc(cx + s);
        if (x2 < 0.0 || x1 >= width) continue;
        const int lo = static_cast<int>(std::max(x1, 0.0));
        const int hi = static_cast<int>(std::min(x2, width - 1.0));
        vuvo::Fill(&solid, row, lo, hi - lo + 1);
    }
    return true;
}

}  // namespace vuvo
