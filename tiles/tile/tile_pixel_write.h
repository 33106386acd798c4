// Single-pixel writes into tiled images for the line, rotation, stretch and texel drawers: a write never
// makes a tile just to store the value its absent cell already reads as.
#pragma once

#include "tiles/tile/image_tile.h"

namespace vuvo::tile_write {

// A fill value compared with a pixel value byte for byte (the 1-bit kind compares its stored fill byte with
// the bit's byte).
inline bool FillIs(TBpp32 fill, TBpp32 v) { return fill.c == v.c; }
inline bool FillIs(TBpp8 fill, TBpp8 v) { return fill.c == v.c; }
inline bool FillIs(TBpp8 fill, TBpp1 v) { return fill.c == v.c; }

// The tile holding (x, y), which must lie inside the image: the cell's tile, or a new one (filled with the
// cell's fill value) unless the cell is absent and its fill value equals `skipIfFill`. Null when there is
// nothing to write or the tile cannot be made.
template <class Tiled, class V>
typename Tiled::TileType* TileFor(Tiled* img, int x, int y, V skipIfFill) {
    static_assert(Tiled::kTileSize == 128, "the writers address a tile's pixel as (x & 127, y & 127)");
    const int column = x >> 7, row = y >> 7;
    if (auto* t = img->Tile(column, row)) return t;
    if (FillIs(img->FillValue(column, row), skipIfFill)) return nullptr;
    return img->TileAllocNC(column, row);
}

inline bool Inside(int x, int y, int width, int height) {
    return static_cast<unsigned>(x) < static_cast<unsigned>(width) &&
           static_cast<unsigned>(y) < static_cast<unsigned>(height);
}

// Stores v at (x, y), inside the image.
inline void Store(CImageTile32* img, int x, int y, TBpp32 v) {
    if (CImage32* t = TileFor(img, x, y, v)) t->PixelSetNC(x & 127, y & 127, v);
}
inline void Store(CImageTile8* img, int x, int y, TBpp8 v) {
    if (CImage8* t = TileFor(img, x, y, v)) t->PixelSetNC(x & 127, y & 127, v);
}
inline void Store(CImageTile1* img, int x, int y, TBpp1 v) {
    if (CImage1* t = TileFor(img, x, y, v)) t->PixelSetNC(x & 127, y & 127, v);
}

// Composites v at (x, y) with the tile's PixelSetDA; positions outside the image are dropped.
template <class Tiled, class V>
void SetDA(Tiled* img, int x, int y, V v, unsigned char opacity) {
    if (!Inside(x, y, img->width, img->height)) return;
    if (auto* t = TileFor(img, x, y, v)) t->PixelSetDA(x & 127, y & 127, v, opacity);
}

}  // namespace vuvo::tile_write
