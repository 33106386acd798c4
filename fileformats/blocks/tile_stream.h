// The tile stream: how a tiled image is stored in a document block. A header ("PTS1", bits per pixel,
// width, height, entry count N) and N cell entries (column, row, code, payload), each padded with zeros to a
// multiple of 4 bytes counted from the stream's start. Code 255 is a uniform cell (the value: 1 byte, or 4
// at 32 bits); 0 a raw tile buffer; 1 a zlib stream of it; 2 snappy. Only cells holding a tile or a
// non-zero fill are written; cells not named are empty. A large image is written as several complete
// streams ("chunks"), each below the chunk limit, each with its own header and count.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "tiles/tile/image_tile.h"
#include "tiles/tile/tile_codec.h"

namespace vuvo {

using TTileCompression = TTileCodec;

// A writer starts a new chunk before one would pass this; readers accept chunks up to the read limit.
inline constexpr size_t kTileStreamChunkLimit = size_t{256} << 20;
inline constexpr size_t kTileStreamChunkReadLimit = size_t{1} << 30;
// Largest side a stream may claim: layers may reach past the canvas.
inline constexpr int kTileStreamMaxSide = 65536;

using TileStreamChunks = std::vector<std::vector<uint8_t>>;

// Writes the image's cells, row by row and left to right; a flat tile is written as its value without
// changing the image. Tiles are compressed on the worker pool. False only when memory runs out.
bool WriteTileStream(const CImageTile32& image, TTileCompression compression, TileStreamChunks* chunks,
                     size_t chunkLimit = kTileStreamChunkLimit);
bool WriteTileStream(const CImageTile8& image, TTileCompression compression, TileStreamChunks* chunks,
                     size_t chunkLimit = kTileStreamChunkLimit);
bool WriteTileStream(const CImageTile1& image, TTileCompression compression, TileStreamChunks* chunks,
                     size_t chunkLimit = kTileStreamChunkLimit);

// Reads the chunks of one image: the image is resized to the stored size and every named cell set. Every
// entry of every chunk is checked before the image is touched (magic, depth of this image kind, sizes,
// cells inside the grid and named once, payload lengths inside the chunk, no trailing bytes). A payload that
// does not decode to exactly one tile fails the read and leaves the image empty. False with a reason.
bool ReadTileStream(std::span<const std::span<const uint8_t>> chunks, CImageTile32* image, std::string* why);
bool ReadTileStream(std::span<const std::span<const uint8_t>> chunks, CImageTile8* image, std::string* why);
bool ReadTileStream(std::span<const std::span<const uint8_t>> chunks, CImageTile1* image, std::string* why);

}  // namespace vuvo
