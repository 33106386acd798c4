// Shape outline generators.
#include "tiles/geometry/shape.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "tiles/geometry/line_geometry.h"
#include "tiles/geometry/point_list.h"

namespace vuvo {

namespace {

// Computes polygon vertices for boxes, curves, stars, thick lines and frames, in plain double
// arithmetic. Box outlines are laid out upright and then turned by Rotate, whereas ellipses and
// n-gons turn each vertex as it is made. Line outlines push points sideways along a unit normal,
// and polylines and frames join neighbouring shifted edges through CLine::GetCrossPoint. Results
// stay in the object's own list or lists, which a caller may also pass back in as input, so Frame
// and the polyline NLine copy such input before overwriting it.
constexpr double kPi = std::numbers::pi;
// cos(pi / 2) as a double, not 0: the normal is the direction rotated by pi / 2 with that rotation's own
// rounding, which moves points by about 1e-16.
constexpr double kCosQuarter = 6.123233995736766e-17;

// The direction turned by a quarter turn: the right-hand side of travel on screen.
CVector2<double> QuarterNormal(CVector2<double> d) { return {d.x * kCosQuarter - d.y, d.x + d.y * kCosQuarter}; }

// trunc(v) clamped to lo .. hi; NaN gives lo. Clamping in doubles keeps absurd sizes from overflowing int.
int ClampCount(double v, int lo, int hi) {
    // Negated so that NaN, which fails every comparison, returns here instead of reaching the
    // cast.
    if (!(v >= lo)) return lo;
    if (v >= hi) return hi;
    return static_cast<int>(v);
}

// Turns the offset (ux, uy) and then moves it to the centre; taking cosine and sine ready-made
// lets a loop compute them once per outline.
CVector2<double> Turned(double ux, double uy, double c, double s, double cx, double cy) {
    return {ux * c - uy * s + cx, ux * s + uy * c + cy};
}

}  // namespace

void CShape::Rect(double cx, double cy, double w, double h, double angle) {
    double l = cx - w * 0.5, r = cx + w * 0.5, t = cy - h * 0.5, b = cy + h * 0.5;
    points.assign({{l, t}, {r, t}, {r, b}, {l, b}});
    Rotate(points, cx, cy, angle);
}

void CShape::Rect8(double cx, double cy, double w, double h, double angle) {
    double l = cx - w * 0.5, r = cx + w * 0.5, t = cy - h * 0.5, b = cy + h * 0.5;
    points.assign({{l, t}, {cx, t}, {r, t}, {r, cy}, {r, b}, {cx, b}, {l, b}, {l, cy}});
    Rotate(points, cx, cy, angle);
}

void CShape::SetRoundRect(CPointList& list, double cx, double cy, double w, double h, double ratio) {
    double l = cx - w * 0.5, r = cx + w * 0.5, t = cy - h * 0.5, b = cy + h * 0.5;
    double rad = std::min(w * 0.5, h * 0.5) * ratio;
    // A quarter circumference divided by 8: rad 200 gives 314.16 / 8 = 39.27, so 39 steps.
    int n = ClampCount(2.0 * kPi * rad * 0.25 * 0.125, 16, 256);
    list.clear();
    // Two tangent points per corner plus n - 1 points inside each arc; n = 16 gives 68.
    list.reserve(8 + 4 * static_cast<size_t>(n - 1));
    // Skips both ends of the arc, because the tangent points are pushed separately. The callback
    // receives (0, rad) at the start and (rad, 0) at the end, and each corner picks signs and
    // order so that its arc leaves from the tangent point just pushed.
    auto arc = [&](auto point) {
        for (int i = 1; i < n; ++i) {
            double a = static_cast<double>(i) / n * (kPi / 2);
            list.push_back(point(std::sin(a) * rad, std::cos(a) * rad));
        }
    };
    list.push_back({l + rad, t});
    list.push_back({r - rad, t});
    arc([&](double s, double c) { return CVector2<double>(r - rad + s, t + rad - c); });
    list.push_back({r, t + rad});
    list.push_back({r, b - rad});
    arc([&](double s, double c) { return CVector2<double>(r - rad + c, b - rad + s); });
    list.push_back({r - rad, b});
    list.push_back({l + rad, b});
    arc([&](double s, double c) { return CVector2<double>(l + rad - s, b - rad + c); });
    list.push_back({l, b - rad});
    list.push_back({l, t + rad});
    arc([&](double s, double c) { return CVector2<double>(l + rad - c, t + rad - s); });
}

void CShape::RoundRect(double cx, double cy, double w, double h, double angle, double ratio) {
    SetRoundRect(points, cx, cy, w, h, ratio);
    Rotate(points, cx, cy, angle);
}

void CShape::Ellipse(double cx, double cy, double w, double h, double angle) {
    double rx = w * 0.5, ry = h * 0.5;
    // Sized as a circle on the longer semi-axis: w = 800, h = 200 gives 400 * 2 * pi / 8 = 314.16,
    // so 314 vertices.
    int n = ClampCount(std::max(rx, ry) * 2.0 * kPi * 0.125, 32, 512);
    double c = std::cos(angle), s = std::sin(angle);
    points.clear();
    points.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / n * 2.0 * kPi;
        points.push_back(Turned(std::cos(t) * rx, std::sin(t) * ry, c, s, cx, cy));
    }
}

