// The auxiliary routines of the polygon fills: point-in-polygon tests with either rule, the range and band
// tests, and two span routines that composite pixel by pixel onto possibly transparent pixels.
#include <algorithm>
#include <cmath>

#include "core/pixel/blend.h"
#include "core/image/image32.h"
#include "tiles/polygon/polygon.h"
#include "tiles/polygon/polygon_scan.h"

namespace vuvo {

namespace {

// The sorted crossings of the closed polygon pts with the line y + nudge; the count, or -1 when the line
// has an odd count or reaches the crossing limit.
int PointTestCrossings(std::vector<CVector2<double>>& pts, int y, double* xs, signed char* downs) {
    CPolySides sides;
    const size_t n = pts.size();
    for (size_t i = 0; i < n; ++i) sides.Add(&pts[i], &pts[(i + 1) % n]);
    sides.CalcSideInfo();
    const int count = CollectCrossings(sides, y + kScanNudge, xs, downs);
    if (count < 0 || (count & 1) != 0) return -1;
    SortCrossings(xs, downs, count);
    return count;
}

// The fractional part with the sign of its argument.
double Frac(double v) { return v - std::trunc(v); }

// A coverage weight held to 0 .. limit.
unsigned char Weight(int w, int limit) { return static_cast<unsigned char>(std::clamp(w, 0, limit)); }

}  // namespace

bool CPolygonMisc::InsidePolygon(std::vector<CVector2<double>>& pts, int x, int y) {
    if (pts.size() < 3) return false;
    double xs[kCrossingLimit];
    const int n = PointTestCrossings(pts, y, xs, nullptr);
    for (int k = 0; k + 1 < n; k += 2)
        if (xs[k] <= x && x <= xs[k + 1]) return true;
    return false;
}

bool CPolygonMisc::InsidePolygonNZ(std::vector<CVector2<double>>& pts, int x, int y) {
    if (pts.size() < 3) return false;
    double xs[kCrossingLimit];
    signed char downs[kCrossingLimit];
    const int n = PointTestCrossings(pts, y, xs, downs);
    bool inside = false;
    if (n > 0)
        ForEachWindingSpan(xs, downs, n, [&](double x0, double x1) {
            if (std::min(x0, x1) <= x && x <= std::max(x0, x1)) inside = true;
        });
    return inside;
}

bool CPolygonMisc::RangePolygon(std::vector<CVector2<double>>& pts, int x, int y) {
    if (pts.size() < 3) return false;
    auto between = [](double v, double a, double b) { return v > std::min(a, b) && v < std::max(a, b); };
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        const CVector2<double>& a = pts[i];
        const CVector2<double>& b = pts[i + 1];
        if (between(x, a.x, b.x) || between(y, a.y, b.y)) return true;
    }
    return false;
}

bool CPolygonMisc::InEdge(CVector2<double>* p0, CVector2<double>* p1, int y, int h) {
    if (p0 == nullptr || p1 == nullptr) return false;
    return SideMeetsBand(*p0, *p1, static_cast<double>(y), static_cast<double>(h));
}

bool CPolygonMisc::DrawXLine(CImage32* img, int x0, int x1, int y, TBpp32 colour, unsigned char opacity) {
    if (!img->Inside(0, y)) return false;
    const int lo = std::min(x0, x1), hi = std::max(x0, x1);
    if (hi < 0 || lo > img->width - 1) return false;
    TBpp32* row = img->PixelAddress(0, y);
    for (int x = std::max(lo, 0), end = std::min(hi, img->width - 1); x <= end; ++x)
        PixelSetDA(row + x, &colour, opacity);
    return true;
}

// The end pixels are weighted by the share of the pixel the span covers, in 1/255 steps. A start left of
// column 0 would push a weight past the opacity (its fractional part is negative); weights are held to it.
bool CPolygonMisc::DrawXLineAA(CImage32* img, double x0, double x1, int y, TBpp32 colour, unsigned char opacity) {
    if (!img->Inside(0, y) || std::isnan(x0) || std::isnan(x1)) return false;
    const double a = std::min(x0, x1), b = std::max(x0, x1);
    if (b < 0.0 || a >= img->width) return false;
    const int ta = TruncPos(a), tb = TruncPos(b);
    const int first = std::max(ta, 0), last = std::min(tb, img->width - 1);
    TBpp32* row = img->PixelAddress(0, y);
    if (first == last) {
        const int w = TruncPos((Frac(b) - Frac(a)) * 255.0) * opacity / 255;
        PixelSetDA(row + first, &colour, Weight(w, opacity));
        return true;
    }
    for (int x = first; x <= last; ++x) {
        int w = opacity;
        if (x == ta && ta >= 0) w = (255 - TruncPos(Frac(a) * 255.0)) * opacity / 255;
        if (x == tb && tb <= img->width - 1) w = opacity * TruncPos(Frac(b) * 255.0) / 255;
        PixelSetDA(row + x, &colour, Weight(w, opacity));
    }
    return true;
}

}  // namespace vuvo
