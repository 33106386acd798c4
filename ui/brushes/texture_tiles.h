// The tiled copy of a pattern that the pattern fill samples: a pattern smaller than 128 pixels a side is
// repeated 4, 8 or 16 times each way, so that the fill's wrap and the reduced levels work on a block large
// enough to reduce; a larger one is copied as it is. Its reduced levels are built once per load.
#pragma once

#include "core/image/image1.h"
#include "core/image/image32.h"
#include "core/image/image8.h"
#include "tiles/mipmap/mipmap_loop.h"
#include "tiles/mipmap/mipmap_tile2.h"
#include "tiles/tile/image_tile.h"

namespace vuvo {

// How many times a w x h pattern repeats each way in its tiled copy: 1 when both sides are at least 128,
// else 4, doubled when both are under 64 and again when both are under 32.
int TextureRepeat(int w, int h);

// The tiled copy of each depth; false when the image is empty or the copy could not be sized.
bool UpdateTextureT(const CImage32& image, CImageTile32* tile);
bool UpdateTextureT(const CImage8& image, CImageTile8* tile);
bool UpdateTextureT(const CImage1& image, CImageTile1* tile);

// Binds the chain to its tiled copy and builds the seven reduced levels.
void BuildTextureMipmap(CMipmapTileLoop32* chain, CImageTile32* tile);
void BuildTextureMipmap(CMipmapTileLoop8* chain, CImageTile8* tile);
void BuildTextureMipmap(CMipmapTile2* chain, CImageTile1* tile);

// The level a fill at a zoom samples and the scale 0.5^level of that level: 0 above 0.5, else the first of
// 1 to 6 with zoom > 0.5^(level + 1), 6 below that.
int TextureFillLevel(double zoom, double* scale);

// How a paste at the pattern zoom samples the pattern: the level, the zoom left over at that level, the
// pattern offset in that level's pixels and whether it interpolates (when turned or scaled).
struct TTexturePaste {
    int level = 0;
    double zoom = 1.0;
    int offsetX = 0;
    int offsetY = 0;
    bool smooth = false;
};
TTexturePaste TexturePastePlan(double zoom, double angle, int offsetX, int offsetY);

}  // namespace vuvo
