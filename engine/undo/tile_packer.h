// Packs the 128-pixel cells of a rectangle of a tiled image into a byte stream for the undo history, and
// writes them back. The stream: N, then N entries (column, row, code, payload), 32-bit little-endian values,
// payloads padded with zeros to a multiple of 4 bytes from the stream's start. Codes: 128 an empty cell
// (no tile, value 0); 255 a uniform cell (the value: 1 byte, or 4 at 32 bits); 0 the raw tile buffer and
// 2 its snappy compression, each after a 32-bit length. Uniform cells cost 12 or 16 bytes; only tiles with
// varied pixels are compressed.
//
// Restoring reads the stream as hostile input: every length is checked against the stream and the tile
// size before anything is written, so a damaged stream changes nothing.
#pragma once

#include <cstdint>
#include <memory>

#include "core/buffer/bit_stream.h"
#include "core/geometry/rect.h"
#include "tiles/tile/image_tile.h"

namespace vuvo {

enum TPackMode : int64_t { pmRaw = 0, pmSnappy = 2 };

template <class T>
class CTilePacker {
public:
    explicit CTilePacker(int64_t packMode = pmSnappy) : mode(packMode), stream(std::make_unique<CBitStream>(1024)) {}

    // Packs the cells that meet r (the whole image when null); cells past the grid pack as the default
    // value. False when memory runs out or the stream would pass 2 GiB; the packer is then empty.
    bool Inflate(const T& tiles, const NRECT* r);
    // Writes the packed cells back; cells not named are left as they are, and the image is neither
    // cleared nor resized. Nothing happens before Inflate. False for a damaged stream (nothing written) or
    // a tile that cannot be allocated (the cells before it stay restored).
    bool Deflate(T& tiles) const;
    // Bytes the record keeps: what its stream has reserved.
    uint64_t Size() const { return static_cast<uint64_t>(stream->Capacity()); }

    bool packed = false;
    int64_t mode;
    std::unique_ptr<CBitStream> stream;
};

using CTilePacker32 = CTilePacker<CImageTile32>;
using CTilePacker8 = CTilePacker<CImageTile8>;
using CTilePacker1 = CTilePacker<CImageTile1>;

extern template class CTilePacker<CImageTile32>;
extern template class CTilePacker<CImageTile8>;
extern template class CTilePacker<CImageTile1>;

}  // namespace vuvo
