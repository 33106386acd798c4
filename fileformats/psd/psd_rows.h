// Reading rows of tiled images without their row buffers, so that workers may read the same image at once.
#pragma once

#include "tiles/tile/image_tile.h"

namespace vuvo::psd {

// Pixels x .. x + w - 1 of row y (outside the image: 0).
void ReadRow(const CImageTile32& image, int x, int y, int w, TBpp32* out);
void ReadRow(const CImageTile8& image, int x, int y, int w, uint8_t* out);
// 1-bit: out gets 0 or 1 per pixel.
void ReadRow(const CImageTile1& image, int x, int y, int w, uint8_t* out);

}  // namespace vuvo::psd
