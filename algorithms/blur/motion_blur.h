// Directional blurs of 32-bit and 8-bit tiled images: the motion blur averages samples along one fixed
// direction; the radial blur along the line through a centre, over a length growing with the distance from
// it. Both visit the tiles of the frame's range and skip those with no content within reach; samples that
// fall outside the source or into an empty cell (absent, fill 0) do not count. Results are laid onto the
// destination through the mask (m = 0 keeps the source pixel).
//
// The in-place forms filter from a copy of the image; they answer false only when that copy cannot be
// made (the image is then unchanged). The progress callback cannot stop these blurs.
#pragma once

#include "algorithms/filter_frame.h"
#include "tiles/tile/image_tile.h"

namespace vuvo {

// length in pixels (2 length + 1 half-pixel samples), angle in radians (y downward).
bool MotionBlur(const CFilterInfo* info, CImageTile32& image, double length, double angle);
bool MotionBlur(const CFilterInfo* info, const CImageTile32& src, CImageTile32& dst, double length, double angle);
bool MotionBlur(const CFilterInfo* info, CImageTile8& image, double length, double angle);
bool MotionBlur(const CFilterInfo* info, const CImageTile8& src, CImageTile8& dst, double length, double angle);

// strength: samples reach about min(1, distance / diagonal) * strength pixels each way; the centre is in
// the image's pixel coordinates. A flag other than 0 clears every processed pixel (through the mask).
bool RadialBlur(const CFilterInfo* info, CImageTile32& image, double strength, int cx, int cy, int flag);
bool RadialBlur(const CFilterInfo* info, const CImageTile32& src, CImageTile32& dst, double strength, int cx, int cy,
                int flag);
bool RadialBlur(const CFilterInfo* info, CImageTile8& image, double strength, int cx, int cy, int flag);
bool RadialBlur(const CFilterInfo* info, const CImageTile8& src, CImageTile8& dst, double strength, int cx, int cy,
                int flag);

// The tile radius of the skip test: 1, 2 or 3 as the sample count 2c + 1 grows past 255 and 511, and from
// there as many tiles as the samples reach, so that no content within the length is ignored.
int MotionBlurTileRadius(double length);

}  // namespace vuvo
