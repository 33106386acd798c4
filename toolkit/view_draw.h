// Rubber bands: outlines drawn straight onto a window's surface outside its paint handler, black with a
// one-pixel white shadow so they show on any picture. The shadow lies one pixel below a shape that is
// wider than tall and one pixel to the right otherwise. A window that presents no surface draws nothing;
// the window's next picture overwrites the band.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/window_handle.h"
#include "toolkit/surface.h"

namespace vuvo {

// The end point is not drawn.
void ViewDrawLine(HWND window, int x1, int y1, int x2, int y2);
// The four edges as lines: top, bottom, left, right.
void ViewDrawRect(HWND window, int x, int y, int width, int height);
// The ellipse in the box, then its shadow.
void ViewDrawEllipse(HWND window, int left, int top, int right, int bottom);
// A white polyline through the points shifted by (+1, +1), then a black one through the points; closed only
// when the list repeats its first point.
void ViewDrawPolyline(HWND window, const std::vector<TSurfacePoint>& points);
// The same for points in doubles (any type with x and y), truncated toward zero.
template <class Point>
void ViewDrawPolygon(HWND window, const std::vector<Point>& points);
// The cubic Bezier curve through four points, then its shadow.
void ViewDrawBezier(HWND window, int x0, int y0, int x1, int y1, int x2, int y2, int x3, int y3);
// The curve from (x0, y0) to (x3, y3) shaped by one control point: the cubic with the control points
// 0.7 of the way from each end towards (cx, cy), truncated.
void ViewDrawBezier(HWND window, int x0, int y0, int cx, int cy, int x3, int y3);
// Does nothing.
void ViewDrawPixel(HWND window, int x, int y, uint32_t colour);

// A double truncated toward zero, limited to the int range (NaN gives 0).
int TruncateToInt(double v);

template <class Point>
void ViewDrawPolygon(HWND window, const std::vector<Point>& points) {
    std::vector<TSurfacePoint> truncated;
    truncated.reserve(points.size());
    for (const Point& p : points) truncated.push_back({TruncateToInt(p.x), TruncateToInt(p.y)});
    ViewDrawPolyline(window, truncated);
}

}  // namespace vuvo
