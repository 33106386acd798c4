/*
 * Checks the packed form of tiled images: one record per row that has content, made of a four-byte
 * little-endian row index and the row's pixels, padded with zeros to a multiple of 64 pixels. Pack
 * turns an image into bytes, which the tests compare with bytes built by hand or pass to
 * ExtractPackedTile to compare images. Records must come in strictly rising row order.
 */
#include "tiles/tile/packed_rows.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/buffer/bit_stream.h"
#include "platform/random.h"

namespace vuvo {
namespace {

template <class TTiled>
std::vector<uint8_t> Pack(const TTiled& image) {
    // 4096 is a starting size, not a limit: at 32 bits a row 129 pixels wide alone takes 4 + 192 *
    // 4 = 772 bytes.
    CBitStream s(4096);
    EXPECT_TRUE(GetPackedTile(image, &s));
    return std::vector<uint8_t>(s.Buffer(), s.Buffer() + s.Length());
}

TEST(PackedRows, BytesOfKnownImages) {
    CImageTile8 grey;
    grey.Resize(100, 3);
    grey.PixelAddress(0, 0, nullptr);
    *grey.TileAlloc(0, 0)->PixelAddress(5, 1) = TBpp8{7};
    // 100 pixels are padded to 128, so the one record has 4 + 128 = 132 bytes. Rows 0 and 2 are
    // blank and get none.
    std::vector<uint8_t> want(132, 0);
    want[0] = 1;
    want[4 + 5] = 7;
    EXPECT_EQ(Pack(grey), want);

    CImageTile32 colour;
    colour.Resize(1, 1);
    *colour.TileAlloc(0, 0)->PixelAddress(0, 0) = TBpp32{0xFF112233u};
    std::vector<uint8_t> want32(4 + 256, 0);
    want32[4] = 0x33;
    want32[5] = 0x22;
    want32[6] = 0x11;
    want32[7] = 0xFF;
    EXPECT_EQ(Pack(colour), want32);

    CImageTile1 bits;
    bits.Resize(65, 2);
    bits.TileAlloc(0, 0)->PixelSetNC(64, 1, TBpp1{1});
    // 65 one-bit pixels are padded to 128, which is 16 bytes. Pixel 64 is the lowest bit of byte
    // 8.
    std::vector<uint8_t> want1(4 + 16, 0);
    want1[0] = 1;
    want1[4 + 8] = 1;
    EXPECT_EQ(Pack(bits), want1);

    CImageTile8 blank;
    blank.Resize(300, 300);
    EXPECT_TRUE(Pack(blank).empty());
}

TEST(PackedRows, FillValuesCountAsContentAndNothingPastTheWidthIsWritten) {
    CImageTile8 img;
    img.Resize(70, 2);
    img.SetFillValue(0, 0, TBpp8{9});
    const std::vector<uint8_t> bytes = Pack(img);
    ASSERT_EQ(bytes.size(), 2 * PackedRowRecordBytes(70, 8));
    EXPECT_EQ(bytes[4 + 69], 9);
    EXPECT_EQ(bytes[4 + 70], 0);  // pixels 70..127 of the stored span are zero
}

template <class TTiled>
void RandomRoundTrip(int width) {
    using P = typename TTiled::PixelType;
    TTiled a;
    a.Resize(width, 131);
    srand(static_cast<uint32_t>(width));
    // Two rows in three stay blank and must be skipped. Height 131 and width 129 both reach past
    // the first 128-pixel tile.
    for (int y = 0; y < a.height; y += 3) {
        for (int x = 0; x < width; ++x) {
            if (rand() % 4) continue;
            auto* tile = a.TileAlloc(x / 128, y / 128);
            if constexpr (kPixelBits<P> == 1) tile->PixelSetNC(x % 128, y % 128, TBpp1{1});
            else *tile->PixelAddress(x % 128, y % 128) = P{static_cast<decltype(P{}.c)>(rand() * 7919 + 1)};
        }
    }
    const std::vector<uint8_t> bytes = Pack(a);
    TTiled b;
    b.Resize(width, 131);
    ASSERT_TRUE(ExtractPackedTile(b, bytes.data(), bytes.size()));
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < width; ++x) ASSERT_EQ(a.PixelGet(x, y).c, b.PixelGet(x, y).c) << x << "," << y;
    // Packing the extracted image again must give the same bytes, so equal content has one packed
    // form.
    EXPECT_EQ(Pack(b), bytes);
}

TEST(PackedRows, RandomImagesRoundTripAtEveryDepth) {
    for (int w : {1, 63, 64, 65, 129}) {
        SCOPED_TRACE(w);
        RandomRoundTrip<CImageTile32>(w);
        RandomRoundTrip<CImageTile8>(w);
        RandomRoundTrip<CImageTile1>(w);
    }
}

TEST(PackedRows, ExtractFoldsUniformTilesIntoFillValues) {
    CImageTile8 a;
    a.Resize(128, 128);
    a.Fill(TBpp8{200});
    const std::vector<uint8_t> bytes = Pack(a);
    CImageTile8 b;
    b.Resize(128, 128);
    ASSERT_TRUE(ExtractPackedTile(b, bytes.data(), bytes.size()));
    // A tile whose pixels are all 200 ends up without storage; its fill value alone carries the
    // colour.
    EXPECT_EQ(b.Tile(0, 0), nullptr);
    EXPECT_EQ(b.FillValue(0, 0).c, 200);
}

TEST(PackedRows, RefusedBlocksLeaveTheImageAsItWas) {
    const size_t rec = PackedRowRecordBytes(10, 8);
    auto record = [&](uint32_t y) {
        std::vector<uint8_t> r(rec, 0);
        r[0] = static_cast<uint8_t>(y);
        r[4] = 5;
        return r;
    };
    auto join = [](std::initializer_list<std::vector<uint8_t>> parts) {
        std::vector<uint8_t> all;
        for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
        return all;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> partial = record(0);
    partial.pop_back();
    const Case cases[] = {
        {"not whole records", partial},
        {"row index equal to the height", record(4)},
        {"rows out of order", join({record(3), record(2)})},
        {"a row twice", join({record(2), record(2)})},
    };
    for (const Case& c : cases) {
        CImageTile8 img;
        img.Resize(10, 4);
        *img.TileAlloc(0, 0)->PixelAddress(1, 1) = TBpp8{42};
        EXPECT_FALSE(ExtractPackedTile(img, c.bytes.data(), c.bytes.size())) << c.what;
        EXPECT_EQ(img.PixelGet(1, 1).c, 42) << c.what;
        // In the last case the first record for row 2 is valid by itself. Writing it before
        // checking the second would leave 5 here, so the whole block must be checked first.
        EXPECT_EQ(img.PixelGet(0, 2).c, 0) << c.what;
        EXPECT_EQ(img.PixelGet(0, 0).c, 0) << c.what;
    }
}

}  // namespace
}  // namespace vuvo
