// The scan-line steps that the plain and the tiled polygon fills share: building the edge list of closed
// polygons, walking the rows band by band, collecting the crossings of one sampled line, sorting them,
// rounding a span to whole pixels, walking the spans of either winding rule, and the conversion of
// positions to pixel indices.
//
// A sampled line holds at most kCrossingLimit - 1 crossings: storing the kCrossingLimit-th one gives the
// line up (what giving up means differs between the plain and the tiled fills). The arrays live on the
// caller's stack.
#pragma once

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "core/pixel/pixel.h"
#include "tiles/geometry/vector2.h"
#include "tiles/polygon/polygon_info.h"
#include "tiles/polygon/polygon_sides.h"

namespace vuvo {

class CImage8;

inline constexpr int kCrossingLimit = 256;
// The previous right end of the winding walk before the first span of a line.
inline constexpr double kNoRightEnd = -999.9;
// Four sub-rows per pixel row, sampled at (s + 0.5) / 4.
inline constexpr int kSubRows = 4;
// Height of the edge band rebuilt every 16 rows.
inline constexpr double kBandHeight = 16.0;

inline double SubRowOffset(int s) { return (s + 0.5) * 0.25; }

// Which spans of a sampled line are inside: between crossings 0-1, 2-3, ... (even-odd), or wherever the
// sum of the edge directions left of the span is not 0 (non-zero winding).
enum class FillRule { kEvenOdd, kNonZero };

// trunc(v) as a pixel index. Positions far outside any image are held to +-2^30 so that the index
// arithmetic after it cannot overflow; NaN gives 0.
inline int TruncPos(double v) {
    constexpr double kLimit = 1073741824.0;
    if (!(v > -kLimit)) return v != v ? 0 : -static_cast<int>(kLimit);
    if (v > kLimit) return static_cast<int>(kLimit);
    return static_cast<int>(v);
}

// The crossings of one sampled line (sampleY already nudged) with the edges of band, in list order; with
// downs not null also +1 for a downward edge and -1 otherwise. The count, or -1 when the kCrossingLimit-th
// crossing was stored.
inline int CollectCrossings(const CPolySides& band, double sampleY, double* xs, signed char* downs) {
    int n = 0;
    const int count = band.Count();
    for (int i = 0; i < count; ++i) {
        const CPolySides::TPolySide& s = band[i];
        double x;
        if (!CrossSide(s, sampleY, &x)) continue;
        xs[n] = x;
        if (downs != nullptr) downs[n] = s.downward ? 1 : -1;
        if (++n == kCrossingLimit) return -1;
    }
    return n;
}

// Stable ascending sort (the crossings of one line are few); the winding signs move with their x.
inline void SortCrossings(double* xs, signed char* downs, int n) {
    for (int i = 1; i < n; ++i) {
        const double x = xs[i];
        const signed char d = downs != nullptr ? downs[i] : 0;
        int j = i;
        for (; j > 0 && xs[j - 1] > x; --j) {
            xs[j] = xs[j - 1];
            if (downs != nullptr) downs[j] = downs[j - 1];
        }
        xs[j] = x;
        if (downs != nullptr) downs[j] = d;
    }
}

// Hard span ends: [x0, x1] covers the pixels from trunc(x0 + 0.5) to trunc(x1 + 0.5) - 1, and at least the
// one pixel trunc(x0 + 0.5), so a sliver narrower than a pixel still paints one pixel per row.
inline void RoundRun(double x0, double x1, int* first, int* last) {
    *first = TruncPos(x0 + 0.5);
    *last = TruncPos(x1 + 0.5);
    if (*last > *first) --*last;
}

// The spans of the non-zero winding rule over sorted crossings: between crossings k - 1 and k for every k
// where the winding number (the sum of the signs of the crossings left of the span) is not 0. A span that
// starts exactly where the previous drawn one ended starts at the integer part of that position instead,
// so abutting spans share their common pixel whole rather than blending two partial coverages.
// draw(x0, x1) is called for every span with x0 != x1.
template <class Draw>
void ForEachWindingSpan(const double* xs, const signed char* downs, int n, Draw&& draw) {
    double previousRight = kNoRightEnd;
    int winding = 0;
    for (int k = 1; k < n; ++k) {
        winding += downs[k - 1];
        double x0 = xs[k - 1];
        const double x1 = xs[k];
        if (x0 == x1 || winding == 0) continue;
        if (x0 == previousRight) x0 = std::trunc(x0);
        draw(x0, x1);
        previousRight = x1;
    }
}

// The spans of a sorted line under the rule; downs (the winding signs) is only read for the non-zero rule.
// Even-odd pairs the crossings in order and ignores an unpaired last one. draw(x0, x1) is called for every
// span with x0 != x1.
template <class Draw>
void ForEachSpan(FillRule rule, const double* xs, const signed char* downs, int n, Draw&& draw) {
    if (rule == FillRule::kNonZero) {
        ForEachWindingSpan(xs, downs, n, draw);
        return;
    }
    for (int k = 0; k + 1 < n; k += 2)
        if (xs[k] != xs[k + 1]) draw(xs[k], xs[k + 1]);
}

// Appends the edges of the closed polygon pts (the last point joins the first). Edges lying wholly above
// row 0 or wholly below the image cannot cross a scanned row and are left out.
void AddClosedPolygon(CPolySides& sides, std::vector<CVector2<double>>& pts, int height);

// minY and maxY grow to the truncated y of every point of pts.
void GrowRows(const std::vector<CVector2<double>>& pts, int* minY, int* maxY);

// Visits the rows y0 .. y1 that the options do not skip, rebuilding the edge band from sides on the first
// row and every 16th, and calls row(y, band) for each; rows more than one beyond an image of `height` rows
// can draw nothing and are not visited. Stops, answering false, as soon as row answers false.
template <class Row>
bool ScanBands(const CPolySides& sides, const CPolygonInfo& info, int y0, int y1, int height, Row&& row) {
    y0 = std::max(y0, -1);
    y1 = std::min(y1, height);
    CPolySides band;
    bool first = true;
    for (int y = y0; y <= y1; ++y) {
        if (info.SkipsRow(y)) continue;
        if (first || (y & 15) == 0) {
            band.Clear();
            sides.AddInside(band, y, kBandHeight);
            band.CalcSideInfo();
            first = false;
        }
        if (!row(y, band)) return false;
    }
    return true;
}

// The columns of the work rows one pixel row wrote, which are composited and cleared again. The first span
// sets both ends to the truncated span ends; later spans widen them. A rounded run may paint the pixel
// right of trunc(x1) (a sliver in the right half of a pixel rounds up to the next one); that pixel widens
// the range too, so its coverage is composited on this row and the work row is left clear. Without any
// span the range is the single column 0, composited with coverage 0.
struct WorkExtent {
    bool any = false;
    int lo = 0;
    int hi = 0;
    int drawnHi = INT_MIN;

