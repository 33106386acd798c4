// CImageTile: an image of any size held as a grid of square tiles (128 pixels a side), each tile a plain
// image (CImage32, CImage8, CImage1). Layers, the selection, stroke buffers and most work images are tiled
// images: a 32760 x 32760 document with 1024 layers only fits in memory because a tile exists only where
// something was drawn.
//
// A cell without a tile is "absent" and reads, at every pixel, as the cell's fill value (for the 1-bit kind a
// byte whose lowest bit is the pixel). A tile is created when a row written back through CachePop puts into
// the cell something other than its fill value; Optimize turns a uniform tile back into a fill value.
//
// Row protocol, shared with the plain images: CachePush(x, y, w) gathers row y of the tile columns that the
// span touches into a row buffer and answers it, a row function of core/blt_row.h works on it, and
// CachePop(row, x, y, w) writes the touched chunks back. A row buffer is addressed by absolute pixel column,
// exactly like a row of the plain image of the same kind (chunk t at byte t * kChunkBytes; bits least
// significant first). The image owns a line buffer for work on the calling thread and row caches (twelve
// slots after Resize, each made on its first use) for worker threads, chosen by the cache index of a blit
// record (CacheRow).
//
// Threads: nothing is locked. A worker uses only its own row cache and its own rows, and finds every tile
// it writes already present (TileAllocPosRect before the workers start), so that it never allocates.
// Allocation failures are answers, never exceptions: a tile that cannot be made loses that chunk.
#pragma once

#include <cstdint>
#include <utility>

#include "core/blit/blt_info.h"
#include "core/image/image1.h"
#include "core/image/image32.h"
#include "core/image/image8.h"
#include "core/pixel/pixel.h"
#include "core/geometry/rect.h"

namespace vuvo {

class CImage64;

// Bits per pixel of each pixel kind.
template <class P>
inline constexpr int kPixelBits = 0;
template <>
inline constexpr int kPixelBits<TBpp32> = 32;
template <>
inline constexpr int kPixelBits<TBpp8> = 8;
template <>
inline constexpr int kPixelBits<TBpp1> = 1;
template <>
inline constexpr int kPixelBits<TBpp64> = 64;

// Sides above this are refused by Resize: documents stop at 32760 pixels, and a corrupt size must fail
// cleanly instead of asking for gigabytes of row buffers.
inline constexpr int kImageTileMaxSide = 1 << 20;
// Cells above this are refused too (131072 x 131072 pixels; a 32760 x 32760 document has 65536 cells), so
// that the tile and fill tables stay a few megabytes at most.
inline constexpr int kImageTileMaxCells = 1 << 20;

// The number of row caches Resize provides: one per possible worker thread.
inline constexpr int kImageTileCacheCount = 12;

// TImage: the tile class; TileSize: pixels of a tile side; P: the pixel kind; F: the fill value kind.
template <class TImage, int TileSize, class P, class F>
class CImageTile {
public:
    static_assert(TileSize > 0 && TileSize % 32 == 0, "a 1-bit chunk must be whole 32-bit words");
    using TileType = TImage;
    using PixelType = P;
    using FillType = F;
    static constexpr int kTileSize = TileSize;
    // Bytes of one tile row: 512 (32-bit), 128 (8-bit), 16 (1-bit) for 128-pixel tiles.
    static constexpr int kChunkBytes = TileSize * kPixelBits<P> / 8;

    // Size in pixels; written only by Resize and Free (read-only for everyone else, like the plain images'
    // fields, so that generic row code clips both the same way).
    int width = 0;
    int height = 0;

    CImageTile() = default;
    ~CImageTile() { Free(); }
    // Copies are explicit (Copy), since they may fail; moves hand the tiles over and leave the source empty
    // (0 x 0, as after Free), so that layers can live in standard containers.
    CImageTile(const CImageTile&) = delete;
    CImageTile& operator=(const CImageTile&) = delete;
    CImageTile(CImageTile&& other) noexcept { TakeFrom(other); }
    CImageTile& operator=(CImageTile&& other) noexcept {
        if (this != &other) {
            Free();
            TakeFrom(other);
        }
        return *this;
    }

