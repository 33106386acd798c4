// The member definitions of CImageTile, included only by the files that instantiate its kinds
// (image_tile32.cpp, image_tile8.cpp, image_tile1.cpp, image_tile64.cpp), so that users of tiled images
// compile against the light declaration in image_tile.h.
//
// What differs between the kinds (how a fill value becomes a tile or a row chunk, how a tile row is
// reached, what a zero pixel is) lives in the small overloads of image_tile_detail, picked by the tile
// class; the members themselves are written once.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>

#include "core/blit/blit_clip.h"
#include "core/blit/blt_row.h"
#include "core/image/image_alloc.h"
#include "core/image/image1.h"
#include "core/image/image32.h"
#include "core/image/image8.h"
#include "tiles/tile/image_tile.h"
#include "tiles/tile/image_tile64.h"
#include "tiles/tile/image_tile_rows.h"
#include "tiles/tile/tile_recycling.h"

namespace vuvo {

namespace image_tile_detail {

// NImageMalloc behind the tiled image's test hook (image_tile_alloc.cpp).
void* TableMalloc(uint64_t bytes);

// ---- Per-kind access to tiles ----------------------------------------------------------------------------

inline unsigned char* TileRow(CImage32* t, int row) { return reinterpret_cast<unsigned char*>(t->PixelAddressNC(0, row)); }
inline unsigned char* TileRow(CImage8* t, int row) { return reinterpret_cast<unsigned char*>(t->PixelAddressNC(0, row)); }
inline unsigned char* TileRow(CImage1* t, int row) { return reinterpret_cast<unsigned char*>(t->PixelAddressY(row)); }
inline const unsigned char* TileRow(const CImage32* t, int row) {
    return reinterpret_cast<const unsigned char*>(t->PixelAddressNC(0, row));
}
inline const unsigned char* TileRow(const CImage8* t, int row) {
    return reinterpret_cast<const unsigned char*>(t->PixelAddressNC(0, row));
}
inline const unsigned char* TileRow(const CImage1* t, int row) {
    return reinterpret_cast<const unsigned char*>(t->PixelAddressY(row));
}

// The pixel that a fill value stands for: itself, or its lowest bit for the 1-bit kind.
inline TBpp32 FillPixel(const CImage32*, TBpp32 f) { return f; }
inline TBpp8 FillPixel(const CImage8*, TBpp8 f) { return f; }
inline TBpp1 FillPixel(const CImage1*, TBpp8 f) { return TBpp1{static_cast<uint8_t>(f.c & 1)}; }
inline TBpp64 FillPixel(const CImage64*, TBpp64 f) { return f; }

// A row chunk holding a fill value, as repeated 32-bit words.
inline uint32_t FillWord(const CImage32*, TBpp32 f) { return f.c; }
inline uint32_t FillWord(const CImage8*, TBpp8 f) { return f.c * 0x01010101u; }
inline uint32_t FillWord(const CImage1*, TBpp8 f) { return (f.c & 1) ? 0xFFFFFFFFu : 0u; }

inline void FillTile(CImage32* t, TBpp32 f) { t->Fill(f); }
inline void FillTile(CImage8* t, TBpp8 f) { t->Fill(f); }
inline void FillTile(CImage1* t, TBpp8 f) { t->Fill(FillPixel(t, f)); }
inline void FillTile(CImage64* t, TBpp64 f) { t->Fill(f); }

// Every pixel of the tile (those past the image's edge included) is equal; out receives the fill value.
inline bool FlatValue(const CImage32* t, TBpp32* out) { return t->IsFlat(out); }
inline bool FlatValue(const CImage8* t, TBpp8* out) { return t->IsFlat(out); }
inline bool FlatValue(const CImage1* t, TBpp8* out) {
    TBpp1 bit{};
    if (!t->IsFlat(&bit)) return false;
    *out = TBpp8{static_cast<uint8_t>(bit.c & 1)};
    return true;
}
inline bool FlatValue(const CImage64* t, TBpp64* out) { return t->IsFlat(out); }

inline TBpp32* PixelInTile(CImage32* t, int x, int y) { return t->PixelAddressNC(x, y); }
inline TBpp8* PixelInTile(CImage8* t, int x, int y) { return t->PixelAddressNC(x, y); }
inline TBpp1* PixelInTile(CImage1* t, int x, int y) { return t->PixelAddress(x, y); }
inline const TBpp32* PixelInTile(const CImage32* t, int x, int y) { return t->PixelAddressNC(x, y); }
inline const TBpp8* PixelInTile(const CImage8* t, int x, int y) { return t->PixelAddressNC(x, y); }
inline const TBpp1* PixelInTile(const CImage1* t, int x, int y) { return t->PixelAddress(x, y); }

inline TBpp32 PixelOfTile(const CImage32* t, int x, int y) { return t->PixelGetNC(x, y); }
inline TBpp8 PixelOfTile(const CImage8* t, int x, int y) { return t->PixelGetNC(x, y); }
inline TBpp1 PixelOfTile(const CImage1* t, int x, int y) { return t->PixelGet(x, y); }

// Copies the pixels of a tile of the same size (a fresh tile is already 128 x 128, so no Resize happens).
template <class TImage>
void CopyTilePixels(TImage* dst, const TImage* src) {
    dst->Copy(*src);
}

// Every 32-bit word of the chunk equals w.
inline bool ChunkIsWord(const unsigned char* p, int bytes, uint32_t w) {
    uint32_t diff = 0;
    for (int i = 0; i < bytes; i += 4) {
        uint32_t v;
        std::memcpy(&v, p + i, 4);
        diff |= v ^ w;
    }
    return diff == 0;
}

// The first and last non-zero pixel among pixels 0 .. count - 1 of a tile row; false when there is none.
inline bool NonZeroSpan(const CImage32*, const unsigned char* row, int count, int* first, int* last) {
    auto at = [row](int i) {
        uint32_t v;
        std::memcpy(&v, row + 4 * i, 4);
        return v;
    };
    int i = 0;
    while (i < count && at(i) == 0) ++i;
    if (i == count) return false;
    int j = count - 1;
    while (at(j) == 0) --j;
    *first = i;
    *last = j;
    return true;
}
inline bool NonZeroSpan(const CImage8*, const unsigned char* row, int count, int* first, int* last) {
    int i = 0;
    while (i < count && row[i] == 0) ++i;
    if (i == count) return false;
    int j = count - 1;
    while (row[j] == 0) --j;
    *first = i;
    *last = j;
    return true;
}
inline bool NonZeroSpan(const CImage1*, const unsigned char* row, int count, int* first, int* last) {
    auto bit = [row](int i) { return (row[i >> 3] >> (i & 7)) & 1; };
    int i = 0;
    while (i < count && (i & 7) == 0 && i + 8 <= count && row[i >> 3] == 0) i += 8;
    while (i < count && bit(i) == 0) ++i;
    if (i == count) return false;
    int j = count - 1;
    while (bit(j) == 0) --j;
    *first = i;
    *last = j;
    return true;
}

}  // namespace image_tile_detail

#define VUVO_IMAGE_TILE template <class TImage, int TileSize, class P, class F>
#define VUVO_IMAGE_TILE_CLASS CImageTile<TImage, TileSize, P, F>

namespace image_tile_detail {

// Bytes of a row buffer: one chunk per tile column and a spare chunk past the last, so that a stretched
// read rounding onto the right edge of an image whose width is a multiple of the tile size stays inside
// the buffer.
inline uint64_t RowBufferBytes(int tilesX, int chunkBytes) { return (uint64_t(tilesX) + 1) * uint64_t(chunkBytes); }

// Tiles of 128 pixels a side go through the thread's CTileRecycling scope when there is one.
template <class TImage>
constexpr int RecycleKind() {
    if constexpr (std::is_same_v<TImage, CImage1>) return 0;
    if constexpr (std::is_same_v<TImage, CImage8>) return 1;
    if constexpr (std::is_same_v<TImage, CImage32>) return 2;
    if constexpr (std::is_same_v<TImage, CImage64>) return 3;
    return -1;
}

// A kept tile of side `side` (its pixels as they were left), or null.
template <class TImage, int Side>
TImage* RecycledTile() {
    constexpr int kind = RecycleKind<TImage>();
    if constexpr (kind >= 0 && Side == 128) {
        if (CTileRecycling* scope = CTileRecycling::Active()) return static_cast<TImage*>(scope->Take(kind));
    }
    return nullptr;
}

// Frees a tile, or keeps it in the thread's scope.
template <class TImage, int Side>
void DropTile(TImage* t) {
    if (t == nullptr) return;
    constexpr int kind = RecycleKind<TImage>();
    if constexpr (kind >= 0 && Side == 128) {
        CTileRecycling* scope = CTileRecycling::Active();
        if (scope != nullptr && t->width == Side && t->height == Side) {
            scope->Keep(kind, t, [](void* p) { delete static_cast<TImage*>(p); });
            return;
        }
    }
    delete t;
}

}  // namespace image_tile_detail

// ---- Sizing ------------------------------------------------------------------------------------------------

VUVO_IMAGE_TILE
bool VUVO_IMAGE_TILE_CLASS::Resize(int w, int h) {
    using namespace image_tile_detail;
    Clear();
    w = std::max(w, 1);
    h = std::max(h, 1);
    if (tiles_ != nullptr && w == width && h == height) return true;
    Free();
    if (w > kImageTileMaxSide || h > kImageTileMaxSide) return false;
    const int tx = static_cast<int>((int64_t{w} + TileSize - 1) / TileSize);
    const int ty = static_cast<int>((int64_t{h} + TileSize - 1) / TileSize);
    const uint64_t count = uint64_t(tx) * uint64_t(ty);
    if (count > uint64_t{kImageTileMaxCells}) return false;
    // Every table is made before the image takes its size, and a failure releases them all: the image is
    // either fully built or empty, never half-sized.
    tiles_ = static_cast<TImage**>(TableMalloc(count * sizeof(TImage*)));
    fills_ = tiles_ ? static_cast<F*>(TableMalloc(count * sizeof(F))) : nullptr;
    lineBuffer_ = fills_ ? static_cast<P*>(TableMalloc(RowBufferBytes(tx, kChunkBytes))) : nullptr;
    if (lineBuffer_ == nullptr) {
        Free();
        return false;
    }
    std::memset(static_cast<void*>(tiles_), 0, count * sizeof(TImage*));
    for (uint64_t i = 0; i < count; ++i) fills_[i] = F{};
    std::memset(static_cast<void*>(lineBuffer_), 0, RowBufferBytes(tx, kChunkBytes));
    tilesX_ = tx;
    tilesY_ = ty;
    tileCount_ = static_cast<int>(count);
    // The row caches are made when a worker first asks for one: most images (layer levels, masks, work
    // copies) are never blitted by workers, and twelve rows each would cost far more than the line buffer.
    caches_ = static_cast<P**>(TableMalloc(uint64_t{kImageTileCacheCount} * sizeof(P*)));
    if (caches_ == nullptr) {
        Free();
        return false;
    }
    for (int i = 0; i < kImageTileCacheCount; ++i) caches_[i] = nullptr;
    cacheCount_ = kImageTileCacheCount;
    lazyCaches_ = true;
    width = w;
    height = h;
    return true;
}

VUVO_IMAGE_TILE
void VUVO_IMAGE_TILE_CLASS::ReleaseCaches() {
    if (caches_ != nullptr) {
        for (int i = 0; i < cacheCount_; ++i) NImageFree(caches_[i]);
        NImageFree(caches_);
    }
    caches_ = nullptr;
    cacheCount_ = 0;
    lazyCaches_ = false;
}

VUVO_IMAGE_TILE
P* VUVO_IMAGE_TILE_CLASS::MakeCacheRow(int cacheIndex) const {
    using namespace image_tile_detail;
    const uint64_t bytes = RowBufferBytes(tilesX_, kChunkBytes);
    P* row = static_cast<P*>(TableMalloc(bytes));
    if (row == nullptr) return nullptr;
    // Only the spare chunk is cleared: every other chunk is pushed before it is read.
    std::memset(reinterpret_cast<unsigned char*>(row) + bytes - kChunkBytes, 0, kChunkBytes);
    caches_[cacheIndex] = row;
    return row;
}

VUVO_IMAGE_TILE
bool VUVO_IMAGE_TILE_CLASS::AllocateCacheOmp(int n) {
    using namespace image_tile_detail;
    ReleaseCaches();
    if (n <= 0) return true;
    caches_ = static_cast<P**>(TableMalloc(uint64_t(n) * sizeof(P*)));
    if (caches_ == nullptr) return false;
    for (int i = 0; i < n; ++i) caches_[i] = nullptr;
    cacheCount_ = n;
    const uint64_t bytes = RowBufferBytes(tilesX_, kChunkBytes);
    for (int i = 0; i < n; ++i) {
        caches_[i] = static_cast<P*>(TableMalloc(bytes));
        if (caches_[i] == nullptr) return false;
        // Only the spare chunk is cleared: every other chunk is pushed before it is read.
        std::memset(reinterpret_cast<unsigned char*>(caches_[i]) + bytes - kChunkBytes, 0, kChunkBytes);
    }
    return true;
}

VUVO_IMAGE_TILE
void VUVO_IMAGE_TILE_CLASS::Free() {
    if (tiles_ != nullptr) {
        for (int i = 0; i < tileCount_; ++i) image_tile_detail::DropTile<TImage, TileSize>(tiles_[i]);
        NImageFree(tiles_);
    }
    NImageFree(fills_);
    NImageFree(lineBuffer_);
    ReleaseCaches();
    tiles_ = nullptr;
    fills_ = nullptr;
    lineBuffer_ = nullptr;
    width = height = 0;
    tilesX_ = tilesY_ = tileCount_ = 0;
}

VUVO_IMAGE_TILE
void VUVO_IMAGE_TILE_CLASS::Clear() {
    Fill(defaultFill_);
}

VUVO_IMAGE_TILE
void VUVO_IMAGE_TILE_CLASS::Fill(F v) {
    if (tiles_ == nullptr) return;
    for (int i = 0; i < tileCount_; ++i) {
        image_tile_detail::DropTile<TImage, TileSize>(tiles_[i]);
        tiles_[i] = nullptr;
        fills_[i] = v;
    }
}

// ---- Tiles --------------------------------------------------------------------------------------------------

VUVO_IMAGE_TILE
TImage* VUVO_IMAGE_TILE_CLASS::MakeTile(int cell, bool fill) {
    TImage* t = image_tile_detail::RecycledTile<TImage, TileSize>();
    if (t == nullptr) {
        t = new (std::nothrow) TImage();
        if (t == nullptr) return nullptr;
        if (!t->Resize(TileSize, TileSize)) {
            delete t;
            return nullptr;
        }
    }
    if (fill) image_tile_detail::FillTile(t, fills_[cell]);
    tiles_[cell] = t;
    return t;
}

VUVO_IMAGE_TILE
void VUVO_IMAGE_TILE_CLASS::TileFree(int column, int row) {
    if (!InGrid(column, row)) return;
    TImage*& t = tiles_[Cell(column, row)];
    image_tile_detail::DropTile<TImage, TileSize>(t);
    t = nullptr;
}

VUVO_IMAGE_TILE
TImage* VUVO_IMAGE_TILE_CLASS::TileAlloc(int column, int row) {
    if (!InGrid(column, row)) return nullptr;
    return TileAllocNC(column, row);
}

VUVO_IMAGE_TILE
TImage* VUVO_IMAGE_TILE_CLASS::TileAllocNC(int column, int row) {
    const int cell = Cell(column, row);
    TImage* t = tiles_[cell];
    return t != nullptr ? t : MakeTile(cell, true);
}

VUVO_IMAGE_TILE
TImage* VUVO_IMAGE_TILE_CLASS::TileAllocUnfilled(int column, int row) {
    if (!InGrid(column, row)) return nullptr;
    const int cell = Cell(column, row);
    TImage* t = tiles_[cell];
    return t != nullptr ? t : MakeTile(cell, false);
}

VUVO_IMAGE_TILE
bool VUVO_IMAGE_TILE_CLASS::CellRange(const NRECT* rect, int* c0, int* r0, int* c1, int* r1) const {
    if (rect == nullptr || tiles_ == nullptr || rect->w <= 0 || rect->h <= 0) return false;
    NRECT a = *rect;
    a.Align(TileSize);
    a.Div(TileSize);
    // Cells a.x .. a.x + a.w - 1 and a.y .. a.y + a.h - 1, clamped to the grid.
    *c0 = std::max(a.x, 0);
    *r0 = std::max(a.y, 0);
    *c1 = static_cast<int>(std::min<int64_t>(int64_t{a.x} + a.w, tilesX_)) - 1;
    *r1 = static_cast<int>(std::min<int64_t>(int64_t{a.y} + a.h, tilesY_)) - 1;
    return *c0 <= *c1 && *r0 <= *r1;
}

VUVO_IMAGE_TILE
void VUVO_IMAGE_TILE_CLASS::TileAllocPosRect(int x, int y, int w, int h) {
    const NRECT rect(x, y, w, h);
    int c0, r0, c1, r1;
    if (!CellRange(&rect, &c0, &r0, &c1, &r1)) return;
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) TileAllocNC(c, r);
}

