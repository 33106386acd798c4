// The edge list of closed polygons and the work rows of the sub-row fills: anti-aliased coverage spans, and
// the average of the four sub-rows.
#include "tiles/polygon/polygon_scan.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/image/image8.h"

namespace vuvo {

void AddClosedPolygon(CPolySides& sides, std::vector<CVector2<double>>& pts, int height) {
    const size_t n = pts.size();
    for (size_t i = 0; i < n; ++i) {
        CVector2<double>* p0 = &pts[i];
        CVector2<double>* p1 = &pts[(i + 1) % n];
        if ((p0->y < 0 && p1->y < 0) || (p0->y > height && p1->y > height)) continue;
        sides.Add(p0, p1);
    }
}

void GrowRows(const std::vector<CVector2<double>>& pts, int* minY, int* maxY) {
    for (const CVector2<double>& p : pts) {
        if (p.y < *minY) *minY = TruncPos(p.y);
        if (p.y > *maxY) *maxY = TruncPos(p.y);
    }
}

void DrawWorkSpan(CImage8& work, int row, double x0, double x1, unsigned char opacity, bool aa,
                  WorkExtent& extent) {
    extent.Add(x0, x1);
    if (aa) {
        DrawCoverageSpanAA(work, row, x0, x1, TBpp8{opacity});
        return;
    }
    int first, last;
    RoundRun(x0, x1, &first, &last);
    work.DrawXLine(first, last, row, TBpp8{opacity}, 255);
    extent.AddRun(std::max(first, last));
}

// Inside the row, a span [lo, hi] of the row fill gives its first pixel trunc(lo) the covered share of it,
// its last pixel trunc(hi) likewise, and every pixel between the full value. The end pixels are drawn by
// the row fill itself over [lo, trunc(lo) + 1] and [trunc(hi), hi], which weigh them exactly as the whole
// span does (the far end of each piece lies on a pixel boundary and adds nothing); the pixels between are
// set. Spans that reach past the row, lie within three pixels or are not numbers go to the row fill whole.
void DrawCoverageSpanAA(CImage8& work, int row, double x0, double x1, TBpp8 v) {
    const double lo = std::min(x0, x1), hi = std::max(x0, x1);
    if (!(lo >= 0.0) || !(hi < work.width)) {
        work.DrawXLineAA(x0, x1, row, v, 255);
        return;
    }
    const int first = static_cast<int>(lo), last = static_cast<int>(hi);
    if (last - first < 3) {
        work.DrawXLineAA(x0, x1, row, v, 255);
        return;
    }
    work.DrawXLineAA(lo, first + 1.0, row, v, 255);
    work.DrawXLine(first + 1, last - 1, row, v, 255);
    work.DrawXLineAA(last, hi, row, v, 255);
}

void AverageSubRows(CImage8& work, int xl, int xr) {
    if (xl > xr) return;
    // Four distinct rows of one buffer.
    uint8_t* __restrict w0 = &work.PixelAddressNC(0, 0)->c;
    uint8_t* __restrict w1 = &work.PixelAddressNC(0, 1)->c;
    uint8_t* __restrict w2 = &work.PixelAddressNC(0, 2)->c;
    uint8_t* __restrict w3 = &work.PixelAddressNC(0, 3)->c;
    for (int x = xl; x <= xr; ++x) w0[x] = static_cast<uint8_t>((w0[x] + w1[x] + w2[x] + w3[x]) >> 2);
    std::fill(w1 + xl, w1 + xr + 1, uint8_t{0});
    std::fill(w2 + xl, w2 + xr + 1, uint8_t{0});
    std::fill(w3 + xl, w3 + xr + 1, uint8_t{0});
}

}  // namespace vuvo
