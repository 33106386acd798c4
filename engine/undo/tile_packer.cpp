#include "engine/undo/tile_packer.h"

#include <snappy-c.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <utility>
#include <cstring>
#include <new>
#include <vector>

#include "platform/threads.h"

#include "tiles/tile/tile_codec.h"
#include "tiles/tile/tile_kinds.h"

namespace vuvo {

namespace {

constexpr uint32_t kCodeRaw = 0;
constexpr uint32_t kCodeSnappy = 2;
constexpr uint32_t kCodeEmpty = 128;
constexpr uint32_t kCodeUniform = 255;

size_t RoundUp(size_t n, size_t to) { return (n + to - 1) / to * to; }

// What a stream of `length` bytes reserves, growing by 1 KiB steps: a packed block is cut back to this.
size_t Reserved(size_t length) { return RoundUp(length + 1, 1024); }

// Writes into a block that is known to have room for the worst case.
struct Writer {
    uint8_t* data;
    size_t size = 0;
    void Put32(uint32_t v) {
        for (int k = 0; k < 4; ++k) data[size++] = static_cast<uint8_t>(v >> (8 * k));
    }
    void PutByte(uint8_t v) { data[size++] = v; }
    // Blocks start at multiples of 4 in the stream, so padding within a block pads the stream.
    void Pad() {
        while (size & 3) data[size++] = 0;
    }
};

uint32_t Get32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

template <class T>
void PutValue(Writer& out, uint32_t v) {
    if constexpr (kTiledBits<T> == 32)
        out.Put32(v);
    else
        out.PutByte(static_cast<uint8_t>(v));
    out.Pad();
}

// One entry of a stream, checked.
struct Entry {
    int column, row;
    uint32_t code, value;
    const uint8_t* payload;
    size_t length;
};

// A run of the stream's bytes; every run but the last holds whole entries and starts at a multiple of 4.
struct Span {
    const uint8_t* data;
    size_t size;
};

// Walks the stream, checking every entry against the stream and the tile size; calls f for each. False
// at the first fault. An entry that does not end within its span is a fault.
template <class T, class F>
bool ForEachEntry(const std::vector<Span>& spans, F f) {
    constexpr size_t kTile = kTileBufferBytes<T>;
    size_t total = 0;
    for (const Span& s : spans) total += s.size;
    if (spans.empty() || spans[0].size < 4) return false;
    const uint32_t n = Get32(spans[0].data);
    // Each entry takes at least 12 bytes: a count the stream cannot hold is refused before any loop.
    if (n > (total - 4) / 12) return false;
    size_t span = 0, at = 4;
    for (uint32_t i = 0; i < n; ++i) {
        while (at == spans[span].size) {
            if (++span == spans.size()) return false;
            at = 0;
        }
        const uint8_t* data = spans[span].data;
        const size_t size = spans[span].size;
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

template <class T>
size_t WorstPayload() {
    return RoundUp(std::max(kTileBufferBytes<T>, snappy_max_compressed_length(kTileBufferBytes<T>)), 4);
}

// The most bytes a cell's entry can take: a varied tile its worst payload, any other cell 16.
template <class T>
size_t WorstEntry(const T& tiles, const NRECT& cells, int64_t i) {
    const int x = cells.x + static_cast<int>(i % cells.w), y = cells.y + static_cast<int>(i / cells.w);
    return tiles.Tile(x, y) ? 16 + WorstPayload<T>() : 16;
}

// A threaded pack splits its cells into runs of about equal worst-case bytes, one run per worker, but
// none below this: a block that small is not worth a thread, and below it a block comes from malloc.
constexpr size_t kMinChunkBytes = kLargeBlockHuge;
// Blocks from this size up are taken from the packer's pool when it has one, and kept whole when mostly used.
constexpr size_t kPooledBytes = kCPackPoolMinBytes;

// Splits cells 0 .. count - 1 into runs; bounds[k] .. bounds[k + 1] - 1 is run k, worst[k] its most bytes
// (N included in the first).
template <class T>
bool SplitCells(const T& tiles, const NRECT& cells, int64_t count, std::vector<int64_t>* bounds,
                std::vector<size_t>* worst) {
    size_t total = 4;
    for (int64_t i = 0; i < count; ++i) total += WorstEntry(tiles, cells, i);
    const int workers = WorkersFor(static_cast<int>(std::min<int64_t>(count, INT32_MAX)));
    const size_t runs = std::max<size_t>(1, std::min<size_t>(static_cast<size_t>(workers), total / kMinChunkBytes));
    try {
        bounds->assign(1, 0);
        worst->assign(1, 4);
        size_t done = 4;
        for (int64_t i = 0; i < count; ++i) {
            const size_t e = WorstEntry(tiles, cells, i);
            // A new run starts once this one holds its share of the total.
            if (worst->size() < runs && done >= total / runs * worst->size() && worst->back() > 4) {
                bounds->push_back(i);
                worst->push_back(0);
            }
            worst->back() += e;
            done += e;
        }
        bounds->push_back(count);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// Writes the entries of cells first .. last - 1 (in row order within the rectangle of cells); the block
// has room for their worst case. False only when the compressor fails.
template <class T>
bool PackCells(const T& tiles, const NRECT& cells, int64_t first, int64_t last, bool raw, Writer& out) {
    constexpr size_t kTile = kTileBufferBytes<T>;
    for (int64_t i = first; i < last; ++i) {
        const int x = cells.x + static_cast<int>(i % cells.w), y = cells.y + static_cast<int>(i / cells.w);
        out.Put32(static_cast<uint32_t>(x));
        out.Put32(static_cast<uint32_t>(y));
        const auto* tile = tiles.Tile(x, y);  // null outside the grid too
        uint32_t value = 0;
        const bool allocated = tile != nullptr;
        if (tile && FlatTile<T>(tile, &value)) tile = nullptr;
        else if (!tile) value = FillNumber<T>(tiles.FillValue(x, y));
        if (!tile) {
            if (value == 0 && !allocated) {
                out.Put32(kCodeEmpty);
            } else {
                out.Put32(kCodeUniform);
                PutValue<T>(out, value);
            }
            continue;
        }
        out.Put32(raw ? kCodeRaw : kCodeSnappy);
        const size_t lengthAt = out.size;
        out.size += 4;
        size_t length = kTile;
        if (raw) {
            std::memcpy(out.data + out.size, TileBytes<T>(tile), kTile);
        } else {
            length = WorstPayload<T>();
            if (snappy_compress(reinterpret_cast<const char*>(TileBytes<T>(tile)), kTile,
                                reinterpret_cast<char*>(out.data + out.size), &length) != SNAPPY_OK)
                return false;
        }
        const size_t end = out.size + length;
        out.size = lengthAt;
        out.Put32(static_cast<uint32_t>(length));
        out.size = end;
        out.Pad();
    }
    return true;
}

}  // namespace

template <class T>
void CTilePacker<T>::ReleaseChunks() {
    for (Chunk& c : chunks_) {
        if (pool)
            pool->Give(std::move(c.block));
        else
            c.block.Free();
    }
    chunks_.clear();
}

template <class T>
uint64_t CTilePacker<T>::Size() const {
    uint64_t bytes = static_cast<uint64_t>(stream->Capacity());
    for (const Chunk& c : chunks_) bytes += c.block.Held();
    return bytes;
}

template <class T>
uint64_t CTilePacker<T>::Length() const {
    if (chunks_.empty()) return static_cast<uint64_t>(stream->Length());
    uint64_t bytes = 0;
    for (const Chunk& c : chunks_) bytes += c.used;
    return bytes;
}

template <class T>
bool CTilePacker<T>::WriteTo(CBitStream& out) const {
    if (chunks_.empty()) return out.WriteBufferByte(stream->Buffer(), stream->Length());
    for (const Chunk& c : chunks_)
        if (!out.WriteBufferByte(c.block.Data(), static_cast<int>(c.used))) return false;
    return true;
}

template <class T>
bool CTilePacker<T>::Inflate(const T& tiles, const NRECT* r) {
    constexpr int kSide = T::kTileSize;
    packed = false;
    ReleaseChunks();
    stream->Free();
    NRECT cells = r ? *r : NRECT(0, 0, tiles.width, tiles.height);
    cells.Align(kSide, kSide);
    cells.Div(kSide);
    const int64_t count = cells.w > 0 && cells.h > 0 ? int64_t{cells.w} * cells.h : 0;
    if (count > UINT32_MAX) return false;
    const bool raw = mode == pmRaw;
    // Runs of cells are packed on the pool, each into a block of its own sized for its worst case up
    // front; every entry is a whole number of 4-byte words, so a block's bytes do not depend on where it
    // lands in the stream. The first block opens with N.
    std::vector<int64_t> bounds;
    std::vector<size_t> worst;
    if (!SplitCells(tiles, cells, count, &bounds, &worst)) return false;
    const int runs = static_cast<int>(worst.size());
    try {
        chunks_.resize(static_cast<size_t>(runs));
    } catch (const std::bad_alloc&) {
        return false;
    }
    std::atomic<bool> ok{true};
    RunBands(runs, [&](int band, int) {
        if (!ok) return;
        Chunk& c = chunks_[static_cast<size_t>(band)];
        const size_t need = Reserved(worst[static_cast<size_t>(band)]);
        const bool got = need >= kPooledBytes && pool ? pool->Take(need, &c.block) : c.block.Allocate(need);
        if (!got) {
            ok = false;
            return;
        }
        Writer out{c.block.Data()};
        if (band == 0) out.Put32(static_cast<uint32_t>(count));
        const size_t k = static_cast<size_t>(band);
        if (!PackCells(tiles, cells, bounds[k], bounds[k + 1], raw, out)) {
            ok = false;
            return;
        }
        c.used = out.size;
        // The record keeps only what it needs. A malloc block of a megabyte or more that is mostly used
        // stays whole (and counts whole): cut, it would come back (to the pool, or to malloc, which
        // recycles freed blocks only up to the largest it has seen freed) smaller than the next pack of
        // the same cells asks for, and every pack would fault in new pages.
        const size_t keep = Reserved(c.used);
        const size_t capacity = c.block.Capacity();
        const bool whole = !c.block.Mapped() && capacity >= kPooledBytes && keep >= capacity / 4 * 3;
        if (!whole) c.block.Shrink(keep);
    });
    uint64_t total = 0;
    for (const Chunk& c : chunks_) total += c.used;
    if (!ok || total > static_cast<uint64_t>(INT32_MAX)) {
        ReleaseChunks();
        return false;
    }
    packed = true;
    return true;
}

template <class T>
bool CTilePacker<T>::Deflate(T& tiles) const {
    constexpr size_t kTile = kTileBufferBytes<T>;
    if (!packed) return true;
    std::vector<Span> spans;
    try {
        if (chunks_.empty()) {
            spans.push_back({stream->Buffer(), static_cast<size_t>(stream->Length())});
        } else {
            spans.reserve(chunks_.size());
            for (const Chunk& c : chunks_) spans.push_back({c.block.Data(), c.used});
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    // First the whole stream is checked, so that a damaged one writes nothing.
    if (!ForEachEntry<T>(spans, [](const Entry&) { return true; })) return false;
    return ForEachEntry<T>(spans, [&](const Entry& e) {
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
