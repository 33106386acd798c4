// Chord lengths of cubic segments and the segment between two points of a sampled stroke.
#include "tiles/geometry/bezier.h"

#include <algorithm>

#include "core/pixel/pixel.h"

namespace vuvo {

void CBezier::GetRange(double* lo, double* hi) const {
    *lo = std::min(std::min(p0, p1), std::min(p2, p3));
    *hi = std::max(std::max(p0, p1), std::max(p2, p3));
}

double BezierLength(const CBezier* x, const CBezier* y, int n) {
    if (n <= 0) return 0.0;
    double step = 1.0 / n;
    double t = 0.0;
    double px = x->GetPos(0.0), py = y->GetPos(0.0);
    double length = 0.0;
    // The parameter advances by adding the step, as the subdivision counts were tuned with.
    for (int k = 0; k < n; ++k) {
        t += step;
        double cx = x->GetPos(t), cy = y->GetPos(t);
        length += Distance(cx - px, cy - py);
        px = cx;
        py = cy;
    }
    return length;
}

double BezierLength(const CBezierPos* pos, int n) {
    CBezier x, y;
    x.SetParams(pos->x0, pos->x1, pos->x2, pos->x3);
    y.SetParams(pos->y0, pos->y1, pos->y2, pos->y3);
    return BezierLength(&x, &y, n);
}

void PointsToBezier(const CVector2<double>* p0, const CVector2<double>* p1, const CVector2<double>* p2,
                    const CVector2<double>* p3, CBezier* bx, CBezier* by, double k) {
    bx->SetParams(p1->x, p1->x + (p2->x - p0->x) * k, p2->x - (p3->x - p1->x) * k, p2->x);
    by->SetParams(p1->y, p1->y + (p2->y - p0->y) * k, p2->y - (p3->y - p1->y) * k, p2->y);
}

}  // namespace vuvo
