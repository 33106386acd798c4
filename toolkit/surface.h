// TSurface: the pixels a window or paint box presents, a 32-bit top-down BGRA buffer in the layout of
// Qt's Format_ARGB32 (TBpp32, straight alpha). Alpha is ignored when the surface is shown. Code draws into
// it the way the engine draws onto a window's device context: pictures copied in, rubber bands drawn
// over them; the next copy of the picture overwrites a band, as a repaint does on a real window.
//
// The line drawing follows the pen of a device context: a line from one point to another leaves out its
// end point, and a polyline leaves out only its last point. Every drawing clips to the surface and costs
// time in proportion to the pixels it can touch, whatever the coordinates.
#pragma once

#include <cstddef>
#include <vector>

#include "core/pixel.h"

namespace vuvo {

class TSurface {
public:
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Row y, left to right; null outside the surface.
    TBpp32* Row(int y);
    const TBpp32* Row(int y) const;
    // Changes the size, keeping the pixels both sizes share; new pixels are 0. Negative sizes count as 0.
    void Resize(int width, int height);
    // Does nothing outside the surface.
    void SetPixel(int x, int y, TBpp32 colour);
    // Copies a width x height block whose rows lie `stride` pixels apart to (x, y), clipped.
    void Copy(int x, int y, const TBpp32* pixels, int width, int height, ptrdiff_t stride);

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<TBpp32> pixels_;
};

struct TSurfacePoint {
    int x = 0;
    int y = 0;
};

// A one-pixel line from (x1, y1) towards (x2, y2); the end point is not drawn.
void SurfaceLine(TSurface& surface, int x1, int y1, int x2, int y2, TBpp32 colour);
// Lines through the points in order; only the last point is left out. The outline closes only when the
// list repeats its first point.
void SurfacePolyline(TSurface& surface, const std::vector<TSurfacePoint>& points, TBpp32 colour);
// The ellipse inscribed in the box left .. right - 1, top .. bottom - 1.
void SurfaceEllipse(TSurface& surface, int left, int top, int right, int bottom, TBpp32 colour);
// The cubic Bezier curve from p0 to p3 with the control points p1 and p2.
void SurfaceBezier(TSurface& surface, TSurfacePoint p0, TSurfacePoint p1, TSurfacePoint p2, TSurfacePoint p3,
                   TBpp32 colour);

}  // namespace vuvo
