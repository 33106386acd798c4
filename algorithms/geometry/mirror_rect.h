// Mirroring (left to right) and flipping (upside down) the pixels of a rectangle of a tiled image about the
// rectangle's own centre line; nothing outside the rectangle changes. The layer commands pass the layer's
// allocated area or the canvas, the selection's mirror a masked copy.
//
// Pixels of the rectangle outside the image read as 0 and land, mirrored, inside it; writes outside the
// image are dropped, and a tile is made only where a written value differs from its cell's fill, so a
// sparse layer stays sparse. The progress callback is informed per row or column; it cannot cancel.
#pragma once

#include "core/dialog/progress.h"
#include "core/geometry/rect.h"
#include "tiles/tile/image_tile.h"

namespace vuvo {

// False, changing nothing, for an empty rectangle or one too large for its line buffer.
template <class T>
bool Mirror(T* image, const NRECT& rect, TProgressCallback callback);
template <class T>
bool UpsideDown(T* image, const NRECT& rect, TProgressCallback callback);

}  // namespace vuvo