// ---- The row protocol ---------------------------------------------------------------------------------------

VUVO_IMAGE_TILE
P* VUVO_IMAGE_TILE_CLASS::CacheRow(int cacheIndex) const {
    if (cacheIndex == -1) return lineBuffer_;
    if (cacheIndex < 0 || cacheIndex >= cacheCount_) return nullptr;
    P* row = caches_[cacheIndex];
    // Each worker asks only for its own slot, so making it here races with no other thread.
    return row != nullptr || !lazyCaches_ ? row : MakeCacheRow(cacheIndex);
}

VUVO_IMAGE_TILE
P* VUVO_IMAGE_TILE_CLASS::CachePush(P* buffer, int x, int y, int w) {
    using namespace image_tile_detail;
    if (buffer == nullptr) return nullptr;
    int64_t left = x, count = w;
    if (left < 0) {
        count += left;
        if (count <= 0) return nullptr;
        left = 0;
    }
    if (static_cast<unsigned>(y) >= static_cast<unsigned>(height)) return nullptr;
    const int64_t end = std::min<int64_t>(left + count, width);
    // The tile column of `end` itself is pushed too when end is a multiple of the tile size: one chunk more
    // than the span needs, which the row functions' rounding may read.
    const int t0 = static_cast<int>(std::min<int64_t>(left / TileSize, tilesX_ - 1));
    const int t1 = static_cast<int>(std::min<int64_t>(end / TileSize, tilesX_ - 1));
    const int tileRow = y / TileSize;
    const int rowInTile = y % TileSize;
    for (int t = t0; t <= t1; ++t) {
        const int cell = Cell(t, tileRow);
        unsigned char* chunk = Chunk(buffer, t);
        if (const TImage* tile = tiles_[cell])
            std::memcpy(chunk, TileRow(tile, rowInTile), kChunkBytes);
        else
            FillTileLine(chunk, kChunkBytes, FillPixel(tile, fills_[cell]));
    }
    return buffer;
}

