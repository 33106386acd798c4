/*
 * Checks the tile stream writer and reader against each other and against streams built by hand.
 * The round-trip tests scatter pixels over an image, write it to chunks, read the chunks into a
 * second image and compare every pixel. The refusal tests assemble bytes with a small builder that
 * follows the stream layout, spoil one thing, and expect the reader to return false with a reason.
 * The reader gets spans into byte vectors, so those vectors have to outlive each read.
 */
#include "fileformats/blocks/tile_stream.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <vector>

#include "platform/random.h"

namespace vuvo {
namespace {

using Chunks = std::vector<std::span<const uint8_t>>;

// Builds views only and copies no bytes, so the chunks passed in must stay alive and unresized
// while the result is in use.
Chunks Spans(const TileStreamChunks& chunks) {
    Chunks spans;
    for (const auto& c : chunks) spans.emplace_back(c.data(), c.size());
    return spans;
}

template <class TTiled>
void Scatter(TTiled& img, uint32_t seed) {
    using P = typename TTiled::PixelType;
    // Reseeding on each call makes the pixel positions and values depend on the seed alone, so a
    // failing run can be repeated.
    srand(seed);
    for (int i = 0; i < 500; ++i) {
        const int x = rand() % img.width, y = rand() % img.height;
        // Tiles are 128 x 128, so pixel (300 - 1, 130) falls in tile (2, 1) at local position (43,
        // 2). The tile is requested before each write because the cell may not have one yet.
        auto* tile = img.TileAlloc(x / 128, y / 128);
        if constexpr (kPixelBits<P> == 1) tile->PixelSetNC(x % 128, y % 128, TBpp1{1});
        else *tile->PixelAddress(x % 128, y % 128) = P{static_cast<decltype(P{}.c)>(rand() * 31 + 1)};
    }
}

template <class TTiled>
void ExpectSame(const TTiled& a, const TTiled& b) {
    // The sizes are compared first because the loops below run over a's size and read b at the
    // same coordinates. A failed ASSERT leaves only this helper, and the calling test carries on.
    ASSERT_EQ(a.width, b.width);
    ASSERT_EQ(a.height, b.height);
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) ASSERT_EQ(a.PixelGet(x, y).c, b.PixelGet(x, y).c) << x << "," << y;
}

template <class TTiled>
void RoundTrip(TTileCompression compression) {
    TTiled a;
    // 300 x 200 gives 3 x 2 cells, with the last column and row only partly covered, so tiles that
    // overhang the image edge are included.
    a.Resize(300, 200);
    Scatter(a, 5);
    a.SetFillValue(2, 1, typename TTiled::FillType{1});  // a uniform cell with a value
    // Freeing drops the scattered pixels, so the tile allocated next holds one value throughout
    // while still being a real tile in memory.
    a.TileFree(1, 1);
    a.TileAlloc(1, 1);  // a flat tile, stored as its value
    TileStreamChunks chunks;
    ASSERT_TRUE(WriteTileStream(a, compression, &chunks));
    ASSERT_EQ(chunks.size(), 1u);
    TTiled b;
    std::string why;
    ASSERT_TRUE(ReadTileStream(Spans(chunks), &b, &why)) << why;
    ExpectSame(a, b);
    // The flat tile travels as a single value, so the reader leaves the cell without a tile
    // although the pixels compare equal.
    EXPECT_EQ(b.Tile(1, 1), nullptr);
    EXPECT_NE(a.Tile(1, 1), nullptr);  // writing did not change the image
}

TEST(TileStream, RoundTripsEveryDepthAndCode) {
    for (TTileCompression c : {TTileCompression::Raw, TTileCompression::Zlib, TTileCompression::Snappy}) {
        SCOPED_TRACE(static_cast<int>(c));
        RoundTrip<CImageTile32>(c);
        RoundTrip<CImageTile8>(c);
        RoundTrip<CImageTile1>(c);
    }
}

TEST(TileStream, LargeImagesSplitIntoCompleteChunks) {
    CImageTile8 a;
    a.Resize(1024, 256);
    Scatter(a, 9);
    TileStreamChunks chunks;
    // The last argument caps the bytes per chunk. A raw 8-bit tile takes 16384 bytes plus a
    // 16-byte entry head, so after the 20-byte header two tiles fit (32820) and a third would not
    // (49220).
    ASSERT_TRUE(WriteTileStream(a, TTileCompression::Raw, &chunks, 40000));
    EXPECT_GT(chunks.size(), 1u);
    for (const auto& c : chunks) EXPECT_LE(c.size(), 40000u);
    CImageTile8 b;
    std::string why;
    // Every chunk is passed in one call, and the comparison then shows that no cell was lost at a
    // chunk boundary.
    ASSERT_TRUE(ReadTileStream(Spans(chunks), &b, &why)) << why;
    ExpectSame(a, b);
}

// A hand-built stream for an 8-bit 300 x 200 layer (3 x 2 cells).
struct StreamBuilder {
    std::vector<uint8_t> bytes;
    explicit StreamBuilder(uint32_t bpp = 8, uint32_t w = 300, uint32_t h = 200, uint32_t n = 1) {
        // The header is four magic bytes and then bits per pixel, width, height and entry count,
        // 20 bytes in all. The count is whatever the caller passes and is not tied to the entries
        // added later, which lets a case lie about it.
        bytes = {'P', 'T', 'S', '1'};
        Put(bpp);
        Put(w);
        Put(h);
        Put(n);
    }
    void Put(uint32_t v) {
        // Writes the low byte first whatever the host's byte order: 300 becomes 2C 01 00 00.
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void Pad() {
        while (bytes.size() % 4) bytes.push_back(0);
    }
    StreamBuilder& Uniform(uint32_t c, uint32_t r, uint8_t v) {
        Put(c);
        Put(r);
        // Code 255 marks a cell stored as one value. It has no length field, and the single value
        // byte is padded with three zeros.
        Put(255);
        bytes.push_back(v);
        Pad();
        return *this;
    }
    StreamBuilder& Payload(uint32_t c, uint32_t r, uint32_t code, const std::vector<uint8_t>& p, uint32_t length) {
        Put(c);
        Put(r);
        Put(code);
        // The length is separate from p.size() so that a case can claim more bytes than it
        // supplies.
        Put(length);
        bytes.insert(bytes.end(), p.begin(), p.end());
        Pad();
        return *this;
    }
};

std::vector<uint8_t> Deflate(size_t n) {
    std::vector<uint8_t> raw(n, 3), out(compressBound(n));
    // compress() reads len as the room available and overwrites it with the size used, so it has
    // to start at the full buffer size and the buffer is cut down afterwards.
    uLongf len = out.size();
    compress(out.data(), &len, raw.data(), raw.size());
    out.resize(len);
    return out;
}

TEST(TileStream, RefusesBrokenStreams) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool oneBit = false;
    };
    // The entry claims 16384 bytes and only 100 follow.
    std::vector<uint8_t> truncated = StreamBuilder().Payload(0, 0, 0, std::vector<uint8_t>(100), 16384).bytes;
    std::vector<uint8_t> trailing = StreamBuilder().Uniform(0, 0, 1).bytes;
    // Four extra bytes keep the total a multiple of four, so the refusal cannot come from
    // alignment.
    trailing.insert(trailing.end(), 4, 0);
    std::vector<uint8_t> badMagic = StreamBuilder().Uniform(0, 0, 1).bytes;
    badMagic[3] = '2';
    // Most cases sit just past a limit. The 300 x 200 grid has columns 0 to 2, rows 0 to 1 and six
    // cells, so column 3, row 2 and a count of 7 are the first bad values. An 8-bit tile is 128 *
    // 128 = 16384 bytes, hence the inflated sizes one below and one above it.
    const Case cases[] = {
        {"column = ceil(w / 128)", StreamBuilder().Uniform(3, 0, 1).bytes},
        {"row outside", StreamBuilder().Uniform(0, 2, 1).bytes},
        {"the same cell twice", StreamBuilder(8, 300, 200, 2).Uniform(1, 1, 1).Uniform(1, 1, 2).bytes},
        {"length beyond the end", truncated},
        {"zlib inflating to 16383 bytes", StreamBuilder().Payload(0, 0, 1, Deflate(16383), static_cast<uint32_t>(Deflate(16383).size())).bytes},
        {"zlib inflating to 16385 bytes", StreamBuilder().Payload(0, 0, 1, Deflate(16385), static_cast<uint32_t>(Deflate(16385).size())).bytes},
        {"snappy garbage", StreamBuilder().Payload(0, 0, 2, {1, 2, 3, 4}, 4).bytes},
        {"a raw tile of the wrong size", StreamBuilder().Payload(0, 0, 0, std::vector<uint8_t>(8), 8).bytes},
        {"unknown code", StreamBuilder().Payload(0, 0, 7, {0, 0, 0, 0}, 4).bytes},
        {"1-bit uniform value 2", StreamBuilder(1).Uniform(0, 0, 2).bytes, true},
        {"8 bits for a 32-bit layer", StreamBuilder(8).Uniform(0, 0, 1).bytes},
        {"N larger than the grid", StreamBuilder(8, 300, 200, 7).bytes},
        {"N entries missing", StreamBuilder(8, 300, 200, 2).Uniform(0, 0, 1).bytes},
        {"width 0", StreamBuilder(8, 0, 200, 0).bytes},
        {"width above 65536", StreamBuilder(8, 65537, 200, 0).bytes},
        {"bytes after the last entry", trailing},
        {"wrong magic", badMagic},
        {"a header cut short", std::vector<uint8_t>{'P', 'T', 'S', '1', 8, 0}},
    };
    for (const Case& c : cases) {
        std::string why;
        const Chunks chunks{std::span<const uint8_t>(c.bytes)};
        bool read;
        // The image type decides which depth the reader expects, so it has to suit the case;
        // otherwise a depth mismatch would hide the fault being tested. The 32-bit case is picked
        // by its label, so that text must stay the same in both places.
        if (c.oneBit) {
            CImageTile1 img;
            read = ReadTileStream(chunks, &img, &why);
        } else if (std::string(c.what) == "8 bits for a 32-bit layer") {
            CImageTile32 img;
            read = ReadTileStream(chunks, &img, &why);
        } else {
            CImageTile8 img;
            read = ReadTileStream(chunks, &img, &why);
        }
        EXPECT_FALSE(read) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
    }
}

