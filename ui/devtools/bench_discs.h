// The developer bench's own disc fills, timed against the production fills of tiles/disc: two hard-edged
// discs drawn as one span per row (no coverage, no sub-sampling), and the production single-threaded
// 8-bit anti-aliased fill rebuilt row by row through the public row filler, which must give the same
// pixels as FillCircleAA8.
//
// All three share the production fills' frame: false, drawing nothing, for r <= 0, r > 2000 or a box
// (trunc(x - r), trunc(y - r), trunc(2r + 2) square) wholly outside the image. The span of row y runs from
// trunc(x - s) (0 when left of the image) to trunc(min(x + s, width)), s = sqrt(r^2 - (y - cy)^2) taken at
// the row's top edge; a row with r^2 - (y - cy)^2 <= 0 gets none.
#pragma once

#include "tiles/disc/circle_info.h"
#include "tiles/tile/image_tile.h"

namespace vuvo {

// Only the colour is read: every span is drawn at opacity 255.
bool FillCircle32_Fast(CImageTile32* dst, double x, double y, double r, const CCircleInfo<TBpp32>* info);
// The value at the record's opacity; with the keep-larger flag each pixel keeps the larger of its value and
// value x opacity.
bool FillCircle8Fast_Test(CImageTile8* dst, double x, double y, double r, const CCircleInfo<TBpp8>* info);
// The anti-aliased disc through the mask (null: none) read at (x + maskOffsetX, y + maskOffsetY).
bool FillCircleAA8_Test(CImageTile8* dst, const CImageTile8* mask, int maskOffsetX, int maskOffsetY, double x,
                        double y, double r, const CCircleInfo<TBpp8>* info);

}  // namespace vuvo
