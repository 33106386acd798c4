// The texture fill: a pattern (a colour, grey-coverage or 1-bit tiled image) painted over a rectangle of a
// 32-bit, 8-bit or 1-bit tiled layer through the selection, scaled, rotated, shifted and repeated.
//
// Texture positions are 16.16 fixed point held in 64 bits, so destinations far from the origin at small
// zoom values do not wrap.
#pragma once

#include "core/dialog/progress.h"
#include "core/geometry/rect.h"
#include "tiles/screen/dither.h"
#include "tiles/tile/image_tile.h"

namespace vuvo {

struct CFilterTextureInfo {
    int opacity = 255;     // 0 .. 255
    double hue = 0.0;      // degrees added to chromatic colour texels; 0: none
    double scale = 1.0;    // destination scale (a preview's zoom); multiplies the offsets
    int maskOffsetX = 0;   // added to a destination x to get the mask x
    int maskOffsetY = 0;
    int offsetX = 0;       // texture position
    int offsetY = 0;
    double zoom = 1.0;     // texture magnification
    double angle = 0.0;    // radians
    bool smooth = false;   // bilinear sampling (rotated path)
    bool repeat = true;    // the texture repeats; otherwise pixels beyond it are left alone
    int reserved1 = 0;
    int reserved2 = 0;
    bool protectAlpha = false;  // 32-bit destinations: keep each pixel's alpha
    bool binarize = false;      // 8-bit destinations: coverage and value become 0 or 255
    TProgressCallback callback = nullptr;  // per row; its answer is ignored
};

// A hue shift will be done per sample: hue is not 0 and the texture has more than 65,535 pixels.
bool IsFillTextureSlow(const CImageTile32& texture, const CFilterTextureInfo* info);
// The hue-shifted texture into cache; false, doing nothing, when hue is 0 or the texture is too large.
bool CreateFilterTextureCache(CImageTile32& cache, const CImageTile32& texture, const CFilterTextureInfo* info);

// Fill the rectangle of the one destination given (the other two null). tw and th are the texture's
// nominal size (a preview hands a reduced copy with the full size times its scale). A zoom of 0 or below,
// or not finite, draws nothing.
void FilterTexture32(CImageTile32* dst32, CImageTile8* dst8, CImageTile1* dst1, const NRECT& rect,
                     const CImageTile8* mask, const CImageTile32& texture, double tw, double th,
                     CFilterTextureInfo* info, const CDither& dither);
void FilterTexture8(CImageTile32* dst32, CImageTile8* dst8, CImageTile1* dst1, const NRECT& rect,
                    const CImageTile8* mask, const CImageTile8& texture, double tw, double th,
                    CFilterTextureInfo* info, const CDither& dither);
// Clears info->smooth when the 1-bit destination is given.
void FilterTexture1(CImageTile32* dst32, CImageTile8* dst8, CImageTile1* dst1, const NRECT& rect,
                    const CImageTile8* mask, const CImageTile1& texture, double tw, double th,
                    CFilterTextureInfo* info);

}  // namespace vuvo