VUVO_IMAGE_TILE
bool VUVO_IMAGE_TILE_CLASS::CachePop(const P* buffer, int x, int y, int w) {
    using namespace image_tile_detail;
    if (buffer == nullptr || static_cast<unsigned>(y) >= static_cast<unsigned>(height)) return false;
    const int64_t end = int64_t{x} + w;
    const int t0 = static_cast<int>(std::min<int64_t>(x < 0 ? 0 : x / TileSize, tilesX_ - 1));
    const int t1 = static_cast<int>(std::min<int64_t>(end < 0 ? 0 : end / TileSize, tilesX_ - 1));
    const int tileRow = y / TileSize;
    const int rowInTile = y % TileSize;
    bool written = false;
    for (int t = t0; t <= t1; ++t) {
        const int cell = Cell(t, tileRow);
        const unsigned char* chunk = Chunk(buffer, t);
        TImage* tile = tiles_[cell];
        if (tile == nullptr) {
            // An absent cell already reads as its fill value: a chunk holding only that value changes
            // nothing and makes no tile.
            if (ChunkIsWord(chunk, kChunkBytes, FillWord(tile, fills_[cell]))) continue;
            tile = MakeTile(cell, true);
            if (tile == nullptr) continue;  // out of memory: this chunk is lost, the image stays sound
        }
        std::memcpy(TileRow(tile, rowInTile), chunk, kChunkBytes);
        written = true;
    }
    return written;
}