    // ---- Sizing ----------------------------------------------------------------------------------------
    // Empties the image (also at the same size) and, for a new size, rebuilds the grid with every cell
    // absent and fill 0, a zeroed line buffer and twelve row caches. Sizes below 1 become 1. On any failed
    // allocation, or a size above kImageTileMaxSide or kImageTileMaxCells, the image is left empty (0 x 0,
    // nothing allocated, as after Free) and the answer is false.
    bool Resize(int w, int h);
    // Releases every tile, table and buffer; the image is 0 x 0 and may be sized again.
    void Free();
    // Deletes every tile; every cell's fill value becomes the default (0). Size kept.
    void Clear();
    // Deletes every tile; every cell's fill value becomes v.
    void Fill(F v);
    // Replaces the row caches by n new ones made at once (not cleared). On failure the caches made so far
    // stay, the rest are null, and the answer is false.
    bool AllocateCacheOmp(int n);

    // ---- The grid ----------------------------------------------------------------------------------------
    int TilesX() const { return tilesX_; }
    int TilesY() const { return tilesY_; }
    int TileCount() const { return tileCount_; }
    int CacheCount() const { return cacheCount_; }
    F DefaultFill() const { return defaultFill_; }
    bool InGrid(int column, int row) const {
        return static_cast<unsigned>(column) < static_cast<unsigned>(tilesX_) &&
               static_cast<unsigned>(row) < static_cast<unsigned>(tilesY_);
    }
    // The tile of a cell; null when absent or outside the grid.
    TImage* Tile(int column, int row) const { return InGrid(column, row) ? tiles_[Cell(column, row)] : nullptr; }
    // The fill value of a cell; the default fill outside the grid.
    F FillValue(int column, int row) const { return InGrid(column, row) ? fills_[Cell(column, row)] : defaultFill_; }
    // Whether a cell may hold anything but zero: it has a tile or a fill value other than 0 (false outside
    // the grid).
    bool CellHasContent(int column, int row) const {
        return InGrid(column, row) && (tiles_[Cell(column, row)] != nullptr || !(fills_[Cell(column, row)] == F{}));
    }
    // CellHasContent for some cell of the grid.
    bool HasContent() const {
        for (int i = 0; i < tileCount_; ++i)
            if (tiles_[i] != nullptr || !(fills_[i] == F{})) return true;
        return false;
    }
    // The number of cells that have a tile.
    int64_t AllocatedTileCount() const {
        int64_t n = 0;
        for (int i = 0; i < tileCount_; ++i) n += tiles_[i] != nullptr ? 1 : 0;
        return n;
    }
    // Whether some cell has a tile.
    bool HasAnyTile() const {
        for (int i = 0; i < tileCount_; ++i)
            if (tiles_[i] != nullptr) return true;
        return false;
    }
    // Sets a cell's fill value (a present tile stays); nothing outside the grid.
    void SetFillValue(int column, int row, F v) {
        if (InGrid(column, row)) fills_[Cell(column, row)] = v;
    }
    // Deletes the tile of a cell, which then reads as its fill value; nothing outside the grid.
    void TileFree(int column, int row);
    // The tile of a cell, made and filled with the cell's fill value when absent. Null outside the grid or
    // when the tile cannot be allocated (the cell then stays absent).
    TImage* TileAlloc(int column, int row);
    // The same for a cell the caller knows to be inside the grid.
    TImage* TileAllocNC(int column, int row);
    // The tile of a cell, made without setting its pixels when absent, for a caller that writes every
    // pixel of it at once (decoders). Null outside the grid or when it cannot be allocated.
    TImage* TileAllocUnfilled(int column, int row);
    // Allocates every tile that the rectangle touches (cells outside the grid are skipped).
    void TileAllocPosRect(int x, int y, int w, int h);

