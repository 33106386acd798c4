/*
 * Finds the control behind a window handle or a canvas and copies the caller's pixels into its
 * surface through one shared routine. That routine clips the block, copies the visible rows and
 * then requests a repaint of just that area, at once or with the next frame. Two static counters
 * record which way was taken.
 */
#include "toolkit/qt/qt_surface_presenter.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/pen.h"
#include "toolkit/qt/control_impl.h"
#include "toolkit/qt/pixel_rows.h"

namespace vuvo {

namespace {

bool Present(TControl* control, int x, int y, const TPresentedPixels& pixels) {
    if (!control) return false;
    SurfaceWidget* widget = ImplOf(*control).surfaceWidget;
    if (!widget || !pixels.bits) return false;
    CImageViewWin32& surface = widget->Surface();
    // The clip is computed in 64 bits so that x + w cannot overflow an int. With x = -10, w = 100
    // and a surface 50 wide, x0 is 0 and x1 is 50, and the source starts 10 pixels (40 bytes) into
    // its row.
    const int64_t x0 = std::max<int64_t>(x, 0);
    const int64_t y0 = std::max<int64_t>(y, 0);
    const int64_t x1 = std::min<int64_t>(int64_t{x} + pixels.w, surface.width);
    const int64_t y1 = std::min<int64_t>(int64_t{y} + pixels.h, surface.height);
    // A block wholly outside counts as presented: false is kept for controls without a surface and
    // for null pixels.
    if (x0 >= x1 || y0 >= y1) return true;
    const uint8_t* src = pixels.bits + (y0 - y) * pixels.stride + (x0 - x) * 4;
    auto* dst = reinterpret_cast<uint8_t*>(surface.PixelAddressNC(static_cast<int>(x0), static_cast<int>(y0)));
    CopyPixelRows(dst, surface.BytesPerLine(), src, pixels.stride, static_cast<size_t>(x1 - x0) * sizeof(TBpp32),
                  static_cast<int>(y1 - y0));
    if (!widget->InPaint()) {
        const QRect area(static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
                         static_cast<int>(y1 - y0));
        // A pen drawing with low latency sees each sample now, not merged into the next frame.
        if (PenPresentImmediate() && widget->isVisible()) {
            widget->repaint(area);
            ++QtSurfacePresenterImpl::immediateRepaints;
        } else {
            widget->update(area);
            ++QtSurfacePresenterImpl::deferredUpdates;
        }
    }
    return true;
}

}  // namespace

uint64_t QtSurfacePresenterImpl::immediateRepaints = 0;
uint64_t QtSurfacePresenterImpl::deferredUpdates = 0;

bool QtSurfacePresenterImpl::PresentOnWindow(HWND window, int x, int y, const TPresentedPixels& pixels) {
    return Present(FindControl(window), x, y, pixels);
}

bool QtSurfacePresenterImpl::PresentOnCanvas(HDC canvas, int x, int y, const TPresentedPixels& pixels) {
    return Present(FindCanvasControl(canvas), x, y, pixels);
}

}  // namespace vuvo