VUVO_IMAGE_TILE
bool VUVO_IMAGE_TILE_CLASS::IsLineColored(int x, int y, int w) const {
    if (static_cast<unsigned>(y) >= static_cast<unsigned>(height)) return false;
    const int64_t end = int64_t{x} + w;
    const int t0 = static_cast<int>(std::min<int64_t>(x < 0 ? 0 : x / TileSize, tilesX_ - 1));
    const int t1 = static_cast<int>(std::min<int64_t>(end < 0 ? 0 : end / TileSize, tilesX_ - 1));
    const int base = (y / TileSize) * tilesX_;
    for (int t = t0; t <= t1; ++t)
        if (tiles_[base + t] != nullptr || !(fills_[base + t] == defaultFill_)) return true;
    return false;
}

// ---- Row operations through the line buffer -----------------------------------------------------------------

VUVO_IMAGE_TILE
bool VUVO_IMAGE_TILE_CLASS::Fill(const CFillInfo<P>* info, int x, int y, int w, int h) {
    if (info == nullptr) return false;
    const TClipSize size{width, height};
    TClipFillInfo r{x, y, w, h};
    if (!ClipFillInfo(&size, &r)) return false;
    for (int row = r.y; row < r.y + r.h; ++row) {
        P* line = CachePush(lineBuffer_, r.x, row, r.w);
        if (line == nullptr) continue;
        vuvo::Fill(info, line, r.x, r.w);
        CachePop(line, r.x, row, r.w);
    }
    return true;
}

