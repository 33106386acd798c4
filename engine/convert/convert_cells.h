// The walk every kind conversion shares: a source tiled image converted pixel by pixel into a fresh
// destination of the same size. A cell without a tile converts its fill value once when the conversion does
// not depend on the position; otherwise (a screen) its pixels are converted one by one. Destination tiles
// are made only where a value differs from the cell's fill, and uniform tiles end as fills.
#pragma once

#include <algorithm>

#include "core/dialog/progress.h"
#include "tiles/tile/image_tile.h"
#include "tiles/tile/tile_pixel_write.h"

namespace vuvo::convert_detail {

inline TBpp32 AsFill(TBpp32 v) { return v; }
inline TBpp8 AsFill(TBpp8 v) { return v; }
inline TBpp8 AsFill(TBpp1 v) { return Bpp8(static_cast<uint8_t>(v.c & 1)); }

// convert(x, y, source pixel) -> destination pixel. dst must be empty and sized like src.
template <class TSrc, class TDst, class Convert>
void ConvertCells(const TSrc& src, TDst* dst, bool positional, Convert convert, TProgressCallback progress) {
    constexpr int kSide = TSrc::kTileSize;
    const int w = src.width, h = src.height;
    for (int r = 0; r < src.TilesY(); ++r) {
        const int y0 = r * kSide, y1 = std::min(y0 + kSide, h);
        for (int c = 0; c < src.TilesX(); ++c) {
            const int x0 = c * kSide, x1 = std::min(x0 + kSide, w);
            if (src.Tile(c, r) == nullptr) {
                const auto fill = src.PixelGet(x0, y0);
                if (fill.c == 0) continue;  // nothing converts to something
                if (!positional) {
                    dst->SetFillValue(c, r, AsFill(convert(x0, y0, fill)));
                    continue;
                }
            }
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) tile_write::Store(dst, x, y, convert(x, y, src.PixelGet(x, y)));
        }
        CallbackPercent(progress, y1, h);
    }
    const NRECT all(0, 0, dst->width, dst->height);
    dst->Optimize(&all);
}

}  // namespace vuvo::convert_detail
