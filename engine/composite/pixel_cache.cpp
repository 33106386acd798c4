/*
 * Composes canvas pixels on demand and keeps them in two independent stores, tiles for single
 * pixels and separate rows for line requests. Resize sets up both, the first request for a place
 * fills its store through the raster, and Clear has to follow a change of the document or old
 * pixels are answered.
 */
#include "engine/composite/pixel_cache.h"

#include <cstring>
#include <new>

#include "engine/composite/raster.h"
#include "engine/selection/select.h"
#include "tiles/tile/tile_blit.h"

namespace vuvo {

namespace {

// Halftone screens are left out: a query answers the colour the user painted.
CRasterizeOption PixelCacheOption() {
    CRasterizeOption opt;
    opt.ignoreHalftone = true;
    return opt;
}

}  // namespace

void CDidudPixelCache::Resize(int width, int height) {
    Clear();
    width_ = width;
    height_ = height;
    tiles_.Resize(width, height);
    rows_.clear();
    rows_.resize(static_cast<size_t>(height));
    // Allocated ahead, so a row can still be answered when memory for keeping it runs out later.
    spare_.reset(new (std::nothrow) TBpp32[static_cast<size_t>(width)]);
}

void CDidudPixelCache::Clear() {
    for (auto& row : rows_) row.reset();
    tiles_.Clear();
}

void CDidudPixelCache::Free() {
    rows_.clear();
    spare_.reset();
    tiles_.Free();
}

TBpp32 CDidudPixelCache::PixelGet(int x, int y, CDidudEngineRaster& raster) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || tiles_.TileCount() == 0) return Bpp32(0);
    const int col = x / 128, row = y / 128;
    if (tiles_.Tile(col, row) == nullptr) {
        if (CImage32* tile = tiles_.TileAllocNC(col, row)) {
            const CRasterizeOption opt = PixelCacheOption();
            // Pixel (300, 140) lies in column 2, row 1: slice 1 of a 128-high tile, shifted left
            // by 256.
            raster.RasterizeSlice(tile, &opt, row, -128 * col);
        }
    }
    return tiles_.PixelGet(x, y);
}

TBpp32* CDidudPixelCache::Line(int y, CDidudSelect* mark, CDidudEngineRaster& raster) {
    if (y < 0 || y >= height_ || y >= Rows()) return nullptr;
    if (rows_[y]) return rows_[y].get();
    // An uncomposed row is never handed out: without the block there is nothing to answer.
    CImage32 block;
    if (!block.Resize(width_, 64)) return nullptr;
    // Rows are composed 64 at a time: y 200 falls in block 3, which holds rows 192 to 255.
    const int k = y / 64;
    const CRasterizeOption opt = PixelCacheOption();
    raster.RasterizeSlice(&block, &opt, k, 0);
    if (mark != nullptr) {
        CBltInfo<TBpp32> info;
        info.operation = kBltTowardMiddle;
        BltP(&info, &block, 0, -64 * k, &mark->mask, 0, 0, mark->mask.width, mark->mask.height);
    }
    const size_t bytes = static_cast<size_t>(width_) * sizeof(TBpp32);
    for (int r = 0; r < 64; ++r) {
        const int cy = 64 * k + r;
        if (cy >= height_) break;
        // A held row is not replaced, so pointers to it stay good until Clear, Resize or Free.
        if (rows_[cy]) continue;
        std::unique_ptr<TBpp32[]> stored(new (std::nothrow) TBpp32[static_cast<size_t>(width_)]);
        if (!stored) continue;
        std::memcpy(stored.get(), block.PixelAddressNC(0, r), bytes);
        rows_[cy] = std::move(stored);
    }
    if (rows_[y]) return rows_[y].get();
    if (!spare_) return nullptr;
    // The spare row is shared: the next request that falls back to it overwrites this answer.
    std::memcpy(spare_.get(), block.PixelAddressNC(0, y - 64 * k), bytes);
    return spare_.get();
}

}  // namespace vuvo
