// Presenting a CImageViewWin32: the source area clipped to the image, then handed to the presenter.
#include "core/image/image_view.h"

#include <algorithm>
#include <cstdint>

#include "core/geometry/rect.h"
#include "platform/surface_presenter.h"

namespace vuvo {

namespace {

// The part of the w x h area at (sx, sy) that lies in the image, and where it goes once (dx, dy) moves
// with it. False when nothing of the area is in the image.
bool ClipSource(const CImageViewWin32& img, int* dx, int* dy, int sx, int sy, int w, int h,
                TPresentedPixels* out) {
    const int64_t x0 = std::max<int64_t>(sx, 0);
    const int64_t y0 = std::max<int64_t>(sy, 0);
    const int64_t x1 = std::min<int64_t>(int64_t{sx} + w, img.width);
    const int64_t y1 = std::min<int64_t>(int64_t{sy} + h, img.height);
    if (x0 >= x1 || y0 >= y1) return false;
    // Positions far outside any window are still passed on exactly; the presenter clips them.
    *dx = static_cast<int>(std::clamp<int64_t>(*dx + (x0 - sx), INT32_MIN, INT32_MAX));
    *dy = static_cast<int>(std::clamp<int64_t>(*dy + (y0 - sy), INT32_MIN, INT32_MAX));
    out->bits = img.Bits() + y0 * img.BytesPerLine() + x0 * 4;
    out->stride = img.BytesPerLine();
    out->w = static_cast<int>(x1 - x0);
    out->h = static_cast<int>(y1 - y0);
    return true;
}

}  // namespace

void CImageViewWin32::Display(HWND window, int dx, int dy, int sx, int sy, int w, int h) const {
    TPresentedPixels pixels;
    if (ClipSource(*this, &dx, &dy, sx, sy, w, h, &pixels))
        CurrentSurfacePresenter().PresentOnWindow(window, dx, dy, pixels);
}

void CImageViewWin32::Display(HWND window, const NRECT* r) const {
    Display(window, r->x, r->y, r->x, r->y, r->w, r->h);
}

void CImageViewWin32::DisplayDC(HDC dc, int dx, int dy, int sx, int sy, int w, int h) const {
    TPresentedPixels pixels;
    if (ClipSource(*this, &dx, &dy, sx, sy, w, h, &pixels))
        CurrentSurfacePresenter().PresentOnCanvas(dc, dx, dy, pixels);
}

void CImageViewWin32::DisplayDC(HDC dc, const NRECT* r) const {
    DisplayDC(dc, r->x, r->y, r->x, r->y, r->w, r->h);
}

}  // namespace vuvo