    // ---- The row protocol --------------------------------------------------------------------------------
    // The row buffer of a cache index: -1 the line buffer, 0 .. CacheCount() - 1 that row cache (after
    // Resize made on first use, by the one worker that owns the slot); null for any other index or a cache
    // that could not be allocated.
    P* CacheRow(int cacheIndex) const;
    P* LineBuffer() const { return lineBuffer_; }
    // Copies row y of the tile columns that the span x .. x + w - 1 touches into buffer (whole chunks; an
    // absent cell gives its fill value) and answers buffer; null for a null buffer, a row outside the image
    // or a span wholly left of it. buffer holds at least TilesX() chunks.
    P* CachePush(P* buffer, int x, int y, int w);
    // Writes the touched chunks of buffer back into row y: a present tile takes its chunk, an absent cell
    // is given a tile only when the chunk differs from its fill value. True when some chunk was written.
    bool CachePop(const P* buffer, int x, int y, int w);
    // The same calls as on a plain image, through the line buffer.
    P* CachePush(int x, int y, int w) { return CachePush(lineBuffer_, x, y, w); }
    // Whether row y of the span may hold anything but the default: some touched cell has a tile or a fill
    // value other than the default.
    bool IsLineColored(int x, int y, int w) const;

    // ---- Row operations through the line buffer (calling thread only) -----------------------------------
    // A fill request over a rectangle clipped to the image; false when nothing is left.
    bool Fill(const CFillInfo<P>* info, int x, int y, int w, int h);
    // Row y from min(x1, x2) to max(x1, x2) inclusive, clipped, with fill operation 2.
    bool DrawXLine(int x1, int x2, int y, P color, unsigned char opacity);
    // The same with fill operation 6: each pixel keeps the larger value (8-bit kind).
    bool DrawXLineAbove(int x1, int x2, int y, P color, unsigned char opacity);
    // The span [x1, x2] of row y with anti-aliased fractional ends (fill operation 0).
    bool DrawXLineAA(double x1, double x2, int y, P color, unsigned char opacity);
    // Blends the w x h area at (sx, sy) of another tiled image of this kind to (dx, dy) here, clipped
    // against both. Rows of the source that hold nothing are skipped when the operation allows it. False
    // when nothing is left or when source is this image.
    bool Blt(const CBltInfo<P>* info, int dx, int dy, CImageTile* source, int sx, int sy, int w, int h);

    // ---- Copies -------------------------------------------------------------------------------------------
    // This image becomes an exact copy of source (tiles, pixels and fill values); false when the Resize
    // failed (the image is then empty). Copying an image onto itself changes nothing.
    bool Copy(const CImageTile& source);
    // This image becomes a tiled copy of a plain image; zero chunks make no tiles. False when the Resize
    // failed.
    bool Copy(const TImage& plain);
    // Copies the cell (column, row) of a same-sized source into the same cell here: its fill value and, when
    // the source cell has a tile, a copy of it. A tile present here stays when the source cell is absent
    // (use Sync to make the cell identical).
    void CopyTile(int column, int row, const CImageTile* source);
    // The same from the source cell (sourceColumn, sourceRow).
    void CopyTile(int column, int row, const CImageTile* source, int sourceColumn, int sourceRow);
    // Makes every cell that the rectangle touches identical to the source's; nothing when the sizes differ.
    void Sync(const CImageTile* source, const NRECT* rect);
    // Writes the whole image into a plain image of its size (absent cells as their fill values), clipped to
    // the plain image.
    void Export(TImage* out) const;

    // ---- Reclaiming and measuring -----------------------------------------------------------------------
    // A tile whose pixels are all equal (those past the image's edge included) becomes that fill value.
    void Optimize(int column, int row);
    // Optimize on every cell that the rectangle touches.
    void Optimize(const NRECT* rect);
    // The union of the cells that have a tile or a fill value other than 0, whole cells (it may reach past
    // the right and bottom edges); null when there is none.
    NRECT AllocatedRect() const;
    // The bounding rectangle of the non-zero pixels inside AllocatedRect(); null when AllocatedRect() is
    // null, (0, 0, 1, 1) when the counted cells hold no non-zero pixel.
    NRECT AllocatedRectDetail() const;

