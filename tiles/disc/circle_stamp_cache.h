// Small composed 32-bit discs laid down from a record of their values. A stroke stamps one radius over and
// over at a handful of sub-pixel phases, and a small disc costs far more in its set-up (the box, the
// working state, the fade table, the sampler's tables) than in its few dozen pixels. The first disc of a
// shape (radius, what to draw but its colour, and its centre's phase against the box, the eighth-pixel
// lattice and the sample lattice) is drawn once onto a transparent scratch image in opaque white, which
// leaves each written pixel's value as its alpha; every disc of that shape after it writes those pixels
// with those values, through the same composition as the rasteriser: the same pixels, the same tiles.
#pragma once

#include "tiles/disc/circle_info.h"
#include "tiles/tile/image_tile.h"

namespace vuvo {

// Discs below this radius are cached.
inline constexpr double kStampCacheRadius = 11.0;

// Draws one disc the way the cache records (the rasteriser without the cache).
using TDrawDisc32 = bool (*)(CImageTile32* dst, double x, double y, double r, const CCircleInfo<TBpp32>* info);

// Lays down the disc from its record (making the record first with `record` when the shape is new) and
// answers true; false, drawing nothing, for a disc the cache does not take: radius kStampCacheRadius or
// more, a mask, dither noise, no composition, a box the image clips (`box` is the clipped one), or a centre
// left of or above radius r. One cache per thread.
bool StampDisc32Cached(CImageTile32* dst, const CImageTile8* mask, double x, double y, double r,
                       const CCircleInfo<TBpp32>& info, const TClipFillInfo& box, TDrawDisc32 record);

}  // namespace vuvo
