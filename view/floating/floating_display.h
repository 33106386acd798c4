// Drawing the transformed floating selection on the display from worker bands. Everything the bands share
// is computed once on the calling thread before they start (PrepareFloatingDraw: it also brings the free
// corners up to date for a rotate/zoom transform, the one write); each band then only reads that record and
// the floating images and writes its own image.
#pragma once

#include <cstdint>
#include <vector>

#include "core/image/image32.h"
#include "view/texmap/display_texmap.h"

namespace vuvo {

class CDidudViewFloating;

struct TFloatingDrawState {
    bool active = false;   // a transform with something to draw
    int32_t sourceKind = 0;  // the layer type whose floating image is mapped (32-bit for a folder)
    int level = 0;           // the floating mipmap level mapped from (0 the image itself)
    // The cells in display coordinates with source positions at that level.
    std::vector<TTexCell> cells;
};

// The display shows canvas point (originX, originY) at its pixel (0, 0), `scale` display pixels a canvas
// pixel; `level` is the mipmap level to map from (0..7, held to that range).
TFloatingDrawState PrepareFloatingDraw(CDidudViewFloating& floating, double scale, double originX,
                                       double originY, int level);

// Draws into a band whose row 0 is display row `top`; reads only its arguments.
void DrawFloatingBand(CImage32* band, int top, const TFloatingDrawState& state, const CDidudViewFloating& floating,
                      const CTexmapInfo& info);

}  // namespace vuvo
