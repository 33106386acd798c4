// Half and quarter turns of whole images in place, plain and tiled. The work image ends up holding a copy
// of the image as it was before the turn. W and H are the width and height before the turn:
//   Rot180:   (x, y) takes (W - 1 - x, H - 1 - y);
//   RotLeft:  counter-clockwise, the result is H x W and (x, y) takes (W - 1 - y, x);
//   RotRight: clockwise, the result is H x W and (x, y) takes (y, H - 1 - x).
// Plain turns report CallbackPercent after each result row, tiled turns CallbackStep after each source tile
// row; the callback's answer is ignored (a turn cannot be cancelled).
//
// A tiled turn skips source cells without a tile whose fill value is 0 (their area stays 0), and writes
// every other pixel under the tiled write rule, so a cell with another fill value yields real tiles where
// its pixels land.
//
// False when the work copy or the resize fails: a failed work copy leaves the image untouched; a failed
// resize leaves the image empty (plain: 1 x 1), with the work image holding the original.
#pragma once

#include "core/image/image1.h"
#include "core/image/image32.h"
#include "core/image/image8.h"
#include "core/dialog/progress.h"
#include "tiles/tile/image_tile.h"

namespace vuvo {

bool Rot180(CImage8* img, CImage8* work, TProgressCallback progress);
bool Rot180(CImage32* img, CImage32* work, TProgressCallback progress);
bool RotLeft(CImage8* img, CImage8* work, TProgressCallback progress);
bool RotLeft(CImage32* img, CImage32* work, TProgressCallback progress);
bool RotRight(CImage1* img, CImage1* work, TProgressCallback progress);
bool RotRight(CImage8* img, CImage8* work, TProgressCallback progress);
bool RotRight(CImage32* img, CImage32* work, TProgressCallback progress);

bool Rot180Tile(CImageTile1* img, CImageTile1* work, TProgressCallback progress);
bool Rot180Tile(CImageTile8* img, CImageTile8* work, TProgressCallback progress);
bool Rot180Tile(CImageTile32* img, CImageTile32* work, TProgressCallback progress);
bool RotLeftTile(CImageTile1* img, CImageTile1* work, TProgressCallback progress);
bool RotLeftTile(CImageTile8* img, CImageTile8* work, TProgressCallback progress);
bool RotLeftTile(CImageTile32* img, CImageTile32* work, TProgressCallback progress);
bool RotRightTile(CImageTile1* img, CImageTile1* work, TProgressCallback progress);
bool RotRightTile(CImageTile8* img, CImageTile8* work, TProgressCallback progress);
bool RotRightTile(CImageTile32* img, CImageTile32* work, TProgressCallback progress);

}  // namespace vuvo
