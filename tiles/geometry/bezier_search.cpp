// Nearest-point searches on a Bezier path: a coarse pass over every segment, then a fine pass over the chosen
// segment whose step count follows the segment's length (two samples per pixel).
#include <cmath>

#include "core/pixel/pixel.h"
#include "tiles/geometry/bezier_path.h"
#include "tiles/geometry/step_count.h"

namespace vuvo {

double NearestPos(const CBezierPath* path, double x, double y, int* segment, double* t) {
    *segment = 0;
    *t = 0.0;
    const std::vector<CBezier>& bx = path->X();
    const std::vector<CBezier>& by = path->Y();
    int n = path->Count();
    if (n == 0) return 0.0;
    double best = 0.0;
    bool first = true;
    // Of equally near samples the later one wins, in both passes.
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < 6; ++j) {
            double tt = j / 6.0;
            double dx = bx[i].GetPos(tt) - x, dy = by[i].GetPos(tt) - y;
            double d = dx * dx + dy * dy;
            if (first || d <= best) {
                best = d;
                *segment = i;
                *t = tt;
                first = false;
            }
        }
    }
    int i = *segment;
    int c = StepCount(2.0 * path->Length(i, 16), kMaxSearchSteps);
    for (int k = 0; k < c; ++k) {
        double tt = static_cast<double>(k) / c;
        double dx = bx[i].GetPos(tt) - x, dy = by[i].GetPos(tt) - y;
        double d = dx * dx + dy * dy;
        if (k == 0 || d <= best) {
            best = d;
            *t = tt;
        }
    }
    return Sqrt2(best);
}

double NearestPosX(const CBezierPath* path, double x, double /*y*/, int* segment, double* t) {
    *segment = 0;
    *t = 0.0;
    const std::vector<CBezier>& bx = path->X();
    for (int i = 0; i < path->Count(); ++i) {
        if (bx[i].p0 <= x && x < bx[i].p3) *segment = i;
    }
    int i = *segment;
    int c = StepCount(2.0 * path->Length(i, 16), kMaxSearchSteps);
    if (c <= 0) return 0.0;
    double best = 0.0;
    for (int k = 0; k < c; ++k) {
        double tt = static_cast<double>(k) / c;
        double d = std::fabs(x - bx[i].GetPos(tt));
        if (k == 0 || d <= best) {
            best = d;
            *t = tt;
        }
    }
    return best;
}

}  // namespace vuvo