    void Add(double x0, double x1) {
        if (!any) {
            lo = TruncPos(x0);
            hi = TruncPos(x1);
            any = true;
            return;
        }
        if (x0 < lo) lo = TruncPos(x0);
        if (x1 > hi) hi = TruncPos(x1);
    }
    void AddRun(int last) { drawnHi = std::max(drawnHi, last); }

    // The range clamped to the columns 0 .. width - 1.
    void Clamp(int width, int* xl, int* xr) const {
        *xl = std::clamp(lo, 0, width - 1);
        *xr = std::clamp(std::max(hi, drawnHi), 0, width - 1);
    }
};

// One span into work row `row` at full strength with the value `opacity`, widening extent; hard ends round
// to whole pixels.
void DrawWorkSpan(CImage8& work, int row, double x0, double x1, unsigned char opacity, bool aa,
                  WorkExtent& extent);

// work.DrawXLineAA(x0, x1, row, v, 255), with the fully covered pixels between the two end pixels stored as
// one block instead of weighed one by one: the same bytes, at a fraction of the cost on wide spans. The
// sub-row fills draw every span of every sub-row into their work rows through this.
void DrawCoverageSpanAA(CImage8& work, int row, double x0, double x1, TBpp8 v);

// The coverage of the four sub-rows over the columns xl .. xr (inside the work rows): row 0 becomes
// (w0 + w1 + w2 + w3) >> 2 there and rows 1 to 3 are cleared. One pass the compiler can vectorise, so that
// the compositing loop reads one byte per pixel.
void AverageSubRows(CImage8& work, int xl, int xr);

}  // namespace vuvo
