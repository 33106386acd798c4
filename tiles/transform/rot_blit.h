// Rotated and scaled blits on the caller's thread: a source drawn turned by any angle (radians) and
// magnified by `scale` about the source point (cx, cy), which lands on the centre (W / 2, H / 2, integer
// halves) of the whole destination image. `factors`, when not null, stretches the two destination axes.
// Only the destination rectangle (x, y, w, h) is drawn; a negative w or h extends it to the left or upwards.
// A scale of exactly 0 draws nothing.
//
// The source position of a destination pixel is taken at the pixel's centre (cx + 0.5, cy + 0.5 for the
// centre pixel), in 16.16 fixed point advanced by a truncated step per column. Smooth sampling is the
// bilinear fetch PixelGetAA; otherwise the nearest pixel.
//
// BltRotSlow composites onto the destination with PixelSetDA at opacity 255, skipping samples of 0 (nothing
// to draw), and reports CallbackPercent after each row; a tiled destination never gets a tile just to store
// its cell's fill value. The 1-bit form always takes the nearest pixel.
//
// BltRot overwrites: smooth, it stores the fetch even where that is 0, so destination pixels mapping well
// outside the source are cleared; not smooth, it copies the source pixel when the position lies inside the
// source and leaves the destination pixel alone otherwise.
#pragma once

#include "core/image/image32.h"
#include "core/image/image8.h"
#include "core/dialog/progress.h"
#include "tiles/tile/image_tile.h"
#include "tiles/geometry/vector2.h"

namespace vuvo {

void BltRotSlow(CImage32* dst, const CImage32* src, double angle, double scale, bool smooth,
                const CVector2<double>* factors, int x, int y, int w, int h, int cx, int cy,
                TProgressCallback progress);
void BltRotSlow(CImageTile32* dst, const CImageTile32* src, double angle, double scale, bool smooth,
                const CVector2<double>* factors, int x, int y, int w, int h, int cx, int cy,
                TProgressCallback progress);
void BltRotSlow(CImageTile8* dst, const CImageTile8* src, double angle, double scale, bool smooth,
                const CVector2<double>* factors, int x, int y, int w, int h, int cx, int cy,
                TProgressCallback progress);
void BltRotSlow(CImageTile1* dst, const CImageTile1* src, double angle, double scale, bool smooth,
                const CVector2<double>* factors, int x, int y, int w, int h, int cx, int cy,
                TProgressCallback progress);

void BltRot(CImage32* dst, const CImage32* src, double angle, double scale, bool smooth,
            const CVector2<double>* factors, int x, int y, int w, int h, int cx, int cy);
void BltRot(CImage8* dst, const CImage8* src, double angle, double scale, bool smooth,
            const CVector2<double>* factors, int x, int y, int w, int h, int cx, int cy);

}  // namespace vuvo
