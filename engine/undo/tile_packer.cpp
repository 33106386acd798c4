#include "engine/undo/tile_packer.h"

#include <snappy-c.h>

#include <algorithm>
#include <atomic>
#include <utility>
#include <cstring>
#include <vector>

#include "core/buffer/byte_alloc.h"
#include "platform/threads.h"

#include "tiles/tile/tile_codec.h"
#include "tiles/tile/tile_kinds.h"

namespace vuvo {

namespace {

constexpr uint32_t kCodeRaw = 0;
constexpr uint32_t kCodeSnappy = 2;
constexpr uint32_t kCodeEmpty = 128;
constexpr uint32_t kCodeUniform = 255;

// The packed bytes while they are made: grown with realloc, which moves large blocks by remapping pages
// rather than copying them, then handed to the record's stream as they are.
class PackBuffer {
public:
    PackBuffer() = default;
    PackBuffer(const PackBuffer&) = delete;
    PackBuffer& operator=(const PackBuffer&) = delete;
    PackBuffer(PackBuffer&& o) noexcept : data_(std::exchange(o.data_, nullptr)), size_(std::exchange(o.size_, 0)),
                                          capacity_(std::exchange(o.capacity_, 0)) {}
    ~PackBuffer() { ByteFree(data_); }
    uint8_t* Release() {
        uint8_t* p = data_;
        data_ = nullptr;
        return p;
    }
    size_t size() const { return size_; }
    // Room for n more bytes at the end; false when memory runs out.
    bool Reserve(size_t n) {
        if (size_ + n <= capacity_) return true;
        const size_t want = std::max(size_ + n, capacity_ < (size_t{1} << 20) ? size_t{1} << 20 : capacity_ * 2);
        auto* grown = static_cast<uint8_t*>(ByteRealloc(data_, want));
        if (!grown) return false;
        data_ = grown;
        capacity_ = want;
        return true;
    }
    uint8_t* End() { return data_ + size_; }
    const uint8_t* Data() const { return data_; }
    void Free() {
        ByteFree(std::exchange(data_, nullptr));
        size_ = capacity_ = 0;
    }
    void Grow(size_t n) { size_ += n; }
    bool Put32(uint32_t v) {
        if (!Reserve(4)) return false;
        for (int k = 0; k < 4; ++k) data_[size_++] = static_cast<uint8_t>(v >> (8 * k));
        return true;
    }
    bool PutByte(uint8_t v) {
        if (!Reserve(1)) return false;
        data_[size_++] = v;
        return true;
    }
    bool Pad() {
        const size_t padded = (size_ + 3) & ~size_t{3};
        if (!Reserve(padded - size_)) return false;
        while (size_ < padded) data_[size_++] = 0;
        return true;
    }
    void Poke32(size_t at, uint32_t v) {
        for (int k = 0; k < 4; ++k) data_[at + k] = static_cast<uint8_t>(v >> (8 * k));
    }

private:
    uint8_t* data_ = nullptr;
    size_t size_ = 0, capacity_ = 0;
};

uint32_t Get32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

template <class T>
bool PutValue(PackBuffer& out, uint32_t v) {
    if constexpr (kTiledBits<T> == 32) {
        if (!out.Put32(v)) return false;
    } else if (!out.PutByte(static_cast<uint8_t>(v))) {
        return false;
    }
    return out.Pad();
}

// One entry of a stream, checked.
struct Entry {
    int column, row;
    uint32_t code, value;
    const uint8_t* payload;
    size_t length;
};

// Walks the stream, checking every entry against the stream and the tile size; calls f for each. False
// at the first fault.
template <class T, class F>
bool ForEachEntry(const uint8_t* data, size_t size, F f) {
    constexpr size_t kTile = kTileBufferBytes<T>;
    if (size < 4) return false;
    const uint32_t n = Get32(data);
    // Each entry takes at least 12 bytes: a count the stream cannot hold is refused before any loop.
    if (n > (size - 4) / 12) return false;
    size_t at = 4;
    for (uint32_t i = 0; i < n; ++i) {
        if (size - at < 12) return false;
        Entry e{static_cast<int>(Get32(data + at)), static_cast<int>(Get32(data + at + 4)), Get32(data + at + 8), 0,
                nullptr, 0};
        at += 12;
        if (e.code == kCodeUniform) {
            const size_t bytes = kTiledBits<T> == 32 ? 4 : 1;
            if (size - at < bytes) return false;
            e.value = bytes == 4 ? Get32(data + at) : data[at];
            if (kTiledBits<T> == 1 && e.value > 1) return false;
            at += bytes;
        } else if (e.code == kCodeRaw || e.code == kCodeSnappy) {
            if (size - at < 4) return false;
            e.length = Get32(data + at);
            at += 4;
            if (e.length > size - at) return false;
            e.payload = data + at;
            if (!TilePayloadClaims(e.code == kCodeRaw ? TTileCodec::Raw : TTileCodec::Snappy, e.payload, e.length, kTile))
                return false;
            at += e.length;
        } else if (e.code != kCodeEmpty) {
            return false;  // an unknown code leaves no way to find the next entry
        }
        at = (at + 3) & ~size_t{3};
        if (at > size) return false;
        if (!f(e)) return false;
    }
    return true;
}

// Appends the entries of cells first .. last - 1 (in row order within the rectangle of cells).
template <class T>
bool PackCells(const T& tiles, const NRECT& cells, int64_t first, int64_t last, bool raw, PackBuffer& out) {
    constexpr size_t kTile = kTileBufferBytes<T>;
    const size_t worstPayload = std::max(kTile, snappy_max_compressed_length(kTile));
    for (int64_t i = first; i < last; ++i) {
        const int x = cells.x + static_cast<int>(i % cells.w), y = cells.y + static_cast<int>(i / cells.w);
        if (!out.Put32(static_cast<uint32_t>(x)) || !out.Put32(static_cast<uint32_t>(y))) return false;
        const auto* tile = tiles.Tile(x, y);  // null outside the grid too
        uint32_t value = 0;
        const bool allocated = tile != nullptr;
        if (tile && FlatTile<T>(tile, &value)) tile = nullptr;
        else if (!tile) value = FillNumber<T>(tiles.FillValue(x, y));
        if (!tile) {
            if (value == 0 && !allocated) {
                if (!out.Put32(kCodeEmpty)) return false;
            } else if (!out.Put32(kCodeUniform) || !PutValue<T>(out, value)) {
                return false;
            }
            continue;
        }
        if (!out.Put32(raw ? kCodeRaw : kCodeSnappy) || !out.Reserve(4 + worstPayload)) return false;
        const size_t lengthAt = out.size();
        out.Grow(4);
        size_t length = kTile;
        if (raw) {
            std::memcpy(out.End(), TileBytes<T>(tile), kTile);
        } else {
            length = worstPayload;
            if (snappy_compress(reinterpret_cast<const char*>(TileBytes<T>(tile)), kTile,
                                reinterpret_cast<char*>(out.End()), &length) != SNAPPY_OK)
                return false;
        }
        out.Poke32(lengthAt, static_cast<uint32_t>(length));
        out.Grow(length);
        if (!out.Pad()) return false;
    }
    return true;
}

// Cells per chunk of a threaded pack: whole rows of the layer's grid at a time keep the chunks few.
constexpr int64_t kCellsPerChunk = 64;

}  // namespace

template <class T>
bool CTilePacker<T>::Inflate(const T& tiles, const NRECT* r) {
    constexpr int kSide = T::kTileSize;
    packed = false;
    stream = std::make_unique<CBitStream>(1024);
    NRECT cells = r ? *r : NRECT(0, 0, tiles.width, tiles.height);
    cells.Align(kSide, kSide);
    cells.Div(kSide);
    const int64_t count = cells.w > 0 && cells.h > 0 ? int64_t{cells.w} * cells.h : 0;
    if (count > UINT32_MAX) return false;
    const bool raw = mode == pmRaw;
    // Chunks of cells are packed on the pool, each into its own buffer; every entry is a whole number of
    // 4-byte words, so a chunk's bytes do not depend on where it lands in the stream.
    const int64_t chunkCount = (count + kCellsPerChunk - 1) / kCellsPerChunk;
    if (chunkCount > INT32_MAX) return false;
    std::vector<PackBuffer> chunks;
    try {
        chunks.resize(static_cast<size_t>(chunkCount));
    } catch (const std::bad_alloc&) {
        return false;
    }
    std::atomic<bool> ok{true};
    RunBands(static_cast<int>(chunkCount), [&](int band, int) {
        const int64_t first = band * kCellsPerChunk, last = std::min(count, first + kCellsPerChunk);
        if (ok && !PackCells(tiles, cells, first, last, raw, chunks[static_cast<size_t>(band)])) ok = false;
    });
    if (!ok) return false;
    // One buffer of the exact size, filled in parallel so that its first touch is shared too.
    std::vector<size_t> offsets(chunks.size() + 1, 4);
    for (size_t k = 0; k < chunks.size(); ++k) offsets[k + 1] = offsets[k] + chunks[k].size();
    const size_t total = offsets.back();
    if (total > static_cast<size_t>(INT32_MAX)) return false;
    PackBuffer out;
    if (!out.Reserve(total) || !out.Put32(static_cast<uint32_t>(count))) return false;
    uint8_t* base = out.End() - 4;
    RunBands(static_cast<int>(chunks.size()), [&](int band, int) {
        PackBuffer& c = chunks[static_cast<size_t>(band)];
        if (c.size() > 0) std::memcpy(base + offsets[static_cast<size_t>(band)], c.Data(), c.size());
        c.Free();  // keeps the peak near one copy of the snapshot
    });
    out.Grow(total - 4);
    chunks.clear();
    if (!stream->Adopt(out.Release(), static_cast<int>(total))) {
        stream = std::make_unique<CBitStream>(1024);
        return false;
    }
    packed = true;
    return true;
}

template <class T>
bool CTilePacker<T>::Deflate(T& tiles) const {
    constexpr size_t kTile = kTileBufferBytes<T>;
    if (!packed) return true;
    const uint8_t* data = stream->Buffer();
    const size_t size = static_cast<size_t>(stream->Length());
    // First the whole stream is checked, so that a damaged one writes nothing.
    if (!ForEachEntry<T>(data, size, [](const Entry&) { return true; })) return false;
    return ForEachEntry<T>(data, size, [&](const Entry& e) {
        const bool inGrid = tiles.Tile(e.column, e.row) != nullptr ||
                            (e.column >= 0 && e.row >= 0 && e.column < (tiles.width + T::kTileSize - 1) / T::kTileSize &&
                             e.row < (tiles.height + T::kTileSize - 1) / T::kTileSize);
        if (e.code == kCodeEmpty) {
            if (inGrid) {
                tiles.TileFree(e.column, e.row);
                tiles.SetFillValue(e.column, e.row, typename T::FillType{});
            }
            return true;
        }
        if (!inGrid) return false;
        if (e.code == kCodeUniform) {
            tiles.TileFree(e.column, e.row);
            tiles.SetFillValue(e.column, e.row, FillFromNumber<T>(e.value));
            return true;
        }
        auto* tile = tiles.TileAlloc(e.column, e.row);
        if (!tile) return false;
        return DecodeTilePayload(e.code == kCodeRaw ? TTileCodec::Raw : TTileCodec::Snappy, e.payload, e.length,
                                 TileBytes<T>(tile), kTile);
    });
}

template class CTilePacker<CImageTile32>;
template class CTilePacker<CImageTile8>;
template class CTilePacker<CImageTile1>;

}  // namespace vuvo
