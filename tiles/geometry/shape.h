// Outline polygons of the shapes that tools and objects draw: rectangles, rounded rectangles, ellipses,
// regular polygons and stars, thick segments and polylines, and the two outlines of a frame along a polygon.
// The outlines are lists of points in image coordinates (x to the right, y downwards), filled by the polygon
// fills or drawn as outlines by their users.
//
// An outline is never closed by repeating its first point, except by CloseVertex. Angles are in radians; a
// positive angle turns clockwise on screen. "The right-hand side" of a direction of travel is the side its
// normal points to, with y downwards: travelling in +x, the right-hand side is +y.
#pragma once

#include <vector>

#include "core/geometry/rect.h"
#include "tiles/geometry/vector2.h"

namespace vuvo {

class CShape {
public:
    // The outline; every generator except NAngle and CloseVertex replaces it.
    CPointList points;
    // Kept null; no generator uses it.
    NRECT rect;

    // Corners of a w x h rectangle centred on (cx, cy) from the top-left, clockwise on screen, then turned
    // about the centre.
    void Rect(double cx, double cy, double w, double h, double angle);
    // The same with the edge midpoints between the corners: top-left, top, top-right, right, ...
    void Rect8(double cx, double cy, double w, double h, double angle);
    // A rounded rectangle, unrotated, into the given list: corner radius min(w, h) / 2 x ratio, 16 to 256
    // steps per corner (one per 8 units of arc), clockwise on screen from the left end of the top edge.
    // Ratio 0 repeats each corner point.
    static void SetRoundRect(CPointList& list, double cx, double cy, double w, double h, double ratio);
    void RoundRect(double cx, double cy, double w, double h, double angle, double ratio);
    // The ellipse inscribed in w x h, turned by angle, with one vertex per 8 units of the larger
    // circumference (32 to 512); the first point is the end of the turned x semi-axis.
    void Ellipse(double cx, double cy, double w, double h, double angle);
    void Ellipse(double cx, double cy, double r);
    // Appends a regular n-gon of circumradius r whose first vertex points straight up before turning;
    // nothing for n < 3.
    void NAngle(double cx, double cy, int n, double r, double angle);

    // The quadrilateral around the segment with half-widths w0 at the start and w1 at the end.
    void NLine(double x0, double y0, double w0, double x1, double y1, double w1);
    // The same with square ends, each pushed out along the segment by its half-width.
    void NLineCap(double x0, double y0, double w0, double x1, double y1, double w1);
    // The triangle with a base of half-width w at the start and its apex at the end.
    void NLineTri(double x0, double y0, double x1, double y1, double w);
    // The diamond from start to end with half-width w at the fraction t of the segment.
    void NLineDia(double x0, double y0, double x1, double y1, double w, double t);
    // The outline of an open polyline of total width w: along the right-hand side from the first point to
    // the last, then back along the left; flat ends and no miter limit. Fewer than 2 points leave the list
    // as it was.
    void NLine(const CPointList& line, double w);

    // A star of n points: tips of radius r, the notches between them at r x ratio; the first point is the top
    // tip. n <= 0 gives an empty list.
    void Gear(double cx, double cy, double r, double ratio, int n);
    // Appends a copy of the first point, if any.
    void CloseVertex();
};

// A frame along a closed polygon as a pair of outlines, for an even-odd fill.
class CShape2 {
public:
    std::vector<CPointList> lists;

    // Replaces the lists with two outlines, one point per vertex of the polygon. With inner set, list 0 is
    // the polygon moved inward by width (the side judged by ClockWise) and list 1 the polygon itself, so the
    // frame lies just inside the outline; with inner clear the frame of that width is centred on it.
    void Frame(const CPointList& poly, double width, bool inner);
};

}  // namespace vuvo
