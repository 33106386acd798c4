// Packs the 128-pixel cells of a rectangle of a tiled image into a byte stream for the undo history, and
// writes them back. The stream: N, then N entries (column, row, code, payload), 32-bit little-endian values,
// payloads padded with zeros to a multiple of 4 bytes from the stream's start. Codes: 128 an empty cell
// (no tile, value 0); 255 a uniform cell (the value: 1 byte, or 4 at 32 bits); 0 the raw tile buffer and
// 2 its snappy compression, each after a 32-bit length. Uniform cells cost 12 or 16 bytes; only tiles with
// varied pixels are compressed.
//
// Inflate packs runs of cells on the worker pool, each into a block of its own, and keeps the blocks as
// they are: the stream is the blocks one after the other (every entry is a whole number of 4-byte words and
// lies in one block). WriteTo gives the stream as one run of bytes for whoever stores it. A stream that
// comes from elsewhere is put into `stream` instead, and restored from there.
//
// Restoring reads the stream as hostile input: every length is checked against the stream and the tile
// size before anything is written, so a damaged stream changes nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/buffer/bit_stream.h"
#include "core/geometry/rect.h"
#include "engine/undo/pack_pool.h"
#include "platform/large_block.h"
#include "tiles/tile/image_tile.h"

namespace vuvo {

enum TPackMode : int64_t { pmRaw = 0, pmSnappy = 2 };

template <class T>
class CTilePacker {
public:
    // With a pool, the packer takes its large blocks from it and gives them back when it lets them go.
    explicit CTilePacker(int64_t packMode = pmSnappy, std::shared_ptr<CPackPool> blockPool = nullptr)
        : mode(packMode), stream(std::make_unique<CBitStream>(1024)), pool(std::move(blockPool)) {}
    ~CTilePacker() { ReleaseChunks(); }
    CTilePacker(const CTilePacker&) = delete;
    CTilePacker& operator=(const CTilePacker&) = delete;

    // Packs the cells that meet r (the whole image when null); cells past the grid pack as the default
    // value. False when memory runs out or the stream would pass 2 GiB; the packer is then empty.
    bool Inflate(const T& tiles, const NRECT* r);
    // Writes the packed cells back; cells not named are left as they are, and the image is neither
    // cleared nor resized. Nothing happens before Inflate. False for a damaged stream (nothing written) or
    // a tile that cannot be allocated (the cells before it stay restored).
    bool Deflate(T& tiles) const;
    // Bytes the record keeps in memory: each block's bytes in use, rounded up to the 1 KiB steps of a
    // stream (whole pages for a mapped block; a large malloc block that was mostly used counts whole),
    // and what `stream` has reserved.
    uint64_t Size() const;
    // Bytes of the stream.
    uint64_t Length() const;
    // Appends the stream's bytes to out, bytewise; false when out cannot grow.
    bool WriteTo(CBitStream& out) const;

    bool packed = false;
    int64_t mode;
    // A stream given from elsewhere (Inflate leaves it empty).
    std::unique_ptr<CBitStream> stream;
    std::shared_ptr<CPackPool> pool;

private:
    struct Chunk {
        CLargeBlock block;
        size_t used = 0;
    };
    void ReleaseChunks();

    std::vector<Chunk> chunks_;
};

using CTilePacker32 = CTilePacker<CImageTile32>;
using CTilePacker8 = CTilePacker<CImageTile8>;
using CTilePacker1 = CTilePacker<CImageTile1>;

extern template class CTilePacker<CImageTile32>;
extern template class CTilePacker<CImageTile8>;
extern template class CTilePacker<CImageTile1>;

}  // namespace vuvo