TEST(TileStream, AHugeClaimedImageAllocatesOnlyTheCellsNamed) {
    // 65536 is the largest accepted width and gives 512 x 512 cells, about 4 GiB of 8-bit pixels
    // if all were allocated. Only cell (3, 400) is named.
    const std::vector<uint8_t> bytes = StreamBuilder(8, 65536, 65536, 1).Payload(3, 400, 0, std::vector<uint8_t>(16384, 9), 16384).bytes;
    CImageTile8 img;
    std::string why;
    ASSERT_TRUE(ReadTileStream(Chunks{std::span<const uint8_t>(bytes)}, &img, &why)) << why;
    EXPECT_EQ(img.width, 65536);
    int tiles = 0;
    for (int r = 0; r < 512; ++r)
        for (int c = 0; c < 512; ++c) tiles += img.Tile(c, r) != nullptr;
    EXPECT_EQ(tiles, 1);
    // Cell (3, 400) starts at pixel (384, 51200), so this reads pixel (389, 51205) inside the one
    // stored tile.
    EXPECT_EQ(img.PixelGet(3 * 128 + 5, 400 * 128 + 5).c, 9);
}

TEST(TileStream, ChunksMustAgreeAndNotRepeatCells) {
    const std::vector<uint8_t> a = StreamBuilder().Uniform(0, 0, 1).bytes;
    // Width 301 still makes a 3 x 2 grid and the entry names a different cell, so the differing
    // header is the only ground for refusal.
    const std::vector<uint8_t> other = StreamBuilder(8, 301, 200, 1).Uniform(1, 0, 1).bytes;
    CImageTile8 img;
    std::string why;
    EXPECT_FALSE(ReadTileStream(Chunks{std::span<const uint8_t>(a), std::span<const uint8_t>(other)}, &img, &why));
    // The same chunk twice agrees on the header but names cell (0, 0) twice, so repeats are caught
    // across chunks as well as within one.
    EXPECT_FALSE(ReadTileStream(Chunks{std::span<const uint8_t>(a), std::span<const uint8_t>(a)}, &img, &why));
    EXPECT_FALSE(ReadTileStream(Chunks{}, &img, &why));
}

}  // namespace
}  // namespace vuvo