    // ---- Pixels -------------------------------------------------------------------------------------------
    // The pixel's address inside its tile (for the 1-bit kind the byte holding it) and, through fill (may
    // be null), the cell's fill value. Null when the cell is absent (read the fill value then) or (x, y) is
    // outside the image (fill 0).
    P* PixelAddress(int x, int y, F* fill);
    const P* PixelAddress(int x, int y, F* fill) const;
    // The pixel value: the tile's pixel or the cell's fill value (1-bit: its lowest bit); 0 outside.
    P PixelGet(int x, int y) const;
    // The pixel with both coordinates wrapped into the image (-1 is the last column or row).
    P PixelGetLoop(int x, int y) const;

private:
    int Cell(int column, int row) const { return column + row * tilesX_; }
    // Chunk t of a row buffer.
    static unsigned char* Chunk(P* buffer, int t) { return reinterpret_cast<unsigned char*>(buffer) + t * kChunkBytes; }
    static const unsigned char* Chunk(const P* buffer, int t) {
        return reinterpret_cast<const unsigned char*>(buffer) + t * kChunkBytes;
    }
    // Takes every field of other, which is left as after Free; this image must hold nothing.
    void TakeFrom(CImageTile& other) noexcept {
        width = std::exchange(other.width, 0);
        height = std::exchange(other.height, 0);
        lineBuffer_ = std::exchange(other.lineBuffer_, nullptr);
        caches_ = std::exchange(other.caches_, nullptr);
        cacheCount_ = std::exchange(other.cacheCount_, 0);
        lazyCaches_ = std::exchange(other.lazyCaches_, false);
        tiles_ = std::exchange(other.tiles_, nullptr);
        tilesX_ = std::exchange(other.tilesX_, 0);
        tilesY_ = std::exchange(other.tilesY_, 0);
        tileCount_ = std::exchange(other.tileCount_, 0);
        fills_ = std::exchange(other.fills_, nullptr);
        defaultFill_ = std::exchange(other.defaultFill_, F{});
    }
    // Makes the tile of an absent cell, filled with the cell's fill value unless the caller overwrites it.
    TImage* MakeTile(int cell, bool fill);
    void ReleaseCaches();
    P* MakeCacheRow(int cacheIndex) const;
    bool DrawSpan(int x1, int x2, int y, P color, unsigned char opacity, int operation);
    // Clamps a rectangle, aligned outward to tiles and divided by the tile size, to the grid; false when
    // no cell is left.
    bool CellRange(const NRECT* rect, int* c0, int* r0, int* c1, int* r1) const;

    // Field order of the tiled image record.
    P* lineBuffer_ = nullptr;
    P** caches_ = nullptr;
    int cacheCount_ = 0;
    bool lazyCaches_ = false;  // slots of Resize, made on first use
    TImage** tiles_ = nullptr;
    int tilesX_ = 0;
    int tilesY_ = 0;
    int tileCount_ = 0;
    F* fills_ = nullptr;
    F defaultFill_{};
};

using CImageTile32 = CImageTile<CImage32, 128, TBpp32, TBpp32>;
using CImageTile8 = CImageTile<CImage8, 128, TBpp8, TBpp8>;
using CImageTile1 = CImageTile<CImage1, 128, TBpp1, TBpp8>;
// Only made and released (a layer may hold one beside its mipmap chain); never sized or drawn into. Its
// tile class is in tiles/tile/image_tile64.h.
using CImageTile64 = CImageTile<CImage64, 128, TBpp64, TBpp64>;

extern template class CImageTile<CImage32, 128, TBpp32, TBpp32>;
extern template class CImageTile<CImage8, 128, TBpp8, TBpp8>;
extern template class CImageTile<CImage1, 128, TBpp1, TBpp8>;

// Tests only: the allocation of a tiled image's tables and row buffers that comes after `skip` successful
// ones fails as if memory had run out (-1 cancels).
void FailImageTileAllocationForTesting(int skip);

}  // namespace vuvo
