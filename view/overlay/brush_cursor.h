// The brush-size circle that follows the pointer: its image and where it was last shown.
#pragma once

#include "core/geometry/rect.h"
#include "core/image/image32.h"

namespace vuvo {

struct CDidudViewCursor {
    // For a size in window pixels from 2 to 511 the circle is shown and its image, (size + 2) pixels on a
    // side, drawn when the size changed; other sizes hide it (a 1 x 1 transparent image).
    void Update(int size);

    CImage32 image;
    // The pointer is inside the canvas window.
    bool inside = true;
    // The window rectangle where the circle was last drawn.
    NRECT rect;
    bool on = false;
};

}  // namespace vuvo
