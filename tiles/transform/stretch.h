// Stretches: a whole source image resampled onto a destination of another size. The whole source always
// maps onto the whole destination; the rectangle (x, y, w, h), clipped to the destination, only selects
// which destination pixels are recomputed. Every form answers true.
//
// Positions are 16.16 fixed point: with sx = trunc(source width / destination width x 65536) (sy likewise),
// destination pixel (j, i) covers the source area from (j sx, i sy) to ((j + 1) sx, (i + 1) sy). The type
// takes effect only when the source is more than half the destination's size in both directions; otherwise
// the nearest sample is used whatever the type. A type other than 0, 1 or 3 that takes effect draws nothing.
//
// 32-bit results weight colours by alpha (straight alpha in and out). Reading a tiled source gives each
// cell's tile pixels or its fill value; writing a tiled destination never makes a tile just to store the
// fill value of its cell. CallbackPercent is reported after each destination row; its answer is ignored.
#pragma once

#include "core/image/image32.h"
#include "core/image/image8.h"
#include "core/dialog/progress.h"
#include "tiles/tile/image_tile.h"

namespace vuvo {

enum TStretchType : int {
    // The source pixel at the area's top-left corner.
    kStretchNearest = 0,
    // The area's pixels weighted by how much of each the area covers (in 1/255 steps).
    kStretchAverage = 1,
    // Six samples: three across the area's first row and three across a row half the area further down.
    kStretchSix = 3,
};

bool Stretch32(CImage32* dst, const CImage32* src, int x, int y, int w, int h, TStretchType type,
               TProgressCallback progress);
bool Stretch32(CImage32* dst, const CImageTile32* src, int x, int y, int w, int h, TStretchType type,
               TProgressCallback progress);
bool Stretch32(CImageTile32* dst, const CImageTile32* src, int x, int y, int w, int h, TStretchType type,
               TProgressCallback progress);
bool Stretch8(CImage8* dst, const CImageTile8* src, int x, int y, int w, int h, TStretchType type,
              TProgressCallback progress);
bool Stretch8(CImageTile8* dst, const CImageTile8* src, int x, int y, int w, int h, TStretchType type,
              TProgressCallback progress);
// Coverage: a set bit counts as 255.
bool Stretch1to8(CImage8* dst, const CImageTile1* src, int x, int y, int w, int h, TStretchType type,
                 TProgressCallback progress);
// Always the nearest sample.
bool Stretch1(CImageTile1* dst, const CImageTile1* src, int x, int y, int w, int h, TProgressCallback progress);

}  // namespace vuvo
