// Fitting a Bezier path through a point list: the closed shape, the open stroke and the open stroke that
// keeps sharp corners.
//
// Every segment from P to Q gets handles along the chords of its neighbours, O -> Q at P and P -> R at Q,
// each first scaled to half the segment's length and then by the handle factor.
#include <cmath>
#include <numbers>

#include "core/pixel/pixel.h"
#include "tiles/geometry/bezier_path.h"
#include "tiles/geometry/line_geometry.h"

namespace vuvo {

namespace {

// A turn sharper than this marks a corner of a stroke (110 degrees).
constexpr double kCornerAngle = 1.9198621771937625;

struct Handles {
    CVector2<double> t1;  // at P, along O -> Q
    CVector2<double> t2;  // at Q, along P -> R
};

Handles ChordHandles(const CVector2<double>& o, const CVector2<double>& p, const CVector2<double>& q,
                     const CVector2<double>& r) {
    double half = 0.5 * Distance(q.x - p.x, q.y - p.y);
    if (half == 0.0) return {};
    return {Normalize(q - o) * half, Normalize(r - p) * half};
}

void SetSegment(CBezier& x, CBezier& y, const CVector2<double>& p, const CVector2<double>& q, const Handles& h,
                double hp, double hq) {
    x.SetParams(p.x, p.x + hp * h.t1.x, q.x - hq * h.t2.x, q.x);
    y.SetParams(p.y, p.y + hp * h.t1.y, q.y - hq * h.t2.y, q.y);
}

// The turn between two directions, 0 .. pi.
double Turn(const CVector2<double>& in, const CVector2<double>& out) {
    double a = std::fabs(Atan3(in.y, in.x) - Atan3(out.y, out.x));
    if (a >= std::numbers::pi) a = 2.0 * std::numbers::pi - a;
    return a;
}

}  // namespace

void CBezierPath::CreateShape(const CPointList& points, double k) {
    int n = static_cast<int>(points.size());
    if (n < 3) return;
    Resize(n);
    double h = 0.7 * k;
    for (int s = 0; s < n; ++s) {
        const CVector2<double>& o = points[(s + n - 1) % n];
        const CVector2<double>& p = points[s];
        const CVector2<double>& q = points[(s + 1) % n];
        const CVector2<double>& r = points[(s + 2) % n];
        SetSegment(x_[s], y_[s], p, q, ChordHandles(o, p, q, r), h, h);
    }
}

void CBezierPath::CreateStroke(const CPointList& points, double k) { FitOpen(points, k, nullptr); }

void CBezierPath::CreateStroke2(const CPointList& points, double k, std::vector<bool>& corners) {
    FitOpen(points, k, &corners);
}

void CBezierPath::FitOpen(const CPointList& points, double k, std::vector<bool>* corners) {
    int n = static_cast<int>(points.size());
    if (n < 2) return;
    Resize(n - 1);
    if (corners) corners->assign(static_cast<size_t>(n), false);
    double h = n == 2 ? 0.0 : 0.6 * k;
    for (int s = 0; s + 1 < n; ++s) {
        CVector2<double> o = PredictPoint(points, s - 1);
        const CVector2<double>& p = points[s];
        const CVector2<double>& q = points[s + 1];
        CVector2<double> r = PredictPoint(points, s + 2);
        double hp = h, hq = h;
        if (corners) {
            double turnP = Turn(p - o, q - p);
            double turnQ = Turn(q - p, r - q);
            // A sharp turn keeps the control point on the anchor.
            if (turnP > std::numbers::pi / 4) hp = 0.0;
            if (turnQ > std::numbers::pi / 4) hq = 0.0;
            if (turnP > kCornerAngle) (*corners)[s] = true;
            if (turnQ > kCornerAngle) (*corners)[s + 1] = true;
        }
        SetSegment(x_[s], y_[s], p, q, ChordHandles(o, p, q, r), hp, hq);
    }
}

}  // namespace vuvo
