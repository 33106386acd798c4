// Texture mapping of a convex polygon of up to four corners from a source tiled image into a destination of
// the same kind: the primitive under the layer transform, the free and mesh warps and the placing of
// materials. Each corner carries its destination position and its source position; rows are walked in 16.16
// source steps with nearest, bilinear or bicubic sampling (CTexmapInfo::sampling 0, 1, 2). The writers compose
// over what the destination holds; tiles are made only where a texel changes a cell.
#pragma once

#include "tiles/tile/image_tile.h"
#include "tiles/transform/texture_map.h"

namespace vuvo {

// False, drawing nothing, when the polygon has fewer than 3 corners. Only the first two crossings of a row
// are used, so the polygon must be convex.
bool Texmap(CImageTile32* dst, const CImageTile32* src, const CTexMapVertex* polygon, const CTexmapInfo* info);
bool Texmap(CImageTile8* dst, const CImageTile8* src, const CTexMapVertex* polygon, const CTexmapInfo* info);
bool Texmap(CImageTile1* dst, const CImageTile1* src, const CTexMapVertex* polygon, const CTexmapInfo* info);

// The source rectangle scaled, turned by angle (radians) about its centre and centred on (centreX, centreY).
bool Texmap(CImageTile32* dst, int centreX, int centreY, double angle, double scaleX, double scaleY,
            const CImageTile32* src, int srcX, int srcY, int srcW, int srcH, const CTexmapInfo* info);
bool Texmap(CImageTile8* dst, int centreX, int centreY, double angle, double scaleX, double scaleY,
            const CImageTile8* src, int srcX, int srcY, int srcW, int srcH, const CTexmapInfo* info);
bool Texmap(CImageTile1* dst, int centreX, int centreY, double angle, double scaleX, double scaleY,
            const CImageTile1* src, int srcX, int srcY, int srcW, int srcH, const CTexmapInfo* info);

}  // namespace vuvo
