// The rubber-band primitives: clipped one-pixel lines and the curves built from them.
#include "toolkit/surface.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vuvo {

namespace {

// The minor coordinate at step i of a line whose major axis runs n steps while the minor one moves d:
// rounded to the nearest pixel, halves away from the start. 128-bit, since i * d may pass 2^63.
int64_t MinorAt(int64_t start, int64_t i, int64_t d, int64_t n) {
    const __int128 num = static_cast<__int128>(2) * i * (d < 0 ? -d : d) + n;
    const int64_t off = static_cast<int64_t>(num / (static_cast<__int128>(2) * n));
    return d < 0 ? start - off : start + off;
}

// The steps i in [0, n) at which start + i * dir lies in [0, limit).
bool VisibleSteps(int64_t start, int dir, int64_t n, int64_t limit, int64_t* first, int64_t* last) {
    int64_t lo, hi;
    if (dir > 0) {
        lo = -start;
        hi = limit - 1 - start;
    } else {
        lo = start - (limit - 1);
        hi = start;
    }
    *first = std::max<int64_t>(lo, 0);
    *last = std::min<int64_t>(hi, n - 1);
    return *first <= *last;
}

int ClampToInt(double v) {
    if (!(v > -2147483648.0)) return INT32_MIN;
    if (v >= 2147483647.0) return INT32_MAX;
    return static_cast<int>(std::lround(v));
}

}  // namespace

void SurfaceLine(CImage32& surface, int x1, int y1, int x2, int y2, TBpp32 colour) {
    const int64_t dx = int64_t{x2} - x1;
    const int64_t dy = int64_t{y2} - y1;
    const int64_t adx = dx < 0 ? -dx : dx;
    const int64_t ady = dy < 0 ? -dy : dy;
    const int64_t n = std::max(adx, ady);
    if (n == 0 || surface.width == 0 || surface.height == 0) return;
    int64_t first, last;
    if (adx >= ady) {
        const int dir = dx < 0 ? -1 : 1;
        if (!VisibleSteps(x1, dir, n, surface.width, &first, &last)) return;
        for (int64_t i = first; i <= last; ++i) {
            const int64_t y = MinorAt(y1, i, dy, n);
            if (y < 0 || y >= surface.height) continue;
            surface.PixelSetNC(static_cast<int>(x1 + i * dir), static_cast<int>(y), colour);
        }
    } else {
        const int dir = dy < 0 ? -1 : 1;
        if (!VisibleSteps(y1, dir, n, surface.height, &first, &last)) return;
        for (int64_t i = first; i <= last; ++i) {
            const int64_t x = MinorAt(x1, i, dx, n);
            if (x < 0 || x >= surface.width) continue;
            surface.PixelSetNC(static_cast<int>(x), static_cast<int>(y1 + i * dir), colour);
        }
    }
}

void SurfacePolyline(CImage32& surface, const std::vector<TSurfacePoint>& points, TBpp32 colour) {
    for (size_t i = 1; i < points.size(); ++i) {
        SurfaceLine(surface, points[i - 1].x, points[i - 1].y, points[i].x, points[i].y, colour);
    }
}

void SurfaceEllipse(CImage32& surface, int left, int top, int right, int bottom, TBpp32 colour) {
    if (right < left) std::swap(left, right);
    if (bottom < top) std::swap(top, bottom);
    if (right - int64_t{left} < 1 || bottom - int64_t{top} < 1) return;
    // Centre and radii of the inscribed ellipse in pixel centres.
    const double cx = (static_cast<double>(left) + static_cast<double>(right) - 1.0) / 2.0;
    const double cy = (static_cast<double>(top) + static_cast<double>(bottom) - 1.0) / 2.0;
    const double rx = (static_cast<double>(right) - 1.0 - static_cast<double>(left)) / 2.0;
    const double ry = (static_cast<double>(bottom) - 1.0 - static_cast<double>(top)) / 2.0;
    // Sampling by columns and by rows together leaves no gap on the steep or the flat arcs.
    const int x0 = std::max(left, 0);
    const int x1 = static_cast<int>(std::min<int64_t>(int64_t{right} - 1, surface.width - 1));
    for (int x = x0; x <= x1; ++x) {
        const double u = rx > 0.0 ? (x - cx) / rx : 0.0;
        const double h = ry * std::sqrt(std::max(0.0, 1.0 - u * u));
        surface.PixelSet(x, ClampToInt(cy - h), colour);
        surface.PixelSet(x, ClampToInt(cy + h), colour);
    }
    const int y0 = std::max(top, 0);
    const int y1 = static_cast<int>(std::min<int64_t>(int64_t{bottom} - 1, surface.height - 1));
    for (int y = y0; y <= y1; ++y) {
        const double v = ry > 0.0 ? (y - cy) / ry : 0.0;
        const double w = rx * std::sqrt(std::max(0.0, 1.0 - v * v));
        surface.PixelSet(ClampToInt(cx - w), y, colour);
        surface.PixelSet(ClampToInt(cx + w), y, colour);
    }
}

void SurfaceBezier(CImage32& surface, TSurfacePoint p0, TSurfacePoint p1, TSurfacePoint p2, TSurfacePoint p3,
                   TBpp32 colour) {
    // Enough segments that each spans a few pixels of the control polygon; bounded, since every segment is
    // clipped on its own.
    const double length = std::hypot(static_cast<double>(p1.x) - p0.x, static_cast<double>(p1.y) - p0.y) +
                          std::hypot(static_cast<double>(p2.x) - p1.x, static_cast<double>(p2.y) - p1.y) +
                          std::hypot(static_cast<double>(p3.x) - p2.x, static_cast<double>(p3.y) - p2.y);
    const int segments = static_cast<int>(std::clamp(length / 4.0, 1.0, 1024.0));
    std::vector<TSurfacePoint> points;
    points.reserve(static_cast<size_t>(segments) + 1);
    for (int i = 0; i <= segments; ++i) {
        const double t = static_cast<double>(i) / segments;
        const double s = 1.0 - t;
        const double a = s * s * s, b = 3.0 * s * s * t, c = 3.0 * s * t * t, d = t * t * t;
        points.push_back({ClampToInt(a * p0.x + b * p1.x + c * p2.x + d * p3.x),
                          ClampToInt(a * p0.y + b * p1.y + c * p2.y + d * p3.y)});
    }
    SurfacePolyline(surface, points, colour);
}

}  // namespace vuvo
