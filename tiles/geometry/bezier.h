// The cubic Bezier segment, one coordinate at a time: CBezier holds the four control values of x or of y,
// and a path keeps one array of each. CBezierPos is a whole segment in one record. Also the chord-length
// estimate of a segment and the segment between two points whose handles follow the neighbouring points.
#pragma once

#include "tiles/geometry/vector2.h"

namespace vuvo {

// B(t) = (1 - t)^3 p0 + 3t(1 - t)^2 p1 + 3t^2(1 - t) p2 + t^3 p3; t is not clamped, so values outside
// 0 .. 1 extrapolate the cubic. B(0) is exactly p0 and B(1) exactly p3.
struct CBezier {
    double p0 = 0.0;
    double p1 = 0.0;
    double p2 = 0.0;
    double p3 = 0.0;

    void SetParams(double a, double b, double c, double d) {
        p0 = a;
        p1 = b;
        p2 = c;
        p3 = d;
    }
    void GetParams(double* a, double* b, double* c, double* d) const {
        *a = p0;
        *b = p1;
        *c = p2;
        *d = p3;
    }
    // The handles sit on the ends (exact comparison): the segment is straight in this coordinate.
    bool IsLinear() const { return p0 == p1 && p2 == p3; }
    double GetPos(double t) const {
        double u = 1.0 - t;
        return u * u * u * p0 + 3.0 * t * u * u * p1 + 3.0 * t * t * u * p2 + t * t * t * p3;
    }
    // Minimum and maximum of the control values, a bound of the curve.
    void GetRange(double* lo, double* hi) const;
    void Move(double d) {
        p0 += d;
        p1 += d;
        p2 += d;
        p3 += d;
    }

    friend bool operator==(const CBezier&, const CBezier&) = default;
};

struct CBezierPos {
    double x0 = 0.0, x1 = 0.0, x2 = 0.0, x3 = 0.0;
    double y0 = 0.0, y1 = 0.0, y2 = 0.0, y3 = 0.0;
};

// Length of the segment estimated by n equal chords; 0 when n <= 0.
double BezierLength(const CBezier* x, const CBezier* y, int n);
double BezierLength(const CBezierPos* pos, int n);

// The segment from p1 to p2 with handles along the neighbours' chords: bx = (p1.x, p1.x + (p2.x - p0.x)·k,
// p2.x - (p3.x - p1.x)·k, p2.x), by the same in y.
void PointsToBezier(const CVector2<double>* p0, const CVector2<double>* p1, const CVector2<double>* p2,
                    const CVector2<double>* p3, CBezier* bx, CBezier* by, double k);

}  // namespace vuvo