VUVO_IMAGE_TILE
bool VUVO_IMAGE_TILE_CLASS::DrawSpan(int x1, int x2, int y, P color, unsigned char opacity, int operation) {
    if (static_cast<unsigned>(y) >= static_cast<unsigned>(height)) return false;
    const int lo = std::min(x1, x2), hi = std::max(x1, x2);
    if (hi < 0 || lo >= width) return false;
    const int left = std::max(lo, 0);
    const int n = std::min(hi, width - 1) - left + 1;
    CFillInfo<P> info;
    info.operation = operation;
    info.opacity = opacity;
    info.color = color;
    P* line = CachePush(lineBuffer_, left, y, n);
    if (line == nullptr) return false;
    vuvo::Fill(&info, line, left, n);
    CachePop(line, left, y, n);
    return true;
}

VUVO_IMAGE_TILE
bool VUVO_IMAGE_TILE_CLASS::DrawXLine(int x1, int x2, int y, P color, unsigned char opacity) {
    return DrawSpan(x1, x2, y, color, opacity, 2);
}

VUVO_IMAGE_TILE
bool VUVO_IMAGE_TILE_CLASS::DrawXLineAbove(int x1, int x2, int y, P color, unsigned char opacity) {
    return DrawSpan(x1, x2, y, color, opacity, 6);
}

