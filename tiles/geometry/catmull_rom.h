// Uniform Catmull-Rom splines: the curve through a point list whose tangent at each point is half the
// difference of its neighbours. Interpolation of a value or a point between four neighbours, positions on the
// spline through a point list with the end neighbours repeated or predicted, and the smooth polyline through a
// list of control points that strokes and anchor curves are drawn along.
//
// All functions are pure and may run on any thread.
#pragma once

#include "tiles/geometry/vector2.h"

namespace vuvo {

class CCatmullRom {
public:
    // The segment from p1 (t = 0) to p2 (t = 1) with tangents (p2 - p0) / 2 and (p3 - p1) / 2; t is not
    // clamped. A point is interpolated coordinate by coordinate.
    static double Interp(double p0, double p1, double p2, double p3, double t);
    static CVector2<double> Interp(const CVector2<double>& p0, const CVector2<double>& p1, const CVector2<double>& p2,
                                   const CVector2<double>& p3, double t);

    // The point at t of segment i (point i to point i + 1), its outer neighbours clamped to the list's ends.
    static bool GetPosClamp(const CPointList& pts, int i, double t, double* x, double* y);
    // The same with the outer neighbours predicted beyond the ends (PredictPoint).
    static bool GetPosPredict(const CPointList& pts, int i, double t, double* x, double* y);

    // Points per segment of the given length: 1 below 2, 5 up to 15, length / 2 up to 30, then length / 5.
    static int SubdivNum(double length);

    // The smooth polyline through the control points: each segment sampled from its start, the last point
    // appended once at the end. Segments of zero length add nothing; fewer than 2 points give an empty list.
    static void CreateStroke(const CPointList& in, CPointList& out);
};

}  // namespace vuvo
