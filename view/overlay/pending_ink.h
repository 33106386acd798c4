// The newest segment of a running stroke that the stroke model has not placed yet (it waits for the next
// sample to shape it): painted over the view only, so a resting pen still shows ink up to the pointer. The
// layer never holds it; the real segment replaces it at the next sample or the release.
#pragma once

#include <cstdint>

#include "core/geometry/rect.h"
#include "core/image/image32.h"
#include "core/pixel/pixel.h"

namespace vuvo {

struct TPendingInk {
    bool on = false;
    // The segment's ends and its half width, in image pixels.
    double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
    double radius = 0.5;
    TBpp32 color = MakeBpp32(255, 0, 0, 0);
    uint8_t alpha = 255;

    // The image rectangle the ink covers (with a pixel of edge); null when off.
    NRECT Rect() const;
    friend bool operator==(const TPendingInk&, const TPendingInk&) = default;
};

// Paints the ink over a canvas piece showing image rectangle piece at scale (canvas pixels per image pixel),
// with a one-pixel soft edge.
void DrawPendingInk(CImage32* canvas, const NRECT& piece, double scale, const TPendingInk& ink);

}  // namespace vuvo
