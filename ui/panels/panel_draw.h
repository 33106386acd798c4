// Drawing helpers the panel views and sliders share: the framed rectangle, the pale-to-blue gradient of a
// filled bar, and the colour one step of that gradient has.
#pragma once

#include "core/image/image32.h"
#include "core/pixel/pixel.h"

namespace vuvo {

// Four one-pixel lines: rows y0 and y1 from x0 to x1, columns x0 and x1 from y0 + 1 to y1 - 1.
void PanelFrame(CImage32* image, int x0, int y0, int x1, int y1, TBpp32 colour, unsigned char opacity);
// UIColorHighlight2 blended toward UIColorHighlight with the weight (weight 0 leaves the pale colour).
TBpp32 PanelGradColour(int weight);
// The filled bar of the sliders: columns 0 .. n of every row shade with x, column n is UIColorHighlight3;
// pixels are set, not blended; nothing for n < 0.
void DrawTrackbarGrad(CImage32* image, int n);

}  // namespace vuvo
