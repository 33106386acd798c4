#include "engine/undo/tile_packer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/random.h"
#include "platform/threads.h"

namespace vuvo {
namespace {

std::vector<uint8_t> Bytes(const CBitStream& s) { return std::vector<uint8_t>(s.Buffer(), s.Buffer() + s.Length()); }

// The packed stream as one run of bytes.
template <class T>
std::vector<uint8_t> Bytes(const CTilePacker<T>& packer) {
    CBitStream s(1024);
    EXPECT_TRUE(packer.WriteTo(s));
    EXPECT_EQ(static_cast<uint64_t>(s.Length()), packer.Length());
    return Bytes(s);
}

uint32_t Word(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t{b[at + 3]} << 24);
}

TEST(TilePacker, LayoutOfEmptyUniformAndPaddedCells) {
    CImageTile8 img;
    img.Resize(300, 100);  // 3 x 1 cells
    img.SetFillValue(1, 0, TBpp8{7});
    CTilePacker8 packer;
    const NRECT r(0, 0, 300, 100);
    ASSERT_TRUE(packer.Inflate(img, &r));
    const std::vector<uint8_t> b = Bytes(packer);
    // N = 3; (0,0) empty; (1,0) uniform 7 padded to 16 bytes; (2,0) empty.
    const std::vector<uint8_t> want = {3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 128, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0,
                                       255, 0, 0, 0, 7, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 128, 0, 0, 0};
    EXPECT_EQ(b, want);
    EXPECT_EQ(packer.Size(), 1024u);
}

TEST(TilePacker, FlatTilesPackAsTheirValue) {
    CImageTile32 colour;
    colour.Resize(128, 128);
    colour.TileAlloc(0, 0);  // allocated but fully transparent
    CTilePacker32 p32;
    ASSERT_TRUE(p32.Inflate(colour, nullptr));
    std::vector<uint8_t> b = Bytes(p32);
    ASSERT_EQ(b.size(), 4u + 16u);
    EXPECT_EQ(Word(b, 12), 255u);
    EXPECT_EQ(Word(b, 16), 0u);
    ASSERT_TRUE(p32.Deflate(colour));
    EXPECT_EQ(colour.Tile(0, 0), nullptr);  // restoring frees the tile

    CImageTile1 bits;
    bits.Resize(128, 128);
    std::memset(bits.TileAlloc(0, 0)->PixelAddress(0, 0), 0xFF, 2048);
    CTilePacker1 p1;
    ASSERT_TRUE(p1.Inflate(bits, nullptr));
    b = Bytes(p1);
    EXPECT_EQ(Word(b, 12), 255u);
    EXPECT_EQ(b[16], 1);
}

template <class T>
void Scatter(T& img, uint32_t seed) {
    using P = typename T::PixelType;
    srand(seed);
    for (int i = 0; i < 3000; ++i) {
        const int x = rand() % img.width, y = rand() % img.height;
        auto* tile = img.TileAlloc(x / 128, y / 128);
        if constexpr (kPixelBits<P> == 1) tile->PixelSetNC(x % 128, y % 128, TBpp1{1});
        else *tile->PixelAddress(x % 128, y % 128) = P{static_cast<decltype(P{}.c)>(rand() * 13 + 1)};
    }
}

template <class T>
void RoundTrip(int64_t mode) {
    T a;
    a.Resize(400, 300);
    Scatter(a, 3);
    a.SetFillValue(3, 2, typename T::FillType{1});
    CTilePacker<T> packer(mode);
    ASSERT_TRUE(packer.Inflate(a, nullptr));
    T b;
    b.Resize(400, 300);
    Scatter(b, 99);  // different content: every cell is overwritten
    ASSERT_TRUE(packer.Deflate(b));
    ASSERT_TRUE(packer.Deflate(b));  // restoring does not consume the snapshot
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x) ASSERT_EQ(a.PixelGet(x, y).c, b.PixelGet(x, y).c) << x << "," << y;
}

TEST(TilePacker, RoundTripsEveryKindRawAndSnappy) {
    for (int64_t mode : {int64_t{pmRaw}, int64_t{pmSnappy}}) {
        RoundTrip<CImageTile32>(mode);
        RoundTrip<CImageTile8>(mode);
        RoundTrip<CImageTile1>(mode);
    }
}