VUVO_IMAGE_TILE
bool VUVO_IMAGE_TILE_CLASS::DrawXLineAA(double x1, double x2, int y, P color, unsigned char opacity) {
    if (static_cast<unsigned>(y) >= static_cast<unsigned>(height)) return false;
    if (std::isnan(x1) || std::isnan(x2)) return false;
    // Ends far outside the row are drawn the same when brought nearer (the row fills cut them at the row's
    // ends); bringing them in keeps the pixel arithmetic below inside int.
    constexpr double kFar = double(1 << 29);
    const double lo = std::clamp(std::min(x1, x2), -kFar, kFar);
    const double hi = std::clamp(std::max(x1, x2), -kFar, kFar);
    const int n = static_cast<int>(hi - lo + 1.0);
    const int start = static_cast<int>(lo);
    CFillInfo<P> info;
    info.operation = 0;
    info.opacity = opacity;
    info.color = color;
    // The pushed span always holds pixel (int)hi, since start + n >= (int)hi. A span wholly left of the row
    // pushes nothing and draws nothing.
    P* line = CachePush(lineBuffer_, start, y, n);
    if (line == nullptr) return true;
    vuvo::FillAA(&info, line, width, lo, hi);
    CachePop(line, start, y, n);
    return true;
}

VUVO_IMAGE_TILE
bool VUVO_IMAGE_TILE_CLASS::Blt(const CBltInfo<P>* info, int dx, int dy, CImageTile* source, int sx, int sy, int w,
                                int h) {
    // Each image rows through its own line buffer, so a blit of an image onto itself cannot work.
    if (info == nullptr || source == nullptr || source == this) return false;
    const TClipSize srcSize{source->width, source->height};
    const TClipSize dstSize{width, height};
    TClipBltInfo r{sx, sy, w, h, dx, dy};
    if (!ClipBltInfo(&srcSize, &dstSize, &r)) return false;
    const bool skip = SkipableOp(info->operation);
    for (int i = 0; i < r.h; ++i) {
        const int srcRow = r.sy + i, dstRow = r.dy + i;
        if (skip && !source->IsLineColored(r.sx, srcRow, r.w)) continue;
        const P* s = source->CachePush(source->lineBuffer_, r.sx, srcRow, r.w);
        P* d = CachePush(lineBuffer_, r.dx, dstRow, r.w);
        if (s == nullptr || d == nullptr) continue;
        vuvo::Blt(info, s, r.sx, d, r.dx, r.w);
        CachePop(d, r.dx, dstRow, r.w);
    }
    return true;
}

// ---- Copies -------------------------------------------------------------------------------------------------

