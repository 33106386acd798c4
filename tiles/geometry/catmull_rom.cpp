// Catmull-Rom interpolation and the smooth polyline through a list of control points.
#include "tiles/geometry/catmull_rom.h"

#include "core/pixel/pixel.h"
#include "tiles/geometry/line_geometry.h"
#include "tiles/geometry/step_count.h"

namespace vuvo {

double CCatmullRom::Interp(double p0, double p1, double p2, double p3, double t) {
    double m1 = 0.5 * (p2 - p0);
    double m2 = 0.5 * (p3 - p1);
    // a and b follow from requiring the value p2 and the slope m2 at t = 1, with p1 and m1 already
    // fixed at t = 0. Evenly spaced values 0, 10, 20, 30 give m1 = m2 = 10 and a = b = 0, leaving
    // the straight run 10 + 10t.
    double a = 2.0 * p1 - 2.0 * p2 + m1 + m2;
    double b = -3.0 * p1 + 3.0 * p2 - 2.0 * m1 - m2;
    return a * t * t * t + b * t * t + m1 * t + p1;
}

CVector2<double> CCatmullRom::Interp(const CVector2<double>& p0, const CVector2<double>& p1, const CVector2<double>& p2,
                                     const CVector2<double>& p3, double t) {
    return {Interp(p0.x, p1.x, p2.x, p3.x, t), Interp(p0.y, p1.y, p2.y, p3.y, t)};
}

// At the first segment the missing neighbour is point 0 itself, so the starting tangent is half
// the first chord. The result is true for any input; an empty list gives (0, 0).
bool CCatmullRom::GetPosClamp(const CPointList& pts, int i, double t, double* x, double* y) {
    CVector2<double> p =
        Interp(ClampPoint(pts, i - 1), ClampPoint(pts, i), ClampPoint(pts, i + 1), ClampPoint(pts, i + 2), t);
    *x = p.x;
    *y = p.y;
    return true;
}

// With fewer than 3 points PredictPoint returns the end points, so the result equals that of
// GetPosClamp.
bool CCatmullRom::GetPosPredict(const CPointList& pts, int i, double t, double* x, double* y) {
    CVector2<double> p =
        Interp(PredictPoint(pts, i - 1), PredictPoint(pts, i), PredictPoint(pts, i + 1), PredictPoint(pts, i + 2), t);
    *x = p.x;
    *y = p.y;
    return true;
}

int CCatmullRom::SubdivNum(double length) {
    if (!(length >= 2.0)) return 1;  // NaN counts as short
    if (length <= 15.0) return 5;
    // Length 20 asks for 10 points and length 40 for 8, so the spacing widens from about 2 to
    // about 5 past 30.
    if (length <= 30.0) return StepCount(0.5 * length, kMaxSegmentSteps);
    return StepCount(length / 5.0, kMaxSegmentSteps);
}

void CCatmullRom::CreateStroke(const CPointList& in, CPointList& out) {
    // The output is emptied before the input is read, so the two must be different lists.
    out.clear();
    int n = static_cast<int>(in.size());
    if (n < 2) return;
    for (int s = 0; s + 1 < n; ++s) {
        CVector2<double> o = PredictPoint(in, s - 1);
        const CVector2<double>& p = in[s];
        const CVector2<double>& q = in[s + 1];
        CVector2<double> r = PredictPoint(in, s + 2);
        // Length estimate: five chords between the points at t = 0, 0.2, ..., 1.
        double length = 0.0;
        CVector2<double> prev = Interp(o, p, q, r, 0.0);
        for (int k = 1; k <= 5; ++k) {
            CVector2<double> cur = Interp(o, p, q, r, k * 0.2);
            length += Distance(cur.x - prev.x, cur.y - prev.y);
            prev = cur;
        }
        // The test is on the sampled curve, not on p == q: between two equal points the tangents
        // can still make a small loop, which is kept. If all points coincide, only the final point
        // is output.
        if (length == 0.0) continue;
        int count = SubdivNum(length);
        double step = 1.0 / count;
        // The segment's end is left to the next segment, or to the final point below.
        for (int k = 0; k < count; ++k) out.push_back(Interp(o, p, q, r, step * k));
    }
    out.push_back(in[n - 1]);
}

}  // namespace vuvo
