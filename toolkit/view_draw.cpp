/*
 * Draws two-tone outlines directly on the surface behind a window handle. Each drawing function
 * opens a WindowCanvas, returns at once when that gives no surface, and otherwise draws the black
 * and white passes; the canvas asks for a repaint as it goes out of scope. The rectangle and the
 * one-control curve draw through the other functions instead. Coordinate arithmetic is widened or
 * saturated so that extreme input cannot overflow int.
 */
#include "toolkit/view_draw.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "toolkit/qt/control_impl.h"

namespace vuvo {

namespace {

constexpr TBpp32 kBlack{0xFF000000u};
constexpr TBpp32 kWhite{0xFFFFFFFFu};

// Adds in 64 bits and limits the result, so INT_MAX shifted by 1 stays INT_MAX.
int Shift(int v, int by) { return static_cast<int>(std::clamp<int64_t>(int64_t{v} + by, INT_MIN, INT_MAX)); }

// The distance between two ints can exceed int, hence the 64-bit result.
int64_t Span(int a, int b) { return std::llabs(int64_t{a} - b); }

// The surface of the window, or null when it presents none; the window repaints once the caller is done.
class WindowCanvas {
public:
    explicit WindowCanvas(HWND window) : control_(FindControl(window)) {
        if (control_ && ImplOf(*control_).surfaceWidget) surface_ = &SurfaceOf(ImplOf(*control_));
    }
    ~WindowCanvas() {
        // A surface implies a control, so control_ needs no test of its own here.
        if (surface_) control_->Invalidate();
    }
    // A copy would request the repaint a second time.
    WindowCanvas(const WindowCanvas&) = delete;
    WindowCanvas& operator=(const WindowCanvas&) = delete;

    CImageViewWin32* Surface() const { return surface_; }

private:
    TWinControl* control_;
    CImageViewWin32* surface_ = nullptr;
};

// Shadow offset: one pixel down for a shape wider than tall, else one to the right.
void ShadowOffset(int64_t width, int64_t height, int* dx, int* dy) {
    // The test is strict, so equal sides take the shadow on the right: 10 by 3 goes down, 5 by 5
    // goes right.
    const bool flat = height < width;
    *dx = flat ? 0 : 1;
    *dy = flat ? 1 : 0;
}

void Bezier(CImage32& s, int x0, int y0, int x1, int y1, int x2, int y2, int x3, int y3, int dx, int dy,
            TBpp32 colour) {
    SurfaceBezier(s, {Shift(x0, dx), Shift(y0, dy)}, {Shift(x1, dx), Shift(y1, dy)}, {Shift(x2, dx), Shift(y2, dy)},
                  {Shift(x3, dx), Shift(y3, dy)}, colour);
}

}  // namespace

int TruncateToInt(double v) {
    // NaN is the one value not equal to itself. It and the limits are handled before the cast,
    // which is undefined for values outside int; -3.9 gives -3 and 3e9 gives INT_MAX.
    if (!(v == v)) return 0;
    if (v <= -2147483648.0) return INT_MIN;
    if (v >= 2147483647.0) return INT_MAX;
    return static_cast<int>(v);
}

void ViewDrawLine(HWND window, int x1, int y1, int x2, int y2) {
    WindowCanvas canvas(window);
    CImageViewWin32* s = canvas.Surface();
    if (!s) return;
    int dx, dy;
    ShadowOffset(Span(x1, x2), Span(y1, y2), &dx, &dy);
    SurfaceLine(*s, x1, y1, x2, y2, kBlack);
    // The white pass comes second, so it wins where the two overlap. ViewDrawPolyline uses the
    // opposite order.
    SurfaceLine(*s, Shift(x1, dx), Shift(y1, dy), Shift(x2, dx), Shift(y2, dy), kWhite);
}

void ViewDrawRect(HWND window, int x, int y, int width, int height) {
    const int right = Shift(x, width);
    const int bottom = Shift(y, height);
    // Each edge picks its own shadow: below for the horizontal ones, to the right for the vertical
    // ones. With x 0 and width 10 the right edge lies on column 10.
    ViewDrawLine(window, x, y, right, y);
    ViewDrawLine(window, x, bottom, right, bottom);
    ViewDrawLine(window, x, y, x, bottom);
    ViewDrawLine(window, right, y, right, bottom);
}

void ViewDrawEllipse(HWND window, int left, int top, int right, int bottom) {
    WindowCanvas canvas(window);
    CImageViewWin32* s = canvas.Surface();
    if (!s) return;
    int dx, dy;
    ShadowOffset(Span(left, right), Span(top, bottom), &dx, &dy);
    SurfaceEllipse(*s, left, top, right, bottom, kBlack);
    SurfaceEllipse(*s, Shift(left, dx), Shift(top, dy), Shift(right, dx), Shift(bottom, dy), kWhite);
}

void ViewDrawPolyline(HWND window, const std::vector<TSurfacePoint>& points) {
    WindowCanvas canvas(window);
    CImageViewWin32* s = canvas.Surface();
    if (!s) return;
    std::vector<TSurfacePoint> shadow(points);
    // The diagonal shift is the same for the whole list, whatever its shape, unlike the offset
    // chosen by ShadowOffset.
    for (TSurfacePoint& p : shadow) p = {Shift(p.x, 1), Shift(p.y, 1)};
    SurfacePolyline(*s, shadow, kWhite);
    SurfacePolyline(*s, points, kBlack);
}

void ViewDrawBezier(HWND window, int x0, int y0, int x1, int y1, int x2, int y2, int x3, int y3) {
    WindowCanvas canvas(window);
    CImageViewWin32* s = canvas.Surface();
    if (!s) return;
    int dx, dy;
    // Only the end points decide the side of the shadow; the control points do not count, so a
    // curve that ends where it starts has it on the right.
    ShadowOffset(Span(x0, x3), Span(y0, y3), &dx, &dy);
    Bezier(*s, x0, y0, x1, y1, x2, y2, x3, y3, 0, 0, kBlack);
    Bezier(*s, x0, y0, x1, y1, x2, y2, x3, y3, dx, dy, kWhite);
}

void ViewDrawBezier(HWND window, int x0, int y0, int cx, int cy, int x3, int y3) {
    // 0.7 rather than the 2/3 of an exact quadratic: the curve bends a little more towards the control.
    const int x1 = TruncateToInt(x0 + (static_cast<double>(cx) - x0) * 0.7);
    const int y1 = TruncateToInt(y0 + (static_cast<double>(cy) - y0) * 0.7);
    const int x2 = TruncateToInt(x3 + (static_cast<double>(cx) - x3) * 0.7);
    const int y2 = TruncateToInt(y3 + (static_cast<double>(cy) - y3) * 0.7);
    ViewDrawBezier(window, x0, y0, x1, y1, x2, y2, x3, y3);
}

void ViewDrawPixel(HWND, int, int, uint32_t) {}

}  // namespace vuvo
