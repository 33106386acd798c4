// The mosaic: every block of bw x bh pixels (blocks aligned to multiples of the block size in image
// coordinates, covering the frame's area) takes the alpha-weighted mean of its source pixels.
#pragma once

#include "algorithms/filter_frame.h"
#include "tiles/tile/image_tile.h"

namespace vuvo {

// Block sides above this are refused (a block as large as a document already averages all of it).
inline constexpr int kMosaicMaxBlock = 1 << 16;

// Writes the mosaic of src into dst. With a mask, option 0 mixes each pixel by its mask value; any other
// option mosaics a block whole when the mean of its mask values is not 0 and keeps the source elsewhere.
// False, changing nothing, for a block side below 1 or above kMosaicMaxBlock.
bool Mosaic(const CFilterInfo* info, const CImageTile32& src, CImageTile32& dst, int bw, int bh, int option);
bool Mosaic(const CFilterInfo* info, const CImageTile8& src, CImageTile8& dst, int bw, int bh, int option);

}  // namespace vuvo
