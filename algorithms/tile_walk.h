// The tile walk of the per-pixel filters (tone tables, colour adjustments, channel mixer): the tiles of
// the frame's range, row by row, each tile row a band of its own on the workers; progress before every
// processed tile, from the calling thread.
#pragma once

#include <functional>

#include "algorithms/filter_detail.h"

namespace vuvo::filter_detail {

// The part of a tile range (first column and row, counts across and down) inside a tilesX x tilesY grid.
struct CGridSpan {
    int column0 = 0, row0 = 0, columns = 0, rows = 0;
};
CGridSpan GridSpan(int tx, int ty, int ta, int td, int tilesX, int tilesY);

// select(column, row) decides, for a position inside the grid, whether the tile is processed; visit does
// the work on the calling thread or a worker. Positions outside the grid are skipped.
void WalkTiles(const CFilterInfo* info, int tilesX, int tilesY, const std::function<bool(int column, int row)>& select,
               const std::function<void(int column, int row)>& visit);

// For every pixel of a present tile that lies inside the image and whose mask value m is not 0 (mask
// positions outside the mask count as 0): fn(pixel, m, x, y) with image coordinates.
template <class Tiled, class Fn>
void ForMaskedPixels(const CFilterInfo* info, Tiled& img, int column, int row, Fn fn) {
    auto* tile = img.Tile(column, row);
    if (tile == nullptr) return;
    const int x0 = column << 7, y0 = row << 7;
    const int x1 = std::min(img.width, x0 + 128), y1 = std::min(img.height, y0 + 128);
    uint8_t m[128];
    for (int y = y0; y < y1; ++y) {
        if (!LoadMaskSpan(info, y, x0, x1, m)) continue;
        auto* p = tile->PixelAddressNC(0, y & 127);
        for (int x = x0; x < x1; ++x)
            if (m[x - x0] != 0) fn(p[x - x0], static_cast<int>(m[x - x0]), x, y);
    }
}

}  // namespace vuvo::filter_detail
