/*
 * Turns tiled images of three depths into chunks of cell entries and back, through one template
 * for each direction. Write gathers the cells in row order, compresses them on the worker pool and
 * then lays them out on the calling thread, so the bytes do not depend on which worker finishes
 * first. Read parses the chunks into a list of entries that point into the caller's bytes,
 * prepares the cells one by one and leaves just the decoding to the pool. Both turn a failed
 * allocation into false.
 */
#include "fileformats/blocks/tile_stream.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>

#include "tiles/tile/tile_codec.h"
#include "tiles/tile/tile_kinds.h"
#include "platform/threads.h"

namespace vuvo {

namespace {

constexpr char kMagic[4] = {'P', 'T', 'S', '1'};
// The magic and four 32-bit fields: 4 + 16 = 20, a multiple of 4, so the first entry starts
// aligned.
constexpr size_t kHeaderBytes = 20;
constexpr uint32_t kCodeUniform = 255;

// Rounds up to a multiple of 4: 13 becomes 16 and 16 stays 16.
size_t Pad4(size_t n) { return (n + 3) & ~size_t{3}; }

void PutLE32(std::vector<uint8_t>& out, uint32_t v) {
    const uint8_t b[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                          static_cast<uint8_t>(v >> 24)};
    out.insert(out.end(), b, b + 4);
}

uint32_t GetLE32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

// Rounds up so that a partly covered cell counts: with 128-pixel tiles a width of 300 gives (300 +
// 127) / 128 = 3 columns.
template <class TTiled>
int Columns(const TTiled& image) { return (image.width + TTiled::kTileSize - 1) / TTiled::kTileSize; }
template <class TTiled>
int Rows(const TTiled& image) { return (image.height + TTiled::kTileSize - 1) / TTiled::kTileSize; }

// One cell as it will be written: its value when uniform, else its encoded payload.
struct CellOut {
    uint32_t column = 0, row = 0, code = kCodeUniform, value = 0;
    std::vector<uint8_t> payload;
    // Each worker sets this on its own cells, so no lock is needed and Write looks at the flags
    // afterwards.
    bool failed = false;
};

template <class TTiled>
void EncodeTile(const typename TTiled::TileType* tile, TTileCompression compression, CellOut& cell) {
    cell.code = static_cast<uint32_t>(compression);
    cell.failed = !EncodeTilePayload(compression, TileBytes<TTiled>(tile),
                                     kTileBufferBytes<TTiled>, &cell.payload);
}

// Must match what Write appends for the cell, or chunks would pass their limit. A uniform cell
// takes 16 bytes at every depth (12 + 4, or 13 padded), and a payload of 101 bytes takes 117,
// padded to 120.
template <class TTiled>
size_t EntryBytes(const CellOut& c) {
    if (c.code == kCodeUniform) return Pad4(12 + (kTiledBits<TTiled> == 32 ? 4 : 1));
    return Pad4(16 + c.payload.size());
}

template <class TTiled>
bool Write(const TTiled& image, TTileCompression compression, TileStreamChunks* chunks, size_t chunkLimit) {
    chunks->clear();
    try {
        std::vector<CellOut> cells;
        std::vector<const typename TTiled::TileType*> tiles;
        for (int r = 0; r < Rows(image); ++r) {
            for (int c = 0; c < Columns(image); ++c) {
                CellOut cell;
                cell.column = static_cast<uint32_t>(c);
                cell.row = static_cast<uint32_t>(r);
                const auto* tile = image.Tile(c, r);
                // A tile of one value is treated as uniform from here on by dropping the local
                // pointer; the image keeps its tile.
                if (tile && FlatTile<TTiled>(tile, &cell.value)) tile = nullptr;
                else if (!tile) cell.value = FillNumber<TTiled>(image.FillValue(c, r));
                if (!tile && cell.value == 0) continue;
                // Both lists grow together: index i names the same cell in each, and a null tile
                // means uniform.
                cells.push_back(std::move(cell));
                tiles.push_back(tile);
            }
        }
        // Compress on the pool; each share takes every n-th cell so that busy rows spread evenly.
        const int workers = std::max(1, std::min<int>(NProcessorNum(), static_cast<int>(cells.size())));
        RunWorkers(workers, [&](int index) {
            // With 4 workers, worker 1 takes cells 1, 5, 9 and so on; the shares never overlap and
            // the vector does not grow meanwhile.
            for (size_t i = static_cast<size_t>(index); i < cells.size(); i += static_cast<size_t>(workers))
                if (tiles[i]) EncodeTile<TTiled>(tiles[i], compression, cells[i]);
        });
        if (std::any_of(cells.begin(), cells.end(), [](const CellOut& c) { return c.failed; })) return false;

        auto startChunk = [&] {
            std::vector<uint8_t>& out = chunks->emplace_back();
            out.insert(out.end(), kMagic, kMagic + 4);
            PutLE32(out, static_cast<uint32_t>(kTiledBits<TTiled>));
            PutLE32(out, static_cast<uint32_t>(image.width));
            PutLE32(out, static_cast<uint32_t>(image.height));
            PutLE32(out, 0);  // count, set when the chunk is closed
        };
        uint32_t count = 0;
        auto closeChunk = [&] {
            std::vector<uint8_t>& out = chunks->back();
            for (int i = 0; i < 4; ++i) out[16 + i] = static_cast<uint8_t>(count >> (8 * i));
            count = 0;
        };
        // Opened before the loop so that an image with nothing to write still yields one 20-byte
        // chunk carrying its size; Read refuses an empty list.
        startChunk();
        for (const CellOut& cell : cells) {
            std::vector<uint8_t>* out = &chunks->back();
            // count > 0 lets a cell that exceeds the limit by itself go out alone instead of
            // leaving an empty chunk before it. With a limit of 100, five 16-byte cells fit (20 +
            // 80) and the sixth opens a new chunk.
            if (count > 0 && out->size() + EntryBytes<TTiled>(cell) > chunkLimit) {
                closeChunk();
                startChunk();
                // startChunk has grown the list, which may move the vectors inside it, so the old
                // pointer is stale.
                out = &chunks->back();
            }
            PutLE32(*out, cell.column);
            PutLE32(*out, cell.row);
            PutLE32(*out, cell.code);
            if (cell.code == kCodeUniform) {
                if constexpr (kTiledBits<TTiled> == 32) PutLE32(*out, cell.value);
                else out->push_back(static_cast<uint8_t>(cell.value));
            } else {
                PutLE32(*out, static_cast<uint32_t>(cell.payload.size()));
                out->insert(out->end(), cell.payload.begin(), cell.payload.end());
            }
            out->resize(Pad4(out->size()), 0);
            ++count;
        }
        closeChunk();
        return true;
    } catch (const std::bad_alloc&) {
        chunks->clear();
        return false;
    }
}

// payload points into the caller's chunk, which must therefore stay alive until the workers have
// decoded it; it is null for a uniform cell, whose number is in value.
struct Entry {
    uint32_t column, row, code, value;
    const uint8_t* payload;
    size_t length;
};

bool Fail(std::string* why, const char* text) {
    if (why) *why = text;
    return false;
}

// Checks one chunk and appends its entries. seen marks the cells named so far, over every chunk.
template <class TTiled>
bool ParseChunk(std::span<const uint8_t> chunk, uint32_t* width, uint32_t* height, std::vector<uint8_t>& seen,
                std::vector<Entry>& entries, std::string* why) {
    constexpr size_t kTile = kTileBufferBytes<TTiled>;
    constexpr uint32_t kSide = static_cast<uint32_t>(TTiled::kTileSize);
    const uint8_t* p = chunk.data();
    const size_t size = chunk.size();
    if (size > kTileStreamChunkReadLimit) return Fail(why, "a tile stream chunk is larger than 1 GiB");
    if (size < kHeaderBytes || std::memcmp(p, kMagic, 4) != 0) return Fail(why, "not a tile stream");
    if (GetLE32(p + 4) != static_cast<uint32_t>(kTiledBits<TTiled>))
        return Fail(why, "the tile stream's depth does not match the layer");
    const uint32_t w = GetLE32(p + 8), h = GetLE32(p + 12), n = GetLE32(p + 16);
    // Bounding the sides first keeps the rounding below from overflowing and lets Read cast them
    // to int.
    if (w < 1 || h < 1 || w > static_cast<uint32_t>(kTileStreamMaxSide) || h > static_cast<uint32_t>(kTileStreamMaxSide))
        return Fail(why, "the tile stream's image size is out of range");
    // An empty seen marks the first chunk, which sets the size the others must match; the sides
    // are at least 1, so seen is never empty after it.
    if (seen.empty()) {
        *width = w;
        *height = h;
        const size_t cells = static_cast<size_t>((w + kSide - 1) / kSide) * ((h + kSide - 1) / kSide);
        seen.assign(cells, 0);
    } else if (w != *width || h != *height) {
        return Fail(why, "the chunks of a tile stream disagree on the image size");
    }
    const uint32_t columns = (w + kSide - 1) / kSide, rows = (h + kSide - 1) / kSide;
    if (n > static_cast<uint64_t>(columns) * rows) return Fail(why, "the tile stream names more cells than the image has");
    size_t at = kHeaderBytes;
    for (uint32_t i = 0; i < n; ++i) {
        if (size - at < 12) return Fail(why, "the tile stream ends inside an entry");
        Entry e{GetLE32(p + at), GetLE32(p + at + 4), GetLE32(p + at + 8), 0, nullptr, 0};
        at += 12;
        if (e.column >= columns || e.row >= rows) return Fail(why, "a tile stream cell lies outside the image");
        // The marks are shared by all chunks, so a repeat in a later chunk is caught too.
        // Otherwise two entries could send two workers into the same tile buffer.
        uint8_t& mark = seen[static_cast<size_t>(e.row) * columns + e.column];
        if (mark) return Fail(why, "a tile stream names a cell twice");
        mark = 1;
        if (e.code == kCodeUniform) {
            const size_t bytes = kTiledBits<TTiled> == 32 ? 4 : 1;
            if (size - at < bytes) return Fail(why, "the tile stream ends inside an entry");
            e.value = bytes == 4 ? GetLE32(p + at) : p[at];
            if (kTiledBits<TTiled> == 1 && e.value > 1) return Fail(why, "a 1-bit uniform cell holds a value other than 0 or 1");
            at += bytes;
        } else if (e.code <= 2) {
            if (size - at < 4) return Fail(why, "the tile stream ends inside an entry");
            e.length = GetLE32(p + at);
            at += 4;
            if (e.length > size - at) return Fail(why, "a tile payload reaches past the end of the stream");
            if (e.code == 0 && e.length != kTile) return Fail(why, "a raw tile has the wrong size");
            if (e.length == 0) return Fail(why, "an empty tile payload");
            e.payload = p + at;
            at += e.length;
        } else {
            return Fail(why, "a tile stream entry has an unknown code");
        }
        // An 8-bit uniform cell as first entry ends at 20 + 12 + 1 = 33, so the chunk must reach
        // 36, even when no entry follows.
        const size_t padded = Pad4(at);
        if (padded > size) return Fail(why, "the tile stream ends inside an entry's padding");
        at = padded;
        entries.push_back(e);
    }
    if (at != size) return Fail(why, "the tile stream has bytes after its last entry");
    return true;
}

template <class TTiled>
bool DecodeTile(const Entry& e, uint8_t* dst) {
    return DecodeTilePayload(static_cast<TTileCodec>(e.code), e.payload, e.length, dst, kTileBufferBytes<TTiled>);
}

template <class TTiled>
bool Read(std::span<const std::span<const uint8_t>> chunks, TTiled* image, std::string* why) {
    if (chunks.empty()) return Fail(why, "the tile stream is missing");
    try {
        uint32_t width = 0, height = 0;
        std::vector<uint8_t> seen;
        std::vector<Entry> entries;
        for (std::span<const uint8_t> chunk : chunks)
            if (!ParseChunk<TTiled>(chunk, &width, &height, seen, entries, why)) return false;
        if (!image->Resize(static_cast<int>(width), static_cast<int>(height)))
            return Fail(why, "not enough memory for the layer");
        std::vector<uint8_t*> targets(entries.size(), nullptr);
        for (size_t i = 0; i < entries.size(); ++i) {
            const Entry& e = entries[i];
            if (e.code == kCodeUniform) {
                image->SetFillValue(static_cast<int>(e.column), static_cast<int>(e.row), FillFromNumber<TTiled>(e.value));
                continue;
            }
            // Tiles are allocated here, on one thread, so that the workers change no structure of
            // the image and just fill buffers. The tile comes unfilled, so each one must be
            // decoded whole or the image freed.
            auto* tile = image->TileAllocUnfilled(static_cast<int>(e.column), static_cast<int>(e.row));
            if (!tile) {
                image->Free();
                return Fail(why, "not enough memory for the layer");
            }
            targets[i] = TileBytes<TTiled>(tile);
        }
        // Workers store nothing but false, so the order of their stores does not matter.
        std::atomic<bool> ok{true};
        const int workers = std::max(1, std::min<int>(NProcessorNum(), static_cast<int>(entries.size())));
        RunWorkers(workers, [&](int index) {
            for (size_t i = static_cast<size_t>(index); i < entries.size(); i += static_cast<size_t>(workers))
                if (targets[i] && !DecodeTile<TTiled>(entries[i], targets[i])) ok = false;
        });
        if (!ok) {
            image->Free();
            return Fail(why, "a tile does not decode to a whole tile");
        }
        return true;
    } catch (const std::bad_alloc&) {
        // Memory can run out during parsing as well, so the image is emptied here even when it was
        // not yet resized; a parse error returns earlier and leaves it as it was.
        image->Free();
        return Fail(why, "not enough memory for the layer");
    }
}

}  // namespace

bool WriteTileStream(const CImageTile32& image, TTileCompression c, TileStreamChunks* chunks, size_t limit) {
    return Write(image, c, chunks, limit);
}
bool WriteTileStream(const CImageTile8& image, TTileCompression c, TileStreamChunks* chunks, size_t limit) {
    return Write(image, c, chunks, limit);
}
bool WriteTileStream(const CImageTile1& image, TTileCompression c, TileStreamChunks* chunks, size_t limit) {
    return Write(image, c, chunks, limit);
}

bool ReadTileStream(std::span<const std::span<const uint8_t>> chunks, CImageTile32* image, std::string* why) {
    return Read(chunks, image, why);
}
bool ReadTileStream(std::span<const std::span<const uint8_t>> chunks, CImageTile8* image, std::string* why) {
    return Read(chunks, image, why);
}
bool ReadTileStream(std::span<const std::span<const uint8_t>> chunks, CImageTile1* image, std::string* why) {
    return Read(chunks, image, why);
}

}  // namespace vuvo
