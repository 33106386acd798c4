// Whole-image flips for the canvas rotation: a tiled image mirrored left to right or flipped top to bottom
// in place, and the same for a rectangle of a plain 32-bit image (the navigator image of a vector layer).
//
// The tiled flips work cell by cell: cells without a tile whose fill is 0 are passed over, and a tile is
// made only where a written value differs from its cell's fill, so a sparse layer stays sparse. CallbackStep
// after each row of cells (tiled) or CallbackPercent after each row or column (plain); a flip cannot be
// cancelled.
#pragma once

#include "core/dialog/progress.h"
#include "core/geometry/rect.h"
#include "core/image/image32.h"
#include "tiles/tile/image_tile.h"

namespace vuvo {

// False, leaving the image untouched, when the work copy cannot be made.
bool MirrorTile(CImageTile32* image, TProgressCallback progress);
bool MirrorTile(CImageTile8* image, TProgressCallback progress);
bool MirrorTile(CImageTile1* image, TProgressCallback progress);
bool UpsideDownTile(CImageTile32* image, TProgressCallback progress);
bool UpsideDownTile(CImageTile8* image, TProgressCallback progress);
bool UpsideDownTile(CImageTile1* image, TProgressCallback progress);

// The rectangle is clipped to the image first and reflected about the clipped rectangle's centre line;
// false, changing nothing, when nothing of it lies inside the image.
bool Mirror(CImage32* image, const NRECT& rect, TProgressCallback progress);
bool UpsideDown(CImage32* image, const NRECT& rect, TProgressCallback progress);

}  // namespace vuvo
