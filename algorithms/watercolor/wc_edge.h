// The watercolour edge: the darker, more saturated rim that watercolour leaves where it dries. Where a 32-bit
// layer's alpha changes, and along the border of painted areas, an 8-bit edge strength is measured, widened
// and softened, then applied to a copy of the layer's pixels by raising saturation and darkening.
//
// Every step visits only allocated tiles and, for partial updates, only the tiles of the changed area; an
// area is clipped to the image first and null means the whole image.
#pragma once

#include "core/geometry/rect.h"
#include "tiles/tile/image_tile.h"

namespace vuvo {

// curve[i] = (int)(255 * (i / 255)^2.5): weak alpha steps give almost no edge.
void WcEdgeCurve(int curve[256]);

// Edge strength of one pixel from the alphas of its four neighbours (0 outside the image).
int DetectWcEdge(const CImageTile32* src, int x, int y, const int* curve);
// The same inside one tile, for pixels not on the tile's outer ring.
int DetectWcEdgeFast(const CImage32* tile, int x, int y, const int* curve);

// Writes strengths above threshold into edge (which the caller has cleared).
void GetWcEdge(const CImageTile32* src, CImageTile8* edge, const NRECT* area, int threshold);
// Spreads the edge image into a square of the radius, fading with distance when weighted. False, nothing
// done, for a radius above 10.
bool ExtendBlur8(CImageTile8* edge, int radius, bool weighted, const NRECT* area);
// Mode 1 darkens by a third of the strength, mode 0 by a tenth, other modes only saturate. alpha scales
// the strength.
void ApplyWcEdge(const CImageTile8* edge, CImageTile32* target, int mode, int alpha, const NRECT* area);
// One tile of the edge image whose top-left canvas pixel is (tileX, tileY), limited to columns left..right-1
// and rows top..bottom-1.
void ApplyWcEdgeTile(const CImage8* edgeTile, CImageTile32* target, int tileX, int tileY, int left, int top,
                     int right, int bottom, int mode, int alpha);

}  // namespace vuvo
