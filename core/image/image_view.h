// CImageViewWin32: the off-screen surface of a document view, panel view or preview. Views render into it
// with the ordinary CImage32 operations, then present it in a window with Display (or on a control's
// canvas with DisplayDC).
//
// The pixels are a buffer this object owns, 32-bit top-down with straight alpha, bytes B, G, R, A: the
// layout of Qt's QImage::Format_ARGB32, so the toolkit can wrap the rows without converting them. It is a
// CImage32 in every other respect, including the fallback to a 1 x 1 inline pixel when Resize fails, so a
// view that could not get memory can still be drawn into and displayed harmlessly.
//
// Presenting copies the pixels as they are onto the window's own surface, alpha ignored, through the
// installed SurfacePresenter (platform/surface_presenter.h); the window then shows them. Areas are clipped
// to the image and to the window; with no presenter installed nothing is shown.
#pragma once

#include "core/image/image32.h"
#include "platform/window_handle.h"

namespace vuvo {

struct NRECT;

class CImageViewWin32 : public CImage32 {
public:
    // An 8 x 8 surface.
    CImageViewWin32() : CImageViewWin32(8, 8) {}
    CImageViewWin32(int w, int h) { Resize(w, h); }

    // Row 0 of the surface and the distance between rows in bytes, for presenting it.
    const unsigned char* Bits() const { return reinterpret_cast<const unsigned char*>(PixelAddressNC(0, 0)); }
    int BytesPerLine() const { return stride; }

    // The whole image to (0, 0) of the window's client area.
    void Display(HWND window) const { Display(window, 0, 0); }
    // The whole image to (x, y).
    void Display(HWND window, int x, int y) const { Display(window, x, y, 0, 0, width, height); }
    // The w x h area at (sx, sy) of the image to (dx, dy).
    void Display(HWND window, int dx, int dy, int sx, int sy, int w, int h) const;
    // The area r of the image to the same place in the window.
    void Display(HWND window, const NRECT* r) const;

    // The same onto a control's canvas.
    void DisplayDC(HDC dc, int x, int y) const { DisplayDC(dc, x, y, 0, 0, width, height); }
    void DisplayDC(HDC dc, int dx, int dy, int sx, int sy, int w, int h) const;
    void DisplayDC(HDC dc, const NRECT* r) const;
};

}  // namespace vuvo
