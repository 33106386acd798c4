// The region of a bucket fill or magic-wand click: the 4-connected pixels around the seed whose reference
// value equals the seed's exactly, marked with a value in an 8-bit result mask. One scan-line fill serves
// every reference kind; the gap-closing form may flow into the bridges that close small breaks in line art
// but never through them.
//
// Every form answers false, leaving the result untouched, for a seed outside the reference and for a fill
// value of 0 (a 0 would make every filled pixel look unvisited and the seeds grow without end). A limit
// rectangle L is clipped to the reference; only columns L.x .. L.x + L.w - 1 and rows L.y .. L.y + L.h
// (both ends) are filled, so a seed outside them fills nothing.
#pragma once

#include <functional>

#include "core/geometry/rect.h"
#include "core/pixel/pixel.h"
#include "tiles/tile/image_tile.h"

namespace vuvo {

bool FillBucket(const CImageTile8& reference, CImageTile8* result, int x, int y, TBpp8 value, const NRECT* limit);
bool FillBucket(const CImageTile1& reference, CImageTile8* result, int x, int y, TBpp8 value, const NRECT* limit);
// Exact 32-bit colours (the magic wand on rendered vector layers).
bool FillBucket(const CImageTile32& reference, CImageTile8* result, int x, int y, TBpp8 value, const NRECT* limit);
// As above, but every fully transparent pixel of a tile counts as 0, whatever its colour bits.
bool FillBucket32(const CImageTile32& reference, CImageTile8* result, int x, int y, TBpp8 value,
                  const NRECT* limit);

// A reference given row by row (the composited canvas): row(y) answers the width pixels of row y or null.
// False also when the seed's row cannot be had; other null rows count as not matching.
using TBucketRowQuery = std::function<const TBpp32*(int y)>;
bool FillBucketRows(int width, int height, const TBucketRowQuery& row, CImageTile8* result, int x, int y,
                    TBpp8 value, const NRECT* limit);

// The gap-closing fill over a bridge mask (non-zero where closing the gaps added pixels): a scan may run
// from open area into a bridge but stops at the bridge's far side, and seeds found on a bridge pixel fill
// only bridge pixels.
bool FillBucketLeak(const CImageTile8& reference, const CImageTile8& bridges, CImageTile8* result, int x, int y,
                    TBpp8 value, const NRECT* limit);

// Completes every 2 x 2 block whose two set pixels touch only at a corner. False, with the mask unchanged,
// when the work copy cannot be made.
bool BucketLeakFilter(CImageTile8* mask);
// A one-pixel erosion in each direction that keeps features one pixel wide. False, with the mask
// unchanged, when a work image cannot be made.
bool ShrinkForLeak(CImageTile8* mask);

// The bridges that close breaks of up to 2 x gap pixels in the line art of reference (the distance of each
// pixel's ink density from the clicked one's, so that the clicked region reads 0). False when a work image
// cannot be made or gap < 1.
bool BucketGapBridges(const CImageTile8& reference, int gap, CImageTile8* bridges);
// The whole gap-closing fill: bridges, then FillBucketLeak into result (an empty mask of the reference's
// size); gap < 1 is the plain fill. False, with result untouched, when the bridges cannot be made.
bool FillBucketGapClosing(const CImageTile8& reference, int gap, CImageTile8* result, int x, int y, TBpp8 value,
                          const NRECT* limit);

}  // namespace vuvo