void CShape::Ellipse(double cx, double cy, double r) {
    int n = ClampCount(2.0 * kPi * r * 0.125, 32, 512);
    points.clear();
    points.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / n * 2.0 * kPi;
        points.push_back({cx + std::cos(t) * r, cy + std::sin(t) * r});
    }
}

void CShape::NAngle(double cx, double cy, int n, double r, double angle) {
    // The list is not cleared here, so successive calls collect their vertices in one list.
    if (n < 3) return;
    double c = std::cos(angle), s = std::sin(angle);
    for (int i = 0; i < n; ++i) {
        // Subtracting a quarter turn starts at the top, since y grows downwards: n = 4 visits top,
        // right, bottom, left.
        double t = static_cast<double>(i) / n * 2.0 * kPi - kPi / 2;
        points.push_back(Turned(std::cos(t) * r, std::sin(t) * r, c, s, cx, cy));
    }
}

void CShape::NLine(double x0, double y0, double w0, double x1, double y1, double w1) {
    CVector2<double> a(x0, y0), b(x1, y1);
    CVector2<double> p = QuarterNormal(Normalize(b - a));
    // Going a+, a-, b-, b+ keeps the sides from crossing. From (0, 0) to (10, 0) with w0 = 2, w1 =
    // 1 this gives about (0, 2), (0, -2), (10, -1), (10, 1). Coinciding ends give a zero normal,
    // and the outline collapses to that point.
    points.assign({a + p * w0, a - p * w0, b - p * w1, b + p * w1});
}

void CShape::NLineCap(double x0, double y0, double w0, double x1, double y1, double w1) {
    CVector2<double> a(x0, y0), b(x1, y1);
    CVector2<double> d = Normalize(b - a);
    CVector2<double> p = QuarterNormal(d);
    points.assign({a + p * w0 - d * w0, a - p * w0 - d * w0, b - p * w1 + d * w1, b + p * w1 + d * w1});
}

void CShape::NLineTri(double x0, double y0, double x1, double y1, double w) {
    CVector2<double> a(x0, y0), b(x1, y1);
    CVector2<double> p = QuarterNormal(Normalize(b - a));
    points.assign({a + p * w, a - p * w, b});
}

void CShape::NLineDia(double x0, double y0, double x1, double y1, double w, double t) {
    CVector2<double> a(x0, y0), b(x1, y1);
    CVector2<double> p = QuarterNormal(Normalize(b - a));
    // t is not clamped, so a value outside 0 .. 1 puts the wide part beyond the segment's ends.
    CVector2<double> m(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t);
    points.assign({a, m + p * w, b, m - p * w});
}