// Noise does not compress: every tile packs near its worst case, so a layer of them takes large blocks.
void Noise(CImageTile32& img, int w, int h, uint32_t seed) {
    img.Resize(w, h);
    CRandom rnd(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.TileAlloc(x / 128, y / 128)->PixelSetNC(x % 128, y % 128, Bpp32(rnd.Next()));
}

// Large layers are packed in blocks on the worker pool: the entries still come in row order and restore.
TEST(TilePacker, BlockedPackingKeepsRowOrder) {
    CImageTile32 img;
    Noise(img, 2048, 1152, 6);  // 16 x 9 cells: several blocks
    img.TileFree(3, 2);
    img.SetFillValue(5, 4, TBpp32{9});
    CTilePacker32 packer;
    ASSERT_TRUE(packer.Inflate(img, nullptr));
    const std::vector<uint8_t> b = Bytes(packer);
    ASSERT_EQ(Word(b, 0), 144u);
    size_t at = 4;
    for (uint32_t i = 0; i < 144; ++i) {
        ASSERT_EQ(Word(b, at), i % 16) << i;
        ASSERT_EQ(Word(b, at + 4), i / 16) << i;
        const uint32_t code = Word(b, at + 8);
        at += 12;
        if (code == 255) at += 4;
        else if (code == 0 || code == 2) at += (4 + Word(b, at) + 3) & ~size_t{3};
    }
    EXPECT_EQ(at, b.size());
    EXPECT_GE(packer.Size(), b.size());
    EXPECT_LE(packer.Size(), b.size() / 3 * 4 + 16 * 4096) << "each block keeps little past its bytes";
    CImageTile32 copy;
    copy.Resize(2048, 1152);
    ASSERT_TRUE(packer.Deflate(copy));
    for (int y = 0; y < 1152; y += 7)
        for (int x = 0; x < 2048; x += 3) ASSERT_EQ(copy.PixelGet(x, y).c, img.PixelGet(x, y).c);
}

// Blocks taken back from a pool still hold an earlier snapshot's bytes: none of them may show in the
// new stream, which must equal one packed into new memory; mapped and malloc blocks alike.
TEST(TilePacker, BlocksFromAPoolCarryNoOldBytes) {
    SetWorkerLimit(1);  // one run of cells: a block large enough to be mapped
    for (const bool mapping : {true, false}) {
        SetLargeBlockMappingForTesting(mapping);
        auto pool = std::make_shared<CPackPool>();
        CImageTile32 noise;
        Noise(noise, 1024, 1024, 1);
        {
            CTilePacker32 first(pmSnappy, pool);
            ASSERT_TRUE(first.Inflate(noise, nullptr));
        }
        const size_t kept = pool->Blocks();
        EXPECT_GT(kept, 0u);
        // Compressible tiles, uniform and empty cells, in a layer of the same size.
        CImageTile32 next;
        next.Resize(1024, 1024);
        for (int c = 0; c < 64; ++c) {
            CImage32* tile = next.TileAlloc(c % 8, c / 8);
            for (int y = 0; y < 128; ++y)
                for (int x = 0; x < 128; ++x)
                    tile->PixelSetNC(x, y, Bpp32(0xFF000000u | (c % 5 == 0 ? 77u : uint32_t(x * c + y))));
        }
        next.TileFree(6, 6);
        next.SetFillValue(6, 6, TBpp32{0x11223344});
        CTilePacker32 reused(pmSnappy, pool), plain;
        ASSERT_TRUE(reused.Inflate(next, nullptr));
        ASSERT_TRUE(plain.Inflate(next, nullptr));
        EXPECT_LT(pool->Blocks(), kept) << "the kept blocks were filled again";
        EXPECT_EQ(Bytes(reused), Bytes(plain));
        EXPECT_LT(reused.Size(), plain.Size() + 16 * 4096) << "a reused block counts what it holds now";
        CImageTile32 copy;
        copy.Resize(1024, 1024);
        Noise(copy, 1024, 1024, 2);
        ASSERT_TRUE(reused.Deflate(copy));
        for (int y = 0; y < 1024; y += 5)
            for (int x = 0; x < 1024; x += 3) ASSERT_EQ(copy.PixelGet(x, y).c, next.PixelGet(x, y).c);
    }
    SetLargeBlockMappingForTesting(true);
    SetWorkerLimit(0);
}

TEST(TilePacker, RectanglesPastTheEdgeAndEmptyOnes) {
    CImageTile8 img;
    img.Resize(200, 200);
    Scatter(img, 4);
    CTilePacker8 past;
    const NRECT r(100, 0, 400, 50);  // cells 0..3 of row 0, two past the grid
    ASSERT_TRUE(past.Inflate(img, &r));
    std::vector<uint8_t> b = Bytes(past);
    EXPECT_EQ(Word(b, 0), 4u);
    ASSERT_TRUE(past.Deflate(img));  // the cells past the grid are skipped
    CTilePacker8 none;
    const NRECT empty;
    ASSERT_TRUE(none.Inflate(img, &empty));
    EXPECT_EQ(Word(Bytes(none), 0), 0u);
    EXPECT_TRUE(none.Deflate(img));
    CTilePacker8 never;
    EXPECT_TRUE(never.Deflate(img));  // never filled: nothing happens
}

TEST(TilePacker, DamagedStreamsWriteNothing) {
    CImageTile8 source;
    source.Resize(256, 128);
    Scatter(source, 5);
    CTilePacker8 good;
    ASSERT_TRUE(good.Inflate(source, nullptr));
    const std::vector<uint8_t> bytes = Bytes(good);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"truncated", std::vector<uint8_t>(bytes.begin(), bytes.end() - 9)});
    std::vector<uint8_t> hugeCount = bytes;
    hugeCount[3] = 0x7F;
    cases.push_back({"a count the stream cannot hold", hugeCount});
    std::vector<uint8_t> longer = bytes;
    longer[16] = 0xFF;
    longer[17] = 0xFF;
    longer[18] = 0xFF;
    cases.push_back({"a length past the end", longer});
    std::vector<uint8_t> badCode = bytes;
    badCode[12] = 7;
    cases.push_back({"an unknown code", badCode});
    std::vector<uint8_t> badSnappy = bytes;
    badSnappy[20] ^= 0x40;  // the varint of the uncompressed length
    cases.push_back({"snappy announcing another size", badSnappy});
    for (const Case& c : cases) {
        CImageTile8 target;
        target.Resize(256, 128);
        *target.TileAlloc(0, 0)->PixelAddress(1, 1) = TBpp8{77};
        CTilePacker8 damaged;
        damaged.stream->WriteBufferByte(c.bytes.data(), static_cast<int>(c.bytes.size()));
        damaged.packed = true;
        EXPECT_FALSE(damaged.Deflate(target)) << c.what;
        EXPECT_EQ(target.PixelGet(1, 1).c, 77) << c.what;
        EXPECT_EQ(target.Tile(1, 0), nullptr) << c.what;
    }
}

}  // namespace
}  // namespace vuvo
