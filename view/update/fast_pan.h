// The fast-pan image of a view: the window's picture with 256 pixels more on every side, rendered at one
// view offset, so that a pan is first shown by copying from it.
#pragma once

#include <memory>

#include "core/image/image_view.h"

namespace vuvo {

struct CDidudViewFastPan {
    static constexpr int kNone = -10000000;

    // (w + 512) x (h + 512) for a window of w x h while enabled, else 1 x 1.
    void Resize(int w, int h) {
        if (enabled)
            image->Resize(w + 512, h + 512);
        else
            image->Resize(1, 1);
    }
    // The next fast-pan update renders the image afresh.
    void Reset() { x = y = kNone; }

    std::unique_ptr<CImageViewWin32> image = std::make_unique<CImageViewWin32>();
    // The view offset (truncated) the image was rendered at; kNone for none.
    int x = kNone;
    int y = kNone;
    // On at start-up; the developer view modes switch it.
    bool enabled = true;
};

}  // namespace vuvo
