// Showing pixels in a window: how a view's off-screen surface (CImageViewWin32) reaches the screen. The
// engine hands the presenter rows of 32-bit top-down BGRA pixels (TBpp32 byte order, the layout of Qt's
// Format_ARGB32); the presenter copies them as they are onto the window's or canvas's own surface, alpha
// ignored, clipped to it, and has the window show them.
//
// The application installs the toolkit's presenter at start-up with InstallSurfacePresenter; until then a
// headless default presents nothing, so views render and "display" without any window system.
#pragma once

#include <cstdint>

#include "platform/service_slot.h"
#include "platform/window_handle.h"

namespace vuvo {

// A w x h block of pixels: row 0 at `bits`, rows `stride` bytes apart.
struct TPresentedPixels {
    const uint8_t* bits = nullptr;
    int stride = 0;
    int w = 0;
    int h = 0;
};

class SurfacePresenter {
public:
    virtual ~SurfacePresenter() = default;
    // Copies the block to (x, y) of the window's client area. False when the window is not one that
    // presents pixels (or no longer exists).
    virtual bool PresentOnWindow(HWND window, int x, int y, const TPresentedPixels& pixels) = 0;
    // The same onto a control's canvas.
    virtual bool PresentOnCanvas(HDC canvas, int x, int y, const TPresentedPixels& pixels) = 0;
};

class HeadlessSurfacePresenter : public SurfacePresenter {
public:
    bool PresentOnWindow(HWND, int, int, const TPresentedPixels&) override { return false; }
    bool PresentOnCanvas(HDC, int, int, const TPresentedPixels&) override { return false; }
};

using SurfacePresenterSlot = ServiceSlot<SurfacePresenter, HeadlessSurfacePresenter>;

// Makes presenter (not owned; it must outlive its installation) the one the engine uses, and answers the
// one installed before (null for the headless default); null puts the headless default back.
inline SurfacePresenter* InstallSurfacePresenter(SurfacePresenter* presenter) {
    return SurfacePresenterSlot::Install(presenter);
}
inline SurfacePresenter& CurrentSurfacePresenter() { return SurfacePresenterSlot::Get(); }

using ScopedSurfacePresenter = SurfacePresenterSlot::Scoped;

}  // namespace vuvo
