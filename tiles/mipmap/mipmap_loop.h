// CMipmapTileLoop: the mipmap chain of a brush texture or pattern, a tiled image that repeats across the
// canvas. Odd level sizes round down, so that a level never holds a column or row past its repeat, and only
// tiles count: cells without a tile reduce to nothing, whatever their fill values.
#pragma once

#include "tiles/tile/image_tile.h"
#include "tiles/mipmap/mipmap_build.h"
#include "tiles/mipmap/mipmap_chain.h"

namespace vuvo {

template <class TTile, int kCount = kMipmapLevels>
class CMipmapTileLoop : public CMipmapChain<TTile, TTile, false, kCount> {
public:
    // Rebuilds the whole of dst from src, the level above it, passing over src's cells without a tile.
    void CreateMipmap(TTile* dst, const TTile* src) { MipmapCreateLevel(dst, src, false); }
};

using CMipmapTileLoop32 = CMipmapTileLoop<CImageTile32>;
using CMipmapTileLoop8 = CMipmapTileLoop<CImageTile8>;

}  // namespace vuvo
