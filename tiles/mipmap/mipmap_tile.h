// CMipmapTile: the mipmap chain of a tiled layer, selection, object or merged image: seven tiled levels of
// the base's own kind, odd sizes rounded up, each pixel the reduction of a 2 x 2 block of the level above
// (alpha-weighted for 32-bit pixels, the truncated mean for 8-bit ones).
//
// After an edit the owner rebuilds the chain over the changed rectangle (Update, then Optimize over the
// same rectangle); while a stroke is in progress it uses the faster UpdateMipmapFast (tiles/mipmap_fast.h).
#pragma once

#include "tiles/tile/image_tile.h"
#include "tiles/mipmap/mipmap_build.h"
#include "tiles/mipmap/mipmap_chain.h"

namespace vuvo {

template <class TTile, int kCount = kMipmapLevels>
class CMipmapTile : public CMipmapChain<TTile, TTile, true, kCount> {
public:
    // Rebuilds levels 1..n over the rectangle (x, y, w, h) of base pixels. False without a base or when
    // the rectangle misses the base.
    bool Update(int x, int y, int w, int h, int n) {
        return this->ForEachUpdateStep(x, y, w, h, n, [this](int i, const NRECT& r) {
            CreateMipmap(this->Level(i + 1), i == 0 ? this->base : this->Level(i), r.x, r.y, r.w, r.h);
        });
    }
    // Rebuilds the whole of dst from src, the level above it. Nothing when either is null.
    void CreateMipmap(TTile* dst, const TTile* src) { MipmapCreateLevel(dst, src, true); }
    // Rebuilds the part of dst that a rectangle of src pixels covers.
    void CreateMipmap(TTile* dst, const TTile* src, int x, int y, int w, int h) {
        MipmapCreateRect(dst, src, x, y, w, h);
    }
};

using CMipmapTile32 = CMipmapTile<CImageTile32>;
using CMipmapTile8 = CMipmapTile<CImageTile8>;
// Only made and released beside a 64-bit tiled image; never sized or built (needs tiles/image_tile64.h).
using CMipmapTile64 = CMipmapTile<CImageTile64>;

}  // namespace vuvo
