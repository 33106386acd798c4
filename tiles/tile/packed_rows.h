// The row format of vector-object images inside document blocks: for each row that holds content, the row
// index as a 32-bit little-endian value, then the row's raw pixels for the width rounded up to 64 pixels
// (4 bytes a pixel at 32 bits, 1 byte at 8 bits, 1 bit at 1 bit, least significant bit first). Pixels from
// the width up to that boundary are written as zero and ignored when read. Rows without content are left
// out, so a blank image packs to nothing.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/buffer/bit_stream.h"
#include "tiles/tile/image_tile.h"

namespace vuvo {

// Bytes of one record (index and row) for an image of this width and depth.
size_t PackedRowRecordBytes(int width, int bitsPerPixel);

// Appends the records of every row with content. Always true unless the stream cannot grow.
bool GetPackedTile(const CImageTile32& image, CBitStream* out);
bool GetPackedTile(const CImageTile8& image, CBitStream* out);
bool GetPackedTile(const CImageTile1& image, CBitStream* out);

// Reads records into an image already sized as it was written, then folds uniform tiles back into fill
// values. Every record is checked before a pixel is written: size a whole number of records, row indexes
// inside the image and strictly increasing; a refused block leaves the image as it was. Size 0 leaves it.
bool ExtractPackedTile(CImageTile32& image, const unsigned char* data, size_t size);
bool ExtractPackedTile(CImageTile8& image, const unsigned char* data, size_t size);
bool ExtractPackedTile(CImageTile1& image, const unsigned char* data, size_t size);

}  // namespace vuvo
