// Bitmap (.bmp) files, read and written by our own code on the DIB conventions of core/dib.h: rows bottom
// up unless the height is negative, padded to 4 bytes, 1-bit rows most significant bit first.
//
// Every file is hostile: the headers, the palette and every pixel row are checked to lie inside the file
// before a single row is read, and rows are then read one at a time, so a huge file never needs a second
// copy in memory.
//
// Density rules: an 8-bit file's grey g (its palette colour's luminance) is density 255 - g; a 1-bit
// file's darker palette colour is ink (a set bit). The writers write grey 255 - d and black ink.
#pragma once

#include <cstdint>
#include <string>

#include "core/image/image1.h"
#include "core/image/image32.h"
#include "core/image/image8.h"
#include "core/dialog/progress.h"
#include "tiles/tile/image_tile.h"

namespace vuvo {

// The simple bitmap test: true only for a "BM" file whose information header (40 bytes or more) gives
// 1, 8 or 24 bits, no compression, a size of 1 .. 32760 a side and pixel rows inside the file. *bitCount,
// *compressed and *coloured (8 bits: some palette entry has green unlike red or blue) are filled as far as
// the headers could be read; each may be null.
bool CheckBitmapHeader(const std::u16string& path, int* bitCount, bool* compressed, bool* coloured);

// Readers of the simple bitmaps, each for the depth its name gives (false for any other): 24 bits as
// opaque colour; 8 bits as the palette colour (8Color) or as density; 1 bit as ink. *dpi (may be null)
// gets the file's resolution, 600 when it has none.
bool OpenBitmap24(CImageTile32& image, const std::u16string& path, int* dpi, TProgressCallback callback);
bool OpenBitmap24(CImage32& image, const std::u16string& path, int* dpi, TProgressCallback callback);
bool OpenBitmap8Color(CImageTile32& image, const std::u16string& path, int* dpi, TProgressCallback callback);
bool OpenBitmap8Color(CImage32& image, const std::u16string& path, int* dpi, TProgressCallback callback);
bool OpenBitmap8(CImageTile8& image, const std::u16string& path, int* dpi, TProgressCallback callback);
bool OpenBitmap8(CImage8& image, const std::u16string& path, int* dpi, TProgressCallback callback);
bool OpenBitmap1(CImageTile1& image, const std::u16string& path, int* dpi, TProgressCallback callback);
bool OpenBitmap1(CImage1& image, const std::u16string& path, int* dpi, TProgressCallback callback);

// Any common bitmap into a plain 32-bit image: core (12-byte) and 40- to 124-byte headers; 1, 4 and 8 bits
// with palettes; 16 bits (5-5-5, or bit fields); 24; 32 (the fourth byte is alpha unless it is 0 in every
// pixel; bit fields and alpha masks applied); RLE8 and RLE4; top-down and bottom-up. Pixels an RLE stream
// never reaches are transparent black. *sourceBits gets the file's bit count.
bool OpenBitmapAny(CImage32& image, const std::u16string& path, int* dpi, int* sourceBits);

// Uncompressed bitmaps at the given resolution: 24 bits (colour over white), 8 bits (grey ramp palette,
// index 255 - d), 1 bit (palette black, white; ink is index 0). The file is replaced only on success.
bool SaveBitmap24(const CImageTile32& image, const std::u16string& path, int dpi, TProgressCallback callback);
bool SaveBitmap24(const CImage32& image, const std::u16string& path, int dpi, TProgressCallback callback);
bool SaveBitmap8(const CImageTile8& image, const std::u16string& path, int dpi, TProgressCallback callback);
bool SaveBitmap8(const CImage8& image, const std::u16string& path, int dpi, TProgressCallback callback);
bool SaveBitmap1(const CImageTile1& image, const std::u16string& path, int dpi, TProgressCallback callback);
bool SaveBitmap1(const CImage1& image, const std::u16string& path, int dpi, TProgressCallback callback);

// Why the last bitmap reader on this thread failed; empty after a success.
const std::string& BitmapError();

}  // namespace vuvo
