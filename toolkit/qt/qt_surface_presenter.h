// The toolkit's presenter (platform/surface_presenter.h): a block of pixels given to a form's window
// handle or to a form's or paint box's canvas is copied onto that control's surface (clipped to it) and
// the control repaints the area. Inside the control's own paint handler nothing more is asked: the paint
// under way shows the pixels. Controls that present no surface answer false. While the pen draws with low
// latency (platform/pen.h) a shown control repaints the area before the call returns.
#pragma once

#include <cstdint>

#include "platform/surface_presenter.h"

namespace vuvo {

class QtSurfacePresenterImpl : public SurfacePresenter {
public:
    bool PresentOnWindow(HWND window, int x, int y, const TPresentedPixels& pixels) override;
    bool PresentOnCanvas(HDC canvas, int x, int y, const TPresentedPixels& pixels) override;

    // The repaints made before returning, and the areas left to the next frame, since the start; tests and
    // benchmarks compare them.
    static uint64_t immediateRepaints;
    static uint64_t deferredUpdates;
};

}  // namespace vuvo
