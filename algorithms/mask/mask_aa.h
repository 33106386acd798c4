// Anti-aliasing of a hard 0 / 255 mask (a bucket fill or magic wand result): linear coverage ramps laid on
// the empty side of every horizontal and vertical step of its edges. Only empty pixels receive ramps; the
// ramps are gathered in an overlay and merged with one blit.
#pragma once

#include "core/geometry/rect.h"
#include "tiles/tile/image_tile.h"

namespace vuvo {

// Lays the ramps of every step that starts inside area (null: the whole mask) and merges them into the
// mask. False only when the overlay cannot be made (the mask is then unchanged).
bool FilterAA(CImageTile8* mask, const NRECT* area);

// One ramp of kind 0 (rising), 1 (tent), 2 (falling) or 3 (valley) over length pixels from (x, y) along the
// row (X) or column (Y), blended toward 255 in the overlay; advances x or y by length. Other kinds write
// nothing.
void FilterAAInterpolateX(CImageTile8& overlay, int kind, int& x, int y, int length);
void FilterAAInterpolateY(CImageTile8& overlay, int kind, int x, int& y, int length);

}  // namespace vuvo
