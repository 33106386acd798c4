// Line crossings, perpendicular feet, range tests, end neighbours and nearest searches on point lists.
#include "tiles/geometry/line_geometry.h"

#include <cmath>

#include "core/pixel/pixel.h"

namespace vuvo {

bool CLine::GetCrossPoint(const CLine* other, CVector2<double>* out) const {
    const CLine& o = *other;
    bool horizontal = y1 == y2;
    bool vertical = x1 == x2;
    bool otherHorizontal = o.y1 == o.y2;
    bool otherVertical = o.x1 == o.x2;
    // The order of these tests decides what a degenerate line means: one whose points coincide is taken
    // as horizontal when it is this line, and as vertical first when it is the other line.
    if (horizontal) {
        if (otherVertical) {
            *out = {o.x1, y1};
            return true;
        }
        if (otherHorizontal) return false;
        // The other line is neither vertical nor horizontal here, so neither of its differences is
        // zero. For y1 = 4 and a line from (0, 0) to (2, 4), so is 2 and the crossing is (2, 4).
        double so = (o.y2 - o.y1) / (o.x2 - o.x1);
        *out = {o.x1 + (y1 - o.y1) / so, y1};
        return true;
    }
    if (vertical) {
        if (otherHorizontal) {
            *out = {x1, o.y1};
            return true;
        }
        if (otherVertical) return false;
        double so = (o.y2 - o.y1) / (o.x2 - o.x1);
        *out = {x1, o.y1 + (x1 - o.x1) * so};
        return true;
    }
    // Both differences of this line are nonzero from here on, because the horizontal and vertical
    // cases have returned.
    double s = (y2 - y1) / (x2 - x1);
    if (otherHorizontal) {
        *out = {x1 + (o.y1 - y1) / s, o.y1};
        return true;
    }
    if (otherVertical) {
        *out = {o.x1, y1 + (o.x1 - x1) * s};
        return true;
    }
    double so = (o.y2 - o.y1) / (o.x2 - o.x1);
    // Slopes that differ only slightly still count as crossing, and the point can then lie very
    // far away.
    if (s == so) return false;
    double c = y1 - s * x1;
    double co = o.y1 - so * o.x1;
    // Solves s * x + c = so * x + co. For y = x and y = -x + 4 this is (4 - 0) / (1 + 1) = 2, and
    // the crossing is (2, 2).
    double x = (co - c) / (s - so);
    *out = {x, s * x + c};
    return true;
}

void CLine::ToVirticalPoint(const CVector2<double>* p, double* dist, double* fx, double* fy) const {
    // Has to come before the vertical test, which coinciding points also pass and which would take
    // the foot's y from p.
    if (x1 == x2 && y1 == y2) {
        *fx = x1;
        *fy = y1;
        *dist = Distance(p->x - x1, p->y - y1);
        return;
    }
    if (x1 == x2) {
        *fx = x1;
        *fy = p->y;
        *dist = std::fabs(x1 - p->x);
        return;
    }
    if (y1 == y2) {
        *fx = p->x;
        *fy = y1;
        *dist = std::fabs(y1 - p->y);
        return;
    }
    double s = (y2 - y1) / (x2 - x1);
    double c = y1 - s * x1;
    // m is the slope of the perpendicular. It has the opposite sign to s, so s - m below does not
    // cancel to zero. For the line y = x and p = (4, 0), m is -1, the foot is (2, 2) and the
    // distance is the root of 8.
    double m = -1.0 / s;
    double footX = (p->y - m * p->x - c) / (s - m);
    double footY = s * footX + c;
    *fx = footX;
    *fy = footY;
    *dist = Sqrt2((p->x - footX) * (p->x - footX) + (p->y - footY) * (p->y - footY));
}

bool CLine::InRange(const CVector2<double>* p) const {
    CVector2<double> a(x1, y1), b(x2, y2);
    CVector2<double> u = Normalize(*p - a);
    CVector2<double> v = Normalize(b - a);
    CVector2<double> w = Normalize(*p - b);
    CVector2<double> z = Normalize(a - b);
    // Only the signs matter: p is in range when the angles at a and at b are both at most 90
    // degrees. For a = (0, 0), b = (10, 0) and p = (12, 5) the second product is negative, so p
    // lies beyond b.
    return Dot(u, v) >= 0.0 && Dot(w, z) >= 0.0;
}

void CrossX(const CVector2<double>& a, const CVector2<double>& b, double x, CVector2<double>& out) {
    double s = (b.y - a.y) / (b.x - a.x);
    // The point is computed in full before it is assigned, so out may be the same object as a or
    // b.
    out = {x, a.y + (x - a.x) * s};
}

void CrossY(const CVector2<double>& a, const CVector2<double>& b, double y, CVector2<double>& out) {
    double s = (b.y - a.y) / (b.x - a.x);
    out = {a.x + (y - a.y) / s, y};
}

namespace {

// Direction of the vector from `from` to `to`; 0 for coinciding points.
double DirectionAngle(const CVector2<double>& from, const CVector2<double>& to) {
    double dx = to.x - from.x, dy = to.y - from.y;
    if (dx == 0.0 && dy == 0.0) return 0.0;
    return std::atan2(dy, dx);
}

// The neighbour beyond p0, where p0 is the end point, p1 the next one inward and p2 the one after that.
CVector2<double> PredictBeyond(const CVector2<double>& p0, const CVector2<double>& p1, const CVector2<double>& p2) {
    double a1 = DirectionAngle(p1, p0);
    double a2 = DirectionAngle(p2, p1);
    // Repeats the last turn once more. With p2 = (0, 0), p1 = (4, 0) and p0 = (4, 4), a2 is 0 and
    // a1 is 90 degrees, so a is 180 degrees and, with len = 1, the result is (3, 4). A difference
    // that is off by a full turn does no harm, as sine and cosine repeat.
    double a = a1 + (a1 - a2);
    double len = 0.25 * Distance(p0.x - p1.x, p0.y - p1.y);
    return {p0.x + len * std::cos(a), p0.y + len * std::sin(a)};
}

}  // namespace

CVector2<double> PredictPoint(const CPointList& pts, int i) {
    int n = static_cast<int>(pts.size());
    if (n == 0) return {};
    if (i >= 0 && i < n) return pts[i];
    if (i < 0) {
        if (n < 3) return pts[0];
        return PredictBeyond(pts[0], pts[1], pts[2]);
    }
    if (n < 3) return pts[n - 1];
    // The points are passed from the end inward, which lets the same helper serve both ends of the
    // list.
    return PredictBeyond(pts[n - 1], pts[n - 2], pts[n - 3]);
}

CVector2<double> ClampPoint(const CPointList& pts, int i) {
    int n = static_cast<int>(pts.size());
    if (n == 0) return {};
    if (i < 0) return pts[0];
    if (i >= n) return pts[n - 1];
    return pts[i];
}

double NearestVertex(const CPointList& pts, double x, double y, int* index) {
    *index = 0;
    double best = 0.0;
    for (size_t k = 0; k < pts.size(); ++k) {
        double dx = pts[k].x - x, dy = pts[k].y - y;
        // Squared distances order the points just as distances do, so one root at the end is
        // enough.
        double d = dx * dx + dy * dy;
        if (k == 0 || d <= best) {
            best = d;
            *index = static_cast<int>(k);
        }
    }
    return Sqrt2(best);
}

double NearestPos(const CPointList& pts, bool closed, double x, double y, int* segment, double* fx, double* fy) {
    *segment = -1;
    double best = 0.0;
    int n = static_cast<int>(pts.size());
    // Four points have 3 segments when open and 4 when closed. An empty list gives -1 or 0, so the
    // loop does not run and pts is not indexed.
    int count = n - 1 + (closed ? 1 : 0);
    CVector2<double> p(x, y);
    for (int k = 0; k < count; ++k) {
        const CVector2<double>& a = pts[k];
        // Wraps to the first point for the closing segment; an open polyline stops before k + 1
        // reaches n.
        const CVector2<double>& b = pts[k + 1 == n ? 0 : k + 1];
        CLine line(&a, &b);
        // A point outside a convex corner can be out of range of both segments that meet there, so
        // the corner itself is not considered.
        if (!line.InRange(&p)) continue;
        double dist, footX, footY;
        line.ToVirticalPoint(&p, &dist, &footX, &footY);
        // The negative segment index marks that there is no candidate yet. best starts at 0, so
        // the distance test alone would not accept a first one.
        if (*segment < 0 || dist < best) {
            *segment = k;
            *fx = footX;
            *fy = footY;
            best = dist;
        }
    }
    // A point on the polyline also gives 0, so callers have to check *segment to tell that from no
    // segment in range.
    return best;
}

}  // namespace vuvo
