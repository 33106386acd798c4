// The scan-line steps that the plain and the tiled polygon fills share: collecting the crossings of one
// sampled line, sorting them, rounding a span to whole pixels, walking the spans of the non-zero winding
// rule, and the conversion of positions to pixel indices.
//
// A sampled line holds at most kCrossingLimit - 1 crossings: storing the kCrossingLimit-th one gives the
// line up (what giving up means differs between the plain and the tiled fills). The arrays live on the
// caller's stack.
#pragma once

#include <cmath>

#include "core/pixel/pixel.h"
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

// work.DrawXLineAA(x0, x1, row, v, 255), with the fully covered pixels between the two end pixels stored as
// one block instead of weighed one by one: the same bytes, at a fraction of the cost on wide spans. The
// sub-row fills draw every span of every sub-row into their work rows through this.
void DrawCoverageSpanAA(CImage8& work, int row, double x0, double x1, TBpp8 v);

// The coverage of the four sub-rows over the columns xl .. xr (inside the work rows): row 0 becomes
// (w0 + w1 + w2 + w3) >> 2 there and rows 1 to 3 are cleared. One pass the compiler can vectorise, so that
// the compositing loop reads one byte per pixel.
void AverageSubRows(CImage8& work, int xl, int xr);

}  // namespace vuvo
