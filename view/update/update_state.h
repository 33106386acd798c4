// The options of one window update, and the window rectangle it updated.
#pragma once

#include "core/geometry/rect.h"

namespace vuvo {

struct CUpdateViewState {
    bool pan = false;         // a fast-pan update: the fast-pan image and the scroll cache may be used
    bool rotateOnly = false;  // a rotation-only redraw: no fast-pan shortcut, no smoothing
    bool panRenew = false;    // with pan: render the fast-pan image afresh
    bool quality = true;      // smoothing allowed; vector layers drawn
    bool guides = true;       // the guides are painted into the window image
    bool display = true;      // the finished image is shown
    NRECT rect;               // output: the window rectangle updated
};

}  // namespace vuvo
