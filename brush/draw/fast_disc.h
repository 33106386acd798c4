// The hard disc of wide pens and erasers without anti-aliasing, dither or selection: whole-pixel spans, no
// sub-sampling. Row i (from the clipped box (trunc(cx - r), trunc(cy - r), trunc(2r + 2)) square) spans
// trunc(cx - s) .. trunc(cx + s) with s = sqrt(r^2 - (i - cy)^2), measured at the row's top edge.
#pragma once

#include "tiles/disc/circle_info.h"
#include "tiles/tile/image_tile.h"

namespace vuvo {

// Writes the request's value at its opacity into the spans, keeping the larger of old and new when
// `maximum` is set, else mixing. False, drawing nothing, for r <= 0, r > 2000, a centre that is not a
// finite number or a disc wholly outside the image. From radius 100 on the rows are shared with the worker
// pool (the tiles the disc reaches are made first).
bool FillCircle8Fast(CImageTile8* image, double cx, double cy, double r, const CCircleInfo<TBpp8>* circle);

// The hard 1-bit disc of the same rows (FillCircle1Fast), its rows shared with the worker pool from radius
// 100 on; the same bits either way.
bool FillCircle1FastAuto(CImageTile1* image, double cx, double cy, double r, const CCircleInfo<TBpp1>* circle);

}  // namespace vuvo
