// Drawing on a window's surface the way the engine draws on a window's device context: one-pixel lines,
// polylines, ellipses and Bezier curves in a solid colour, for the rubber bands of toolkit/view_draw.h.
// The surface of a form or paint box is a CImageViewWin32 (core/image_view.h), 32-bit top-down BGRA in
// the layout of Qt's Format_ARGB32; these functions draw into any CImage32.
//
// The line drawing follows the pen of a device context: a line from one point to another leaves out its
// end point, and a polyline leaves out only its last point. Every drawing clips to the surface and costs
// time in proportion to the pixels it can touch, whatever the coordinates.
#pragma once

#include <vector>

#include "core/image/image32.h"

namespace vuvo {

struct TSurfacePoint {
    int x = 0;
    int y = 0;
};

// A one-pixel line from (x1, y1) towards (x2, y2); the end point is not drawn.
void SurfaceLine(CImage32& surface, int x1, int y1, int x2, int y2, TBpp32 colour);
// Lines through the points in order; only the last point is left out. The outline closes only when the
// list repeats its first point.
void SurfacePolyline(CImage32& surface, const std::vector<TSurfacePoint>& points, TBpp32 colour);
// The ellipse inscribed in the box left .. right - 1, top .. bottom - 1.
void SurfaceEllipse(CImage32& surface, int left, int top, int right, int bottom, TBpp32 colour);
// The cubic Bezier curve from p0 to p3 with the control points p1 and p2.
void SurfaceBezier(CImage32& surface, TSurfacePoint p0, TSurfacePoint p1, TSurfacePoint p2, TSurfacePoint p3,
                   TBpp32 colour);

}  // namespace vuvo