VUVO_IMAGE_TILE
bool VUVO_IMAGE_TILE_CLASS::Copy(const CImageTile& source) {
    if (&source == this) return true;
    if (source.tiles_ == nullptr) {
        Free();
        return true;
    }
    if (!Resize(source.width, source.height)) return false;
    for (int r = 0; r < tilesY_; ++r)
        for (int c = 0; c < tilesX_; ++c) CopyTile(c, r, &source);
    return true;
}

VUVO_IMAGE_TILE
bool VUVO_IMAGE_TILE_CLASS::Copy(const TImage& plain) {
    if (!Resize(plain.width, plain.height)) return false;
    // The pushed rows hold the cleared value 0, so OR copies, and all-zero chunks make no tile.
    CBltInfo<P> info;
    info.operation = kBltOr;
    for (int y = 0; y < height; ++y) {
        const P* s = PlainRow(plain, y);
        P* line = CachePush(lineBuffer_, 0, y, width);
        if (s == nullptr || line == nullptr) continue;
        vuvo::Blt(&info, s, 0, line, 0, width);
        CachePop(line, 0, y, width);
    }
    return true;
}

VUVO_IMAGE_TILE
void VUVO_IMAGE_TILE_CLASS::CopyTile(int column, int row, const CImageTile* source) {
    CopyTile(column, row, source, column, row);
}

VUVO_IMAGE_TILE
void VUVO_IMAGE_TILE_CLASS::CopyTile(int column, int row, const CImageTile* source, int sourceColumn,
                                     int sourceRow) {
    if (source == nullptr || !InGrid(column, row)) return;
    const int cell = Cell(column, row);
    if (const TImage* from = source->Tile(sourceColumn, sourceRow)) {
        TImage* to = tiles_[cell] != nullptr ? tiles_[cell] : MakeTile(cell, false);
        if (to == nullptr) return;  // out of memory: the cell stays as it was
        image_tile_detail::CopyTilePixels(to, from);
    }
    fills_[cell] = source->FillValue(sourceColumn, sourceRow);
}

VUVO_IMAGE_TILE
void VUVO_IMAGE_TILE_CLASS::Sync(const CImageTile* source, const NRECT* rect) {
    if (source == nullptr || rect == nullptr || rect->IsNull()) return;
    if (source->width != width || source->height != height) return;
    int c0, r0, c1, r1;
    if (!CellRange(rect, &c0, &r0, &c1, &r1)) return;
    for (int r = r0; r <= r1; ++r) {
        for (int c = c0; c <= c1; ++c) {
            const int cell = Cell(c, r);
            if (const TImage* from = source->tiles_[cell]) {
                TImage* to = tiles_[cell] != nullptr ? tiles_[cell] : MakeTile(cell, false);
                if (to != nullptr) image_tile_detail::CopyTilePixels(to, from);
            } else {
                TileFree(c, r);
                fills_[cell] = source->fills_[cell];
            }
        }
    }
}

VUVO_IMAGE_TILE
void VUVO_IMAGE_TILE_CLASS::Export(TImage* out) const {
    if (out == nullptr || tiles_ == nullptr) return;
    for (int r = 0; r < tilesY_; ++r) {
        for (int c = 0; c < tilesX_; ++c) {
            const int cell = Cell(c, r);
            if (const TImage* t = tiles_[cell])
                out->Blt(c * TileSize, r * TileSize, t);
            else
                out->Fill(c * TileSize, r * TileSize, TileSize, TileSize,
                          image_tile_detail::FillPixel(t, fills_[cell]));
        }
    }
}

// ---- Reclaiming and measuring -------------------------------------------------------------------------------

VUVO_IMAGE_TILE
void VUVO_IMAGE_TILE_CLASS::Optimize(int column, int row) {
    if (!InGrid(column, row)) return;
    const int cell = Cell(column, row);
    TImage* t = tiles_[cell];
    F v{};
    if (t == nullptr || !image_tile_detail::FlatValue(t, &v)) return;
    image_tile_detail::DropTile<TImage, TileSize>(t);
    tiles_[cell] = nullptr;
    fills_[cell] = v;
}

VUVO_IMAGE_TILE
void VUVO_IMAGE_TILE_CLASS::Optimize(const NRECT* rect) {
    int c0, r0, c1, r1;
    if (!CellRange(rect, &c0, &r0, &c1, &r1)) return;
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) Optimize(c, r);
}