void CShape::NLine(const CPointList& line, double w) {
    size_t n = line.size();
    if (n < 2) return;
    // The input may be this shape's own list.
    CPointList in = &line == &points ? line : CPointList();
    // Reads go to the copy only when the input is points itself, which the assign below overwrites
    // before any offset is computed.
    const CPointList& src = &line == &points ? in : line;
    std::vector<CVector2<double>> normals(n - 1);
    for (size_t k = 0; k + 1 < n; ++k) normals[k] = QuarterNormal(Normalize(src[k + 1] - src[k]));
    // The offset point of input i at signed half-width h: a corner is where the two shifted segments cross.
    auto offset = [&](size_t i, double h) {
        if (i == 0) return src[0] + normals[0] * h;
        if (i == n - 1) return src[n - 1] + normals[n - 2] * h;
        // For (0, 0), (10, 0), (10, 10) and h = 2, the shifted segments lie on y = 2 and x = 8, so
        // the corner becomes (8, 2). If no crossing is reported, the shifted end of the incoming
        // segment is used.
        CVector2<double> sIn = normals[i - 1] * h, sOut = normals[i] * h;
        CVector2<double> a0 = src[i - 1] + sIn, a1 = src[i] + sIn, b0 = src[i] + sOut, b1 = src[i + 1] + sOut;
        CLine incoming(&a0, &a1), outgoing(&b0, &b1);
        CVector2<double> cross;
        if (incoming.GetCrossPoint(&outgoing, &cross)) return cross;
        return src[i] + sIn;
    };
    points.assign(2 * n, {});
    for (size_t i = 0; i < n; ++i) {
        points[i] = offset(i, w / 2);
        // Filling the second side from the back makes the outline one loop: with n = 3, input 0
        // goes to slots 0 and 5, input 2 to the adjacent slots 2 and 3.
        points[2 * n - 1 - i] = offset(i, -w / 2);
    }
}

void CShape::Gear(double cx, double cy, double r, double ratio, int n) {
    points.clear();
    if (n <= 0) return;
    double step = 2.0 * kPi / n;
    // Widened before doubling, as 2 * n could overflow int.
    int64_t count = 2 * static_cast<int64_t>(n);
    points.reserve(static_cast<size_t>(count));
    for (int64_t j = 0; j < count; ++j) {
        // Even j is a tip and odd j the notch half a step later: n = 5 puts tips at -90 and -18
        // degrees with a notch at -54.
        double angle = static_cast<double>(j / 2) * step - kPi / 2;
        double radius = r;
        if (j % 2 == 1) {
            angle += step * 0.5;
            radius = r * ratio;
        }
        points.push_back({cx + std::cos(angle) * radius, cy + std::sin(angle) * radius});
    }
}

void CShape::CloseVertex() {
    if (!points.empty()) points.push_back(points.front());
}

void CShape2::Frame(const CPointList& poly, double width, bool inner) {
    // The polygon may be one of this frame's own lists.
    const CPointList src = poly;
    lists.clear();
    // Done before the empty check, so even an empty polygon leaves two lists, both empty.
    lists.resize(2);
    size_t n = src.size();
    if (n == 0) return;
    double offsets[2], rho;
    if (inner) {
        offsets[0] = width;
        offsets[1] = 0.0;
        // The normal must point into the polygon. A result of 1 means counter-clockwise on screen,
        // where the inside is on the left of travel; clockwise and undecided polygons use the
        // right.
        rho = ClockWise(src) == 1 ? -kPi / 2 : kPi / 2;
    } else {
        offsets[0] = width * 0.5;
        offsets[1] = -width * 0.5;
        rho = kPi / 2;
    }
    double c = std::cos(rho), s = std::sin(rho);
    auto shift = [&](const CVector2<double>& from, const CVector2<double>& to, double offset) {
        CVector2<double> d = Normalize(to - from);
        return CVector2<double>(d.x * c - d.y * s, d.x * s + d.y * c) * offset;
    };
    for (int l = 0; l < 2; ++l) {
        CPointList& out = lists[l];
        out.reserve(n);
        for (size_t i = 0; i < n; ++i) {
            // Adding n before subtracting keeps the unsigned index from wrapping at i = 0.
            const CVector2<double>& prev = src[(i + n - 1) % n];
            const CVector2<double>& cur = src[i];
            const CVector2<double>& next = src[(i + 1) % n];
            CVector2<double> sIn = shift(prev, cur, offsets[l]), sOut = shift(cur, next, offsets[l]);
            CVector2<double> a0 = prev + sIn, a1 = cur + sIn, b0 = cur + sOut, b1 = next + sOut;
            CLine incoming(&a0, &a1), outgoing(&b0, &b1);
            CVector2<double> cross;
            // Square (0, 0), (10, 0), (10, 10), (0, 10) with inner width 2: at vertex 0 the
            // shifted edges x = 2 and y = 2 meet at (2, 2). Without a crossing, the vertex shifted
            // with its incoming edge stands in, keeping one point per vertex.
            out.push_back(incoming.GetCrossPoint(&outgoing, &cross) ? cross : cur + sIn);
        }
    }
}

}  // namespace vuvo
