// CMipmapTile2: the mipmap chain of a 1-bit tiled image (1-bit layers and objects, halftone display,
// 1-bit textures). Its seven levels are 8-bit grey: the first counts the set bits of each 2 x 2 block (64
// per bit, four bits giving 255), the others average as any 8-bit level does.
#pragma once

#include "tiles/tile/image_tile.h"
#include "tiles/mipmap/mipmap_build.h"
#include "tiles/mipmap/mipmap_chain.h"

namespace vuvo {

class CMipmapTile2 : public CMipmapChain<CImageTile1, CImageTile8, true> {
public:
    // Rebuilds levels 1..n over the rectangle (x, y, w, h) of base pixels. False without a base or when
    // the rectangle misses the base.
    bool Update(int x, int y, int w, int h, int n);
    // Rebuilds all seven levels from the base, in order. False without a base.
    bool Update();
    // Rebuilds level i + 1 whole from level i (0 is the base); nothing outside 0..6. False without a base.
    bool Update(int i);

    // Rebuilds the whole of dst from src, or the part a rectangle of src pixels covers (8-bit levels).
    void CreateMipmap(CImageTile8* dst, const CImageTile8* src) { MipmapCreateLevel(dst, src, true); }
    void CreateMipmap(CImageTile8* dst, const CImageTile8* src, int x, int y, int w, int h) {
        MipmapCreateRect(dst, src, x, y, w, h);
    }
    // The same for the first level, from the bits; a fill value counts as 255 when its lowest bit is set.
    void CreateMipmapFirst(CImageTile8* dst, const CImageTile1* src) { MipmapCreateLevel(dst, src, true); }
    void CreateMipmapFirst(CImageTile8* dst, const CImageTile1* src, int x, int y, int w, int h) {
        MipmapCreateRect(dst, src, x, y, w, h);
    }
};

}  // namespace vuvo
