// Plane geometry on two-point lines and point lists: the crossing of two lines, the foot of a perpendicular,
// the segment range test, the neighbours that spline and stroke builders take beyond the ends of a point list,
// and the nearest vertex and nearest segment of a polyline.
//
// Every comparison is exact, with no tolerance: a line is horizontal when its two y values are equal and
// vertical when its two x values are. A line whose two points coincide is accepted everywhere; each operation
// says what it does with one. All functions are pure and may run on any thread.
#pragma once

#include "tiles/geometry/vector2.h"

namespace vuvo {

// The infinite line through two points, or the segment between them; nothing is normalised or cached.
class CLine {
public:
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;

    CLine() = default;
    CLine(const CVector2<double>* a, const CVector2<double>* b) { Set(a, b); }
    CLine(double x1_, double y1_, double x2_, double y2_) { Set(x1_, y1_, x2_, y2_); }

    void Set(const CVector2<double>* a, const CVector2<double>* b) { Set(a->x, a->y, b->x, b->y); }
    void Set(double x1_, double y1_, double x2_, double y2_) {
        x1 = x1_;
        y1 = y1_;
        x2 = x2_;
        y2 = y2_;
    }

    // Crossing of the two infinite lines. False, with *out untouched, for parallel lines (both horizontal,
    // both vertical or exactly equal slopes), also when they lie on top of each other. A line whose points
    // coincide counts as horizontal when it is this line and as vertical when it is the other one. The
    // crossing need not lie on either segment.
    bool GetCrossPoint(const CLine* other, CVector2<double>* out) const;
    bool GetCrossPointNew(const CLine* other, CVector2<double>* out) const { return GetCrossPoint(other, out); }

    // Foot (*fx, *fy) of the perpendicular from p onto the infinite line and the distance from p to it; all
    // three are always written. With coinciding points the foot is the first point.
    void ToVirticalPoint(const CVector2<double>* p, double* dist, double* fx, double* fy) const;

    // The foot of the perpendicular from p falls on the segment, both ends included. A segment of zero
    // length has every point in range.
    bool InRange(const CVector2<double>* p) const;
};

// The point of the line through a and b at the given x, or at the given y. The line must be neither
// vertical nor horizontal.
void CrossX(const CVector2<double>& a, const CVector2<double>& b, double x, CVector2<double>& out);
void CrossY(const CVector2<double>& a, const CVector2<double>& b, double y, CVector2<double>& out);

// Point i of the list; beyond either end a neighbour a quarter of the end segment away that continues the
// turn of the last two segments once more. Lists of fewer than 3 points give their end point; an empty list
// gives (0, 0). How far i lies outside the list does not matter.
CVector2<double> PredictPoint(const CPointList& pts, int i);
// Point i with i clamped to the list; (0, 0) for an empty list.
CVector2<double> ClampPoint(const CPointList& pts, int i);

// Distance from (x, y) to the nearest point, whose index goes to *index; of equally near points the last
// wins. An empty list gives 0 with *index 0.
double NearestVertex(const CPointList& pts, double x, double y, int* index);

// Distance from (x, y) to the nearest perpendicular foot on the polyline (closed: with the segment from the
// last point back to the first). Only segments whose range holds the foot count; of equally near ones the
// first wins. *segment, *fx and *fy are written for the chosen segment; when none is in range the result is
// 0, *segment is -1 and the foot outputs are left as they were.
double NearestPos(const CPointList& pts, bool closed, double x, double y, int* segment, double* fx, double* fy);

}  // namespace vuvo
