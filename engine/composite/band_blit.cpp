/*
 * Draws a tiled image onto a 32-bit band by one template shared by three pixel formats. The image
 * is clipped to the band, then each row is cut at the tile borders, and each piece goes to Blt
 * either from the tile's row or from a prepared chunk of the cell's fill. The scratch chunk is
 * local to the call, so calls share no buffer.
 */
#include "engine/composite/band_blit.h"

#include <algorithm>
#include <type_traits>

#include "core/blit/blt_row.h"

namespace vuvo {
namespace {

// Row r of a tile, and the index of the chunk's first pixel in it.
const TBpp32* TileRow(const CImage32* t, int r) { return t->PixelAddressNC(0, r); }
const TBpp8* TileRow(const CImage8* t, int r) { return t->PixelAddressNC(0, r); }
const TBpp1* TileRow(const CImage1* t, int r) { return t->PixelAddressY(r); }

// Fill values are either pixels already or a type whose c member holds the pixel's value.
template <class P, class F>
P FillPixel(F f) {
    if constexpr (std::is_same_v<P, F>)
        return f;
    else
        return P{f.c};
}

template <class TTile>
void Draw(const CBltInfo<TBpp32>* info, CImage32* dst, int x, int y, const TTile* src) {
    using P = typename TTile::PixelType;
    constexpr int kSize = TTile::kTileSize;
    if (src == nullptr || src->TileCount() == 0) return;
    const int y0 = std::max(0, y), y1 = std::min(dst->height, y + src->height);
    const int x0 = std::max(0, x), x1 = std::min(dst->width, x + src->width);
    if (y0 >= y1 || x0 >= x1) return;
    // Decided once, as the operation is the same for the whole image.
    const bool skip = SkipableOp(info->operation);
    const auto defaultFill = src->DefaultFill();
    // One chunk of a cell's fill value, made when a cell first needs it.
    alignas(64) unsigned char fillChunk[TTile::kChunkBytes];
    // Needed besides chunkFill, whose initial value could equal the first fill while the buffer is
    // still unwritten.
    bool haveFill = false;
    typename TTile::FillType chunkFill{};
    // Source columns, with sx1 exclusive; hence the - 1 for the last cell. Were kSize 128, columns
    // 100..255 (sx1 = 256) would give cells 0 and 1, not an extra cell 2.
    const int sx0 = x0 - x, sx1 = x1 - x;
    const int c0 = sx0 / kSize, c1 = (sx1 - 1) / kSize;
    for (int dy = y0; dy < y1; ++dy) {
        const int sy = dy - y;
        const int row = sy / kSize, r = sy % kSize;
        TBpp32* out = dst->PixelAddressNC(0, dy);
        for (int c = c0; c <= c1; ++c) {
            // a and b are source columns: subtracting c * kSize gives the place inside the tile,
            // adding x the place in the band.
            const int a = std::max(sx0, c * kSize), b = std::min(sx1, (c + 1) * kSize);
            if (const auto* tile = src->Tile(c, row)) {
                Blt(info, TileRow(tile, r), a - c * kSize, out, a + x, b - a);
                continue;
            }
            const auto fill = src->FillValue(c, row);
            // A fill other than the default is still drawn, even though the cell has no tile.
            if (skip && fill == defaultFill) continue;
            // The chunk survives from cell to cell and row to row, and is rewritten only when the
            // fill changes.
            if (!haveFill || !(chunkFill == fill)) {
                FillTileLine(fillChunk, TTile::kChunkBytes, FillPixel<P>(fill));
                chunkFill = fill;
                haveFill = true;
            }
            // Uses the same offset and length as a real tile row, so both paths cover identical
            // pixels.
            Blt(info, reinterpret_cast<const P*>(fillChunk), a - c * kSize, out, a + x, b - a);
        }
    }
}

}  // namespace

// A null src draws nothing.
void BandBlt(const CBltInfo<TBpp32>* info, CImage32* dst, int x, int y, const CImageTile32* src) {
    Draw(info, dst, x, y, src);
}
void BandBlt(const CBltInfo<TBpp32>* info, CImage32* dst, int x, int y, const CImageTile8* src) {
    Draw(info, dst, x, y, src);
}
void BandBlt(const CBltInfo<TBpp32>* info, CImage32* dst, int x, int y, const CImageTile1* src) {
    Draw(info, dst, x, y, src);
}

}  // namespace vuvo