VUVO_IMAGE_TILE
NRECT VUVO_IMAGE_TILE_CLASS::AllocatedRect() const {
    NRECT result;
    for (int r = 0; r < tilesY_; ++r) {
        for (int c = 0; c < tilesX_; ++c) {
            const int cell = Cell(c, r);
            // Against 0, not against the default fill.
            if (tiles_[cell] == nullptr && fills_[cell] == F{}) continue;
            const NRECT square(c * TileSize, r * TileSize, TileSize, TileSize);
            result.Add(&square);
        }
    }
    return result;
}

VUVO_IMAGE_TILE
NRECT VUVO_IMAGE_TILE_CLASS::AllocatedRectDetail() const {
    using namespace image_tile_detail;
    const NRECT area = AllocatedRect();
    if (area.IsNull()) return area;
    // The extreme non-zero pixels of the area's cells, inside the image: the rows found from the top and
    // bottom and the columns found from the left and right are exactly these.
    int left = INT32_MAX, top = INT32_MAX, right = -1, bottom = -1;
    auto take = [&](int x0, int y0, int x1, int y1) {
        left = std::min(left, x0);
        top = std::min(top, y0);
        right = std::max(right, x1);
        bottom = std::max(bottom, y1);
    };
    const int c0 = area.x / TileSize, r0 = area.y / TileSize;
    const int c1 = std::min((area.x + area.w) / TileSize, tilesX_) - 1;
    const int r1 = std::min((area.y + area.h) / TileSize, tilesY_) - 1;
    for (int r = r0; r <= r1; ++r) {
        const int y0 = r * TileSize;
        const int rows = std::min(TileSize, height - y0);
        for (int c = c0; c <= c1; ++c) {
            const int x0 = c * TileSize;
            const int cols = std::min(TileSize, width - x0);
            const TImage* t = tiles_[Cell(c, r)];
            if (t == nullptr) {
                if (!(FillPixel(t, fills_[Cell(c, r)]) == P{})) take(x0, y0, x0 + cols - 1, y0 + rows - 1);
                continue;
            }
            for (int ty = 0; ty < rows; ++ty) {
                int first, last;
                if (NonZeroSpan(t, TileRow(t, ty), cols, &first, &last))
                    take(x0 + first, y0 + ty, x0 + last, y0 + ty);
            }
        }
    }
    if (right < 0) return NRECT(0, 0, 1, 1);
    return NRECT(left, top, right - left + 1, bottom - top + 1);
}

// ---- Pixels -------------------------------------------------------------------------------------------------

VUVO_IMAGE_TILE
P* VUVO_IMAGE_TILE_CLASS::PixelAddress(int x, int y, F* fill) {
    return const_cast<P*>(static_cast<const CImageTile*>(this)->PixelAddress(x, y, fill));
}

VUVO_IMAGE_TILE
const P* VUVO_IMAGE_TILE_CLASS::PixelAddress(int x, int y, F* fill) const {
    if (fill != nullptr) *fill = F{};
    if (static_cast<unsigned>(x) >= static_cast<unsigned>(width) ||
        static_cast<unsigned>(y) >= static_cast<unsigned>(height))
        return nullptr;
    const int cell = Cell(x / TileSize, y / TileSize);
    if (fill != nullptr) *fill = fills_[cell];
    const TImage* t = tiles_[cell];
    return t != nullptr ? image_tile_detail::PixelInTile(t, x % TileSize, y % TileSize) : nullptr;
}

VUVO_IMAGE_TILE
P VUVO_IMAGE_TILE_CLASS::PixelGet(int x, int y) const {
    if (static_cast<unsigned>(x) >= static_cast<unsigned>(width) ||
        static_cast<unsigned>(y) >= static_cast<unsigned>(height))
        return P{};
    const int cell = Cell(x / TileSize, y / TileSize);
    const TImage* t = tiles_[cell];
    if (t == nullptr) return image_tile_detail::FillPixel(t, fills_[cell]);
    return image_tile_detail::PixelOfTile(t, x % TileSize, y % TileSize);
}

VUVO_IMAGE_TILE
P VUVO_IMAGE_TILE_CLASS::PixelGetLoop(int x, int y) const {
    if (width <= 0 || height <= 0) return P{};
    return PixelGet(static_cast<int>(IMod(x, static_cast<uint32_t>(width))),
                    static_cast<int>(IMod(y, static_cast<uint32_t>(height))));
}

#undef VUVO_IMAGE_TILE
#undef VUVO_IMAGE_TILE_CLASS

}  // namespace vuvo
