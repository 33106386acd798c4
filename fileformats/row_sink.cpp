// The plain and tiled row sinks and sources.
#include "fileformats/row_sink.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>

#include "tiles/tile/bit_tile_band.h"
#include "tiles/tile/image_tile_rows.h"

namespace vuvo {

namespace {

uint8_t* TileRowBytes(CImage32* t, int r) { return reinterpret_cast<uint8_t*>(t->PixelAddressNC(0, r)); }
uint8_t* TileRowBytes(CImage8* t, int r) { return reinterpret_cast<uint8_t*>(t->PixelAddressNC(0, r)); }
uint8_t* TileRowBytes(CImage1* t, int r) { return reinterpret_cast<uint8_t*>(t->PixelAddressY(r)); }
const uint8_t* TileRowBytes(const CImage32* t, int r) {
    return reinterpret_cast<const uint8_t*>(t->PixelAddressNC(0, r));
}
const uint8_t* TileRowBytes(const CImage8* t, int r) {
    return reinterpret_cast<const uint8_t*>(t->PixelAddressNC(0, r));
}
const uint8_t* TileRowBytes(const CImage1* t, int r) { return reinterpret_cast<const uint8_t*>(t->PixelAddressY(r)); }

// The 32-bit pattern a cell's fill value stands for in a row buffer.
uint32_t FillPattern(TBpp32 f) { return f.c; }
uint32_t FillPattern(TBpp8 f, const CImage8*) { return f.c * 0x01010101u; }
uint32_t FillPattern(TBpp8 f, const CImage1*) { return (f.c & 1) ? 0xFFFFFFFFu : 0u; }

template <class Tiled>
uint32_t CellPattern(const Tiled& image, int column, int row) {
    using T = typename Tiled::TileType;
    if constexpr (std::is_same_v<T, CImage32>)
        return FillPattern(image.FillValue(column, row));
    else
        return FillPattern(image.FillValue(column, row), static_cast<const T*>(nullptr));
}

// Whether the first `bytes` bytes of each of `rows` rows (stride bytes apart) equal those of the first
// row, which repeats one `unit`-byte value. Most cells of a page differ early, so the first row's test
// ends soon; a blank cell costs one memcmp per row.
template <size_t unit>
bool UniformRows(const uint8_t* p, int64_t stride, int rows, size_t bytes) {
    for (size_t i = unit; i < bytes; ++i)
        if (p[i] != p[i % unit]) return false;
    for (int r = 1; r < rows; ++r)
        if (std::memcmp(p + r * stride, p, bytes) != 0) return false;
    return true;
}

bool UniformCell(const uint8_t* p, int64_t stride, int rows, int pixels, TBpp32* value) {
    if (!UniformRows<4>(p, stride, rows, size_t(pixels) * 4)) return false;
    std::memcpy(&value->c, p, 4);
    return true;
}

bool UniformCell(const uint8_t* p, int64_t stride, int rows, int pixels, TBpp8* value, const CImage8*) {
    if (!UniformRows<1>(p, stride, rows, size_t(pixels))) return false;
    *value = TBpp8{p[0]};
    return true;
}

bool UniformCell(const uint8_t* p, int64_t stride, int rows, int pixels, TBpp8* value, const CImage1*) {
    const uint8_t v = (p[0] & 1) ? 0xFF : 0x00;
    const int whole = pixels / 8, rest = pixels % 8;
    const uint8_t restMask = static_cast<uint8_t>((1u << rest) - 1);
    for (int r = 0; r < rows; ++r, p += stride) {
        for (int i = 0; i < whole; ++i)
            if (p[i] != v) return false;
        if (rest && ((p[whole] ^ v) & restMask) != 0) return false;
    }
    *value = TBpp8{static_cast<uint8_t>(v & 1)};
    return true;
}

// Row r of a whole cell (bytes a multiple of 8) while the cell is still uniform: row 0 must repeat one
// `unit`-byte pixel (for bits, unit 0: all clear or all set) and gives *word, its first 8 bytes; every row
// must repeat *word. Compared 64 bits at a time.
template <size_t unit>
bool SameWords(const uint8_t* chunk, int64_t bytes, int r, uint64_t* word) {
    uint64_t w;
    if (r == 0) {
        std::memcpy(&w, chunk, 8);
        *word = w;
        if constexpr (unit == 4) {
            if ((w >> 32) != (w & 0xFFFFFFFFu)) return false;
        } else if constexpr (unit == 1) {
            if (w != (w & 0xFF) * 0x0101010101010101u) return false;
        } else {
            if (w != 0 && w != ~uint64_t{0}) return false;
        }
    }
    w = *word;
    uint64_t differ = 0;
    for (int64_t i = 0; i < bytes; i += 8) {
        uint64_t v;
        std::memcpy(&v, chunk + i, 8);
        differ |= v ^ w;
    }
    return differ == 0;
}

std::atomic<uint64_t> gPixelLimit{uint64_t{32760} * 32760};

}  // namespace

uint64_t DecodePixelLimit() { return gPixelLimit.load(std::memory_order_relaxed); }
void SetDecodePixelLimit(uint64_t pixels) { gPixelLimit.store(pixels, std::memory_order_relaxed); }

// ---- Plain sinks and sources ----------------------------------------------------------------------------

template <class Image, class P>
bool CPlainRowSink<Image, P>::SetSize(int w, int h) {
    if (w < 1 || h < 1 || !WithinDecodeLimit(w, h) || !image_.Resize(w, h) || image_.width != w ||
        image_.height != h)
        return false;
    this->width_ = w;
    this->height_ = h;
    return true;
}

template <class Image, class P>
P* CPlainRowSink<Image, P>::Row(int y) {
    return PlainRow(image_, y);
}

template <class Image, class P>
const P* CPlainRowSource<Image, P>::Row(int y) {
    return PlainRow(image_, y);
}

template class CPlainRowSink<CImage32, TBpp32>;
template class CPlainRowSink<CImage8, TBpp8>;
template class CPlainRowSink<CImage1, TBpp1>;
template class CPlainRowSource<CImage32, TBpp32>;
template class CPlainRowSource<CImage8, TBpp8>;
template class CPlainRowSource<CImage1, TBpp1>;

// ---- Tiled sinks ------------------------------------------------------------------------------------------

template <class Tiled>
bool CTileRowSink<Tiled>::SetSize(int w, int h) {
    if (w < 1 || h < 1 || !image_.Resize(w, h) || image_.width != w || image_.height != h) return false;
    this->width_ = w;
    this->height_ = h;
    bandRowBytes_ = int64_t{image_.TilesX()} * Tiled::kChunkBytes;
    // Not cleared: every row is written before it is read, and a reader that hands over whole bands
    // touches only the first row.
    band_.reset(new (std::nothrow) uint8_t[static_cast<size_t>(bandRowBytes_ * Tiled::kTileSize)]);
    if (!band_) {
        image_.Free();
        return false;
    }
    return true;
}

template <class Tiled>
typename Tiled::PixelType* CTileRowSink<Tiled>::Row(int y) {
    const int r = y % Tiled::kTileSize;
    return reinterpret_cast<P*>(band_.get() + r * bandRowBytes_);
}

template <class Tiled>
void CTileRowSink<Tiled>::PutRow(int y) {
    constexpr int T = Tiled::kTileSize;
    uint8_t* row = band_.get() + (y % T) * bandRowBytes_;
    // Past the right edge the row holds zeros, so that tiles are the same whatever a reader left there.
    const int64_t used = RowBytesOf<P>(this->width_);
    if constexpr (std::is_same_v<P, TBpp1>) {
        if (const int rest = this->width_ % 8) row[used - 1] &= static_cast<uint8_t>((1u << rest) - 1);
    }
    std::memset(row + used, 0, static_cast<size_t>(bandRowBytes_ - used));
    if (y % T == T - 1 || y == this->height_ - 1) FlushBand(y / T, y % T + 1);
    this->Progress(y);
}

template <class Tiled>
void CTileRowSink<Tiled>::FlushBand(int band, int rows) {
    using T = typename Tiled::TileType;
    using F = typename Tiled::FillType;
    constexpr int S = Tiled::kTileSize;
    for (int c = 0; c < image_.TilesX(); ++c) {
        const uint8_t* chunk = band_.get() + int64_t{c} * Tiled::kChunkBytes;
        const int pixels = std::min(S, this->width_ - c * S);
        F value{};
        bool uniform;
        if constexpr (std::is_same_v<T, CImage32>)
            uniform = UniformCell(chunk, bandRowBytes_, rows, pixels, &value);
        else
            uniform = UniformCell(chunk, bandRowBytes_, rows, pixels, &value, static_cast<const T*>(nullptr));
        if (uniform) {
            image_.TileFree(c, band);
            image_.SetFillValue(c, band, value);
            continue;
        }
        image_.SetFillValue(c, band, F{});
        T* tile = image_.TileAllocUnfilled(c, band);
        if (tile == nullptr) continue;  // out of memory: the cell stays empty
        for (int r = 0; r < rows; ++r)
            std::memcpy(TileRowBytes(tile, r), chunk + r * bandRowBytes_, Tiled::kChunkBytes);
        // Rows below the image's last (in its last band) hold zeros, as a filled tile would.
        for (int r = rows; r < S; ++r) std::memset(TileRowBytes(tile, r), 0, Tiled::kChunkBytes);
    }
}

template <class Tiled>
void CTileRowSink<Tiled>::PutRows(int first, int count, const CRowConvert& convert) {
    using T = typename Tiled::TileType;
    using F = typename Tiled::FillType;
    constexpr int S = Tiled::kTileSize;
    constexpr int64_t C = Tiled::kChunkBytes;
    constexpr size_t unit = std::is_same_v<T, CImage32> ? 4 : std::is_same_v<T, CImage8> ? 1 : 0;
    if (first % S != 0 || count != std::min(S, this->height_ - first)) {
        CRowSink<P>::PutRows(first, count, convert);
        return;
    }
    const int band = first / S, cells = image_.TilesX();
    if constexpr (unit == 0) {
        // Bit rows: a cell's row is 16 bytes, too little to copy on its own. Each row is converted into the
        // first row of the band buffer, still in the cache, and its cell rows go from there straight into
        // the tiles; a cell gets a tile only once a row breaks its uniform value.
        CBitTileBand packer(image_);
        if (!packer.Start(band, count)) {
            CRowSink<P>::PutRows(first, count, convert);
            return;
        }
        uint8_t* row = band_.get();
        for (int r = 0; r < count; ++r) {
            convert(first + r, 0, this->width_, row);
            packer.Put(r, row);
        }
        packer.Finish();
        for (int y = first; y < first + count; ++y) this->Progress(y);
        return;
    }
    // Every tile of the band first (unfilled: each row is written), so that each picture row is converted
    // once, in order, and its chunks copied into place while it is still in the cache.
    tiles_.resize(static_cast<size_t>(cells));
    patterns_.resize(static_cast<size_t>(cells));
    differs_.resize(static_cast<size_t>(cells));
    for (int c = 0; c < cells; ++c) {
        T* tile = image_.TileAllocUnfilled(c, band);
        if (tile == nullptr) {  // out of memory: the band path copes with cells it cannot make
            for (int k = 0; k < c; ++k) image_.TileFree(k, band);
            CRowSink<P>::PutRows(first, count, convert);
            return;
        }
        tiles_[size_t(c)] = TileRowBytes(tile, 0);
        differs_[size_t(c)] = 0;
    }
    // Tiles of a kind share one layout: the row stride of the first.
    const int64_t stride = TileRowBytes(image_.Tile(0, band), 1) - static_cast<uint8_t*>(tiles_[0]);
    const int fullCells = this->width_ / S;
    uint8_t* row = band_.get();
    const int64_t used = RowBytesOf<P>(this->width_);
    for (int r = 0; r < count; ++r) {
        if constexpr (unit == 4) {
            // Colour chunks are long enough to be converted in place, without the copy.
            for (int c = 0; c < cells; ++c) {
                uint8_t* chunk = static_cast<uint8_t*>(tiles_[size_t(c)]) + r * stride;
                const int pixels = std::min(S, this->width_ - c * S);
                convert(first + r, c * S, pixels, chunk);
                if (pixels < S) std::memset(chunk + pixels * 4, 0, static_cast<size_t>(C - pixels * 4));
                if (c < fullCells && !differs_[size_t(c)] && !SameWords<unit>(chunk, C, r, &patterns_[size_t(c)]))
                    differs_[size_t(c)] = 1;
            }
            continue;
        }
        convert(first + r, 0, this->width_, row);
        // Past the right edge the row holds zeros, as in rows given one at a time.
        if constexpr (std::is_same_v<P, TBpp1>) {
            if (const int rest = this->width_ % 8) row[used - 1] &= static_cast<uint8_t>((1u << rest) - 1);
        }
        std::memset(row + used, 0, static_cast<size_t>(bandRowBytes_ - used));
        for (int c = 0; c < cells; ++c) {
            const uint8_t* chunk = row + c * C;
            std::memcpy(static_cast<uint8_t*>(tiles_[size_t(c)]) + r * stride, chunk, C);
            // Whether a whole cell stays uniform, noted while its chunk is at hand.
            if (c < fullCells && !differs_[size_t(c)] && !SameWords<unit>(chunk, C, r, &patterns_[size_t(c)]))
                differs_[size_t(c)] = 1;
        }
    }
    for (int c = 0; c < cells; ++c) {
        uint8_t* rows = static_cast<uint8_t*>(tiles_[size_t(c)]);
        F value{};
        bool uniform;
        if (c < fullCells) {
            uniform = !differs_[size_t(c)];
            const uint64_t w = patterns_[size_t(c)];
            if constexpr (unit == 4)
                value.c = static_cast<uint32_t>(w);
            else if constexpr (unit == 1)
                value = TBpp8{static_cast<uint8_t>(w)};
            else
                value = TBpp8{static_cast<uint8_t>(w & 1)};
        } else {
            const int pixels = this->width_ - c * S;
            if constexpr (std::is_same_v<T, CImage32>)
                uniform = UniformCell(rows, stride, count, pixels, &value);
            else
                uniform = UniformCell(rows, stride, count, pixels, &value, static_cast<const T*>(nullptr));
        }
        if (uniform) {
            image_.TileFree(c, band);
            image_.SetFillValue(c, band, value);
            continue;
        }
        image_.SetFillValue(c, band, F{});
        // Rows below the image's last (in its last band) hold zeros, as a filled tile would.
        for (int r = count; r < S; ++r) std::memset(rows + r * stride, 0, static_cast<size_t>(C));
    }
    for (int y = first; y < first + count; ++y) this->Progress(y);
}

template class CTileRowSink<CImageTile32>;
template class CTileRowSink<CImageTile8>;
template class CTileRowSink<CImageTile1>;

// ---- Tiled sources ----------------------------------------------------------------------------------------

template <class Tiled>
CTileRowSource<Tiled>::CTileRowSource(const Tiled& image) : image_(image) {
    row_.resize(static_cast<size_t>(int64_t{image.TilesX()} * Tiled::kChunkBytes) + 4);
}

template <class Tiled>
const typename Tiled::PixelType* CTileRowSource<Tiled>::Row(int y) {
    constexpr int S = Tiled::kTileSize;
    const int band = y / S, r = y % S;
    for (int c = 0; c < image_.TilesX(); ++c) {
        uint8_t* chunk = row_.data() + int64_t{c} * Tiled::kChunkBytes;
        if (const auto* tile = image_.Tile(c, band)) {
            std::memcpy(chunk, TileRowBytes(tile, r), Tiled::kChunkBytes);
        } else {
            const uint32_t w = CellPattern(image_, c, band);
            for (int i = 0; i < Tiled::kChunkBytes; i += 4) std::memcpy(chunk + i, &w, 4);
        }
    }
    return reinterpret_cast<const P*>(row_.data());
}

template class CTileRowSource<CImageTile32>;
template class CTileRowSource<CImageTile8>;
template class CTileRowSource<CImageTile1>;

}  // namespace vuvo
