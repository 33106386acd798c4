/*
 * Repeats a pattern into a larger tiled copy, builds reduced levels from that copy, and works out
 * which level, zoom and offset a paste should read. UpdateTextureT has to fill the tile before
 * BuildTextureMipmap runs, because level 1 is computed from its pixels. The chain then keeps a
 * pointer to the tile in base. TexturePastePlan touches no image and gets its level from
 * TextureFillLevel.
 */
#include "ui/brushes/texture_tiles.h"

#include "tiles/mipmap/mipmap_fast.h"
#include "tiles/tile/tile_blit.h"

namespace vuvo {

int TextureRepeat(int w, int h) {
    if (w >= 128 && h >= 128) return 1;
    // A 20 x 20 pattern goes 4, 8, 16 and becomes 320 x 320, while 200 x 20 stays at 4 because one
    // side is large.
    int n = 4;
    if (w < 64 && h < 64) n *= 2;
    if (w < 32 && h < 32) n *= 2;
    return n;
}

namespace {

template <class TInfo, class TImage, class TTile>
bool TextureTileCopy(const TImage& image, TTile* tile) {
    const int w = image.width, h = image.height;
    if (tile == nullptr) return false;
    if (w < 1 || h < 1) {
        tile->Resize(1, 1);
        return false;
    }
    const int n = TextureRepeat(w, h);
    if (!tile->Resize(n * w, n * h)) return false;
    TInfo info;
    info.operation = kBltCopy;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) BltT(&info, tile, i * w, j * h, &image, 0, 0, w, h);
    return true;
}

}  // namespace

bool UpdateTextureT(const CImage32& image, CImageTile32* tile) { return TextureTileCopy<CBltInfo<TBpp32>>(image, tile); }
bool UpdateTextureT(const CImage8& image, CImageTile8* tile) { return TextureTileCopy<CBltInfo<TBpp8>>(image, tile); }
bool UpdateTextureT(const CImage1& image, CImageTile1* tile) { return TextureTileCopy<CBltInfo<TBpp1>>(image, tile); }

void BuildTextureMipmap(CMipmapTileLoop32* chain, CImageTile32* tile) {
    chain->base = tile;
    chain->Resize();
    // Each pass reads the level the pass before wrote, so the order must ascend; a missing level
    // ends the build there.
    for (int k = 0; k < CMipmapTileLoop32::kLevelCount; ++k) {
        CImageTile32* src = k == 0 ? tile : chain->Level(k);
        CImageTile32* dst = chain->Level(k + 1);
        if (src == nullptr || dst == nullptr) return;
        chain->CreateMipmap(dst, src);
    }
}

void BuildTextureMipmap(CMipmapTileLoop8* chain, CImageTile8* tile) {
    chain->base = tile;
    UpdateMipmapFast(chain);
}

void BuildTextureMipmap(CMipmapTile2* chain, CImageTile1* tile) {
    chain->base = tile;
    UpdateMipmapFast(chain);
}

int TextureFillLevel(double zoom, double* scale) {
    int level = 0;
    double s = 1.0;
    if (zoom <= 0.5) {
        level = 6;
        // Zoom 0.2 fails 0.25 but passes 0.125, giving level 2 and scale 0.25.
        double limit = 0.25;
        for (int i = 1; i <= 6; ++i, limit *= 0.5) {
            if (zoom > limit) {
                level = i;
                break;
            }
        }
        for (int k = 0; k < level; ++k) s *= 0.5;
    }
    if (scale) *scale = s;
    return level;
}

TTexturePaste TexturePastePlan(double zoom, double angle, int offsetX, int offsetY) {
    TTexturePaste plan;
    double g = 1.0;
    plan.level = TextureFillLevel(zoom, &g);
    plan.zoom = zoom / g;
    // The cast drops the fraction toward zero: at scale 0.25 an offset of 10 becomes 2 and -10
    // becomes -2.
    plan.offsetX = static_cast<int>(offsetX * g);
    plan.offsetY = static_cast<int>(offsetY * g);
    plan.smooth = angle != 0.0 || plan.zoom != 1.0;
    return plan;
}

}  // namespace vuvo
