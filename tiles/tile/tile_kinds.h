// What the block codecs need to know of the three tiled image kinds: bits per pixel, the raw bytes of a
// tile, and how a cell's fill value is spelled in a file.
#pragma once

#include <cstddef>
#include <cstdint>

#include "tiles/tile/image_tile.h"

namespace vuvo {

template <class TTiled>
inline constexpr int kTiledBits = kPixelBits<typename TTiled::PixelType>;

// Bytes of one whole tile buffer: 65 536, 16 384 or 2 048 for 128-pixel tiles.
template <class TTiled>
inline constexpr size_t kTileBufferBytes = static_cast<size_t>(TTiled::kChunkBytes) * TTiled::kTileSize;

template <class TTiled>
uint8_t* TileBytes(typename TTiled::TileType* tile) {
    return reinterpret_cast<uint8_t*>(tile->PixelAddress(0, 0));
}
template <class TTiled>
const uint8_t* TileBytes(const typename TTiled::TileType* tile) {
    return reinterpret_cast<const uint8_t*>(tile->PixelAddress(0, 0));
}

// A fill value as a number (the 1-bit kind keeps its bit in the lowest bit of a byte) and back.
template <class TTiled>
uint32_t FillNumber(typename TTiled::FillType f) {
    if constexpr (kTiledBits<TTiled> == 1) return f.c & 1u;
    return f.c;
}
template <class TTiled>
typename TTiled::FillType FillFromNumber(uint32_t v) {
    using F = typename TTiled::FillType;
    if constexpr (kTiledBits<TTiled> == 32) return F{v};
    return F{static_cast<uint8_t>(v)};
}

// A tile whose pixels are all equal, and that value as a fill number.
template <class TTiled>
bool FlatTile(const typename TTiled::TileType* tile, uint32_t* value) {
    if constexpr (kTiledBits<TTiled> == 1) {
        TBpp1 v{};
        if (!tile->IsFlat(&v)) return false;
        *value = v.c & 1u;
    } else {
        typename TTiled::PixelType v{};
        if (!tile->IsFlat(&v)) return false;
        *value = v.c;
    }
    return true;
}

}  // namespace vuvo
