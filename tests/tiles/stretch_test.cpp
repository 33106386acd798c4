/*
 * Checks the stretches of 32-bit, 8-bit and 1-bit images between plain and tiled forms. The 32-bit
 * area average is compared exactly with a slow reference that works from the definition, while the
 * other modes use small blocks whose sums can be done by hand. Tiled runs are compared with a
 * plain stretch of the same exported pixels. The scale comes from the full sizes of the two
 * images; the rectangle only selects which destination pixels are written. From an enlargement of
 * two upwards the nearest sample replaces the requested type.
 */
#include "tiles/transform/stretch.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/random.h"
#include "tests/tiles/image_tile_test_kinds.h"

namespace vuvo {
namespace {

using testing_tiles::PresentTiles;
using testing_tiles::SamePixels;

constexpr TBpp32 kRed{0xFFFF0000u};
constexpr TBpp32 kStretchMark{0x11223344u};

// Mixes three sorts of alpha: about a quarter of the pixels have alpha 0 but keep their colour
// bits, a quarter are opaque and the rest have random alpha. The hidden colours matter, because an
// average that forgot to weight by alpha would let them show.
CImage32 Random32(int w, int h, uint32_t seed) {
    CImage32 img(w, h);
    CRandom rnd(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t c = static_cast<uint32_t>(rnd.Next()) << 17 ^ static_cast<uint32_t>(rnd.Next());
            const int pick = rnd.Next() & 3;
            if (pick == 0) c &= 0x00FFFFFFu;  // some transparent
            if (pick == 1) c |= 0xFF000000u;  // some opaque
            img.PixelSetNC(x, y, TBpp32{c});
        }
    return img;
}

// The area average of destination pixel (j, i), written straight from its definition: every sample of the
// covered rows and columns with its edge weights, one pixel at a time.
TBpp32 AreaReference(const CImage32& src, int dstW, int dstH, int j, int i) {
    // Steps are 16.16 fixed point and cut down, not rounded: 200 onto 100 gives 131072. The cut
    // keeps the end of the last pixel from passing the source edge.
    const int64_t sx = static_cast<int64_t>(static_cast<double>(src.width) / dstW * 65536);
    const int64_t sy = static_cast<int64_t>(static_cast<double>(src.height) / dstH * 65536);
    // Weight of sample k for the span start .. end: 255 when fully covered, less the part before
    // the start and the part after the end. Both cuts apply when the span lies inside one sample:
    // fractions 64 and 192 give 255 - 64 - 63 = 128.
    auto weight = [](int64_t start, int64_t end, int k) {
        int w = 255;
        if (k == start >> 16) w -= static_cast<int>((start >> 8) & 255);
        if (k == end >> 16) w -= 255 - static_cast<int>((end >> 8) & 255);
        return w;
    };
    int64_t W = 0, A = 0, b = 0, g = 0, r = 0;
    // The end sample is included even if the span stops exactly on its border. Halving 200
    // columns, pixel 99 ends at column 200, outside the image, but that column has weight 0 and
    // adds nothing.
    for (int row = static_cast<int>((i * sy) >> 16); row <= static_cast<int>(((i + 1) * sy) >> 16); ++row)
        for (int col = static_cast<int>((j * sx) >> 16); col <= static_cast<int>(((j + 1) * sx) >> 16); ++col) {
            // The product of two 0 .. 255 weights is brought back to 0 .. 255. Every division here
            // truncates, and the comparison is exact, so changing their order can shift results by
            // one.
            const int w = weight(i * sy, (i + 1) * sy, row) * weight(j * sx, (j + 1) * sx, col) / 255;
            const TBpp32 p = src.PixelGet(col, row);
            const int a = p.A() * w / 255;
            W += w;
            A += a;
            // Colours are summed times their weighted alpha, which is why they are divided by A
            // below while alpha is divided by the covered weight W.
            b += p.B() * a;
            g += p.G() * a;
            r += p.R() * a;
        }
    // Without any alpha there is no colour to recover. The test also guards the divisions, since A
    // above 0 implies W above 0.
    if (A == 0) return TBpp32{0};
    return MakeBpp32(static_cast<int>(A * 255 / W), static_cast<int>(r / A), static_cast<int>(g / A),
                     static_cast<int>(b / A));
}

TEST(Stretch32, AreaAverageMatchesItsDefinitionInBothDirections) {
    const struct {
        int sw, sh, dw, dh;
    } sizes[] = {{200, 200, 100, 100}, {37, 23, 10, 7}, {30, 40, 45, 21}, {7, 9, 11, 13}, {64, 64, 63, 1}};
    // The sizes include reductions, enlargements and one of each per axis. All enlargements stay
    // below two, where the average still applies.
    for (const auto& s : sizes) {
        const CImage32 src = Random32(s.sw, s.sh, static_cast<uint32_t>(s.sw * 1000 + s.dw));
        CImage32 dst(s.dw, s.dh);
        dst.Fill(kStretchMark);
        EXPECT_TRUE(Stretch32(&dst, &src, 0, 0, s.dw, s.dh, kStretchAverage, nullptr));
        for (int i = 0; i < s.dh; ++i)
            for (int j = 0; j < s.dw; ++j)
                ASSERT_EQ(dst.PixelGet(j, i), AreaReference(src, s.dw, s.dh, j, i))
                    << s.sw << "x" << s.sh << " to " << s.dw << "x" << s.dh << " at " << j << "," << i;
    }
}

TEST(Stretch32, HalvingAveragesExactlyTwoByTwo) {
    CImage32 src(200, 200);
    // Even rows are opaque red; odd rows are blue with alpha 0, so any blue in the result would
    // come from invisible pixels.
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) src.PixelSetNC(x, y, y % 2 == 0 ? kRed : TBpp32{0x000000FFu});
    CImage32 dst(100, 100);
    Stretch32(&dst, &src, 0, 0, 100, 100, kStretchAverage, nullptr);
    // Two opaque red and two transparent pixels: red at alpha 127, no blue from the transparent ones.
    EXPECT_EQ(dst.PixelGet(0, 0), TBpp32{0x7FFF0000u});
    EXPECT_EQ(dst.PixelGet(99, 99), TBpp32{0x7FFF0000u});

    CImage32 grey(2, 2);
    grey.PixelSetNC(0, 0, TBpp32{0xFF0A0A0Au});
    grey.PixelSetNC(1, 0, TBpp32{0xFF141414u});
    grey.PixelSetNC(0, 1, TBpp32{0xFF1E1E1Eu});
    grey.PixelSetNC(1, 1, TBpp32{0xFF282828u});
    CImage32 one(1, 1);
    Stretch32(&one, &grey, 0, 0, 1, 1, kStretchAverage, nullptr);
    EXPECT_EQ(one.PixelGet(0, 0), TBpp32{0xFF191919u});  // (10 + 20 + 30 + 40) / 4
}

TEST(Stretch32, TypesGiveWayToTheNearestSampleWhenEnlargingTwice) {
    const CImage32 src = Random32(100, 100, 3);
    for (int type : {1, 3, 2}) {
        CImage32 dst(200, 200);
        Stretch32(&dst, &src, 0, 0, 200, 200, static_cast<TStretchType>(type), nullptr);
        // The step is 32768, half a source pixel, so destination j reads source j / 2. The strides
        // of 7 and 5 only thin out the check.
        for (int i = 0; i < 200; i += 7)
            for (int j = 0; j < 200; j += 5) ASSERT_EQ(dst.PixelGet(j, i), src.PixelGet(j / 2, i / 2)) << type;
    }
    // Just under twice: the average takes effect and mixes neighbours.
    CImage32 dst(199, 199);
    // With step 32932, pixel 151 spans 75.88 .. 76.38 and so mixes source pixels 75 and 76 in both
    // directions.
    Stretch32(&dst, &src, 0, 0, 199, 199, kStretchAverage, nullptr);
    EXPECT_EQ(dst.PixelGet(151, 151), AreaReference(src, 199, 199, 151, 151));
    EXPECT_NE(dst.PixelGet(151, 151), src.PixelGet(75, 75));
}

TEST(Stretch32, SixSamplesOfTheArea) {
    // 6 x 4 onto 2 x 2: three columns across and two rows down fill each 3 x 2 block exactly.
    CImage32 src(6, 4);
    src.Fill(TBpp32{0});
    for (int x = 0; x < 3; ++x) src.PixelSetNC(x, 0, kRed);
    src.PixelSetNC(3, 2, TBpp32{0xFF000010u});
    src.PixelSetNC(4, 3, TBpp32{0xFF000040u});
    CImage32 dst(2, 2);
    // Six opaque samples would give an alpha sum of 6 x 255 = 1530. Block (0, 0) holds three red
    // pixels, block (1, 0) none and block (1, 1) two.
    Stretch32(&dst, &src, 0, 0, 2, 2, kStretchSix, nullptr);
    EXPECT_EQ(dst.PixelGet(0, 0), TBpp32{0x7FFF0000u});  // alpha 765 * 255 / 1530
    EXPECT_EQ(dst.PixelGet(1, 0), TBpp32{0});
    EXPECT_EQ(dst.PixelGet(1, 1), TBpp32{0x55000028u});  // alpha 510 / 6, blue (16 + 64) / 2
}

TEST(Stretch32, OnlyTheClippedRectangleIsRecomputed) {
    const CImage32 src = Random32(50, 50, 4);
    CImage32 dst(30, 30);
    dst.Fill(kStretchMark);
    EXPECT_TRUE(Stretch32(&dst, &src, -10, -10, 20, 20, kStretchNearest, nullptr));
    // The step is trunc(109226.67) = 109226, and the cut shows: pixel 9 gives 983034 >> 16 = 14,
    // although 9 x 50 / 30 is exactly 15.
    const int64_t step = static_cast<int64_t>(50.0 / 30 * 65536);
    auto near = [&](int d) { return static_cast<int>((d * step) >> 16); };
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) {
            const bool inside = x < 10 && y < 10;
            if (inside)
                ASSERT_EQ(dst.PixelGet(x, y), src.PixelGet(near(x), near(y))) << x << "," << y;
            else
                ASSERT_EQ(dst.PixelGet(x, y), kStretchMark) << x << "," << y;
        }
    // A rectangle past the right edge or with a negative height is no error: the call still
    // returns true.
    EXPECT_TRUE(Stretch32(&dst, &src, 40, 0, 10, 10, kStretchAverage, nullptr));
    EXPECT_TRUE(Stretch32(&dst, &src, 0, 0, 10, -5, kStretchAverage, nullptr));
    EXPECT_EQ(dst.PixelGet(29, 29), kStretchMark);
}

TEST(Stretch32, TiledSourcesAndDestinationsMatchThePlainStretch) {
    const CImage32 plain = Random32(300, 200, 6);
    CImageTile32 tiled;
    ASSERT_TRUE(tiled.Copy(plain));
    // The freed cell covers columns 128 .. 255 and rows 128 .. 199 and now reads as its fill
    // value. The reference source must be exported after this change, because plain still holds
    // the old pixels.
    tiled.TileFree(1, 1);
    tiled.SetFillValue(1, 1, kRed);
    CImage32 source(300, 200);
    tiled.Export(&source);
    for (int type : {0, 1, 3}) {
        // The first size shrinks both ways; the second enlarges across while shrinking down, and
        // crosses a cell border in both directions.
        for (auto [dw, dh] : {std::pair{130, 90}, std::pair{400, 150}}) {
            CImage32 expected(dw, dh), fromTiles(dw, dh);
            Stretch32(&expected, &source, 0, 0, dw, dh, static_cast<TStretchType>(type), nullptr);
            Stretch32(&fromTiles, &tiled, 0, 0, dw, dh, static_cast<TStretchType>(type), nullptr);
            EXPECT_TRUE(fromTiles.IsSame(&expected)) << type << " " << dw;
            CImageTile32 toTiles;
            ASSERT_TRUE(toTiles.Resize(dw, dh));
            Stretch32(&toTiles, &tiled, 0, 0, dw, dh, static_cast<TStretchType>(type), nullptr);
            EXPECT_TRUE(SamePixels(toTiles, expected)) << type << " " << dw;
        }
    }
}

TEST(Stretch32, ATiledDestinationGetsNoTileForItsOwnFillValue) {
    CImageTile32 src, dst;
    ASSERT_TRUE(src.Resize(500, 500));
    src.Fill(kRed);
    ASSERT_TRUE(dst.Resize(300, 300));
    dst.Fill(kRed);
    // Every averaged pixel equals the red that the absent cells already stand for, so no tile is
    // needed.
    Stretch32(&dst, &src, 0, 0, 300, 300, kStretchAverage, nullptr);
    EXPECT_EQ(PresentTiles(dst), 0);
    dst.Clear();
    Stretch32(&dst, &src, 0, 0, 300, 300, kStretchAverage, nullptr);
    // After Clear the cells no longer read as red, so all 3 x 3 cells of the 300 x 300 image need
    // tiles.
    EXPECT_EQ(PresentTiles(dst), 9);
    EXPECT_EQ(dst.PixelGet(299, 299), kRed);
}

TEST(Stretch8, UnknownTypesDrawNothingUnlessEnlargingTwice) {
    CImageTile8 src;
    ASSERT_TRUE(src.Resize(100, 100));
    src.Fill(TBpp8{90});
    src.TileAlloc(0, 0)->PixelSetNC(0, 0, TBpp8{200});
    CImage8 small(80, 80);
    small.Fill(TBpp8{7});
    // Type 2 has no stretch of its own here: the call succeeds and leaves the 7s in place.
    EXPECT_TRUE(Stretch8(&small, &src, 0, 0, 80, 80, static_cast<TStretchType>(2), nullptr));
    EXPECT_TRUE(small.IsFlat(TBpp8{7}));
    CImage8 big(300, 300);
    // Three times larger, so the nearest sample is used despite the type. The step is 21845: 3 x
    // 21845 = 65535 still falls on source 0, and 4 x 21845 = 87380 on source 1.
    EXPECT_TRUE(Stretch8(&big, &src, 0, 0, 300, 300, static_cast<TStretchType>(2), nullptr));
    // Steps of trunc(65536 / 3): destination pixels 0 .. 3 fall on source pixel 0.
    EXPECT_EQ(big.PixelGet(3, 3).c, 200);
    EXPECT_EQ(big.PixelGet(4, 4).c, 90);
}

TEST(Stretch8, AverageAndSixSamplesOnTiles) {
    CImage8 plain(6, 4);
    // Each 3 x 2 block has a simple mean: 450 / 6 = 75 and 765 / 6 = 127.5, cut to 127, on top; 9
    // and 60 / 6 = 10 below.
    const uint8_t v[4][6] = {{0, 60, 120, 255, 255, 255}, {30, 90, 150, 0, 0, 0}, {9, 9, 9, 0, 0, 0}, {9, 9, 9, 0, 0, 60}};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) plain.PixelSetNC(x, y, TBpp8{v[y][x]});
    CImageTile8 src;
    ASSERT_TRUE(src.Copy(plain));
    CImage8 dst(2, 2);
    Stretch8(&dst, &src, 0, 0, 2, 2, kStretchSix, nullptr);
    EXPECT_EQ(dst.PixelGet(0, 0).c, 75);  // 450 * 255 / 1530
    EXPECT_EQ(dst.PixelGet(1, 0).c, 127);
    EXPECT_EQ(dst.PixelGet(1, 1).c, 10);
    CImageTile8 tiledDst;
    ASSERT_TRUE(tiledDst.Resize(2, 2));
    Stretch8(&tiledDst, &src, 0, 0, 2, 2, kStretchAverage, nullptr);
    EXPECT_EQ(tiledDst.PixelGet(0, 0).c, 75);  // the same block, all weights 255
    EXPECT_EQ(tiledDst.PixelGet(0, 1).c, 9);
}

TEST(StretchBits, CoverageAndNearestBits) {
    CImageTile1 src;
    ASSERT_TRUE(src.Resize(4, 4));
    CImage1* t = src.TileAlloc(0, 0);
    t->PixelSetNC(0, 0, TBpp1{1});
    t->PixelSetNC(1, 1, TBpp1{1});  // block (0, 0) half set
    t->PixelSetNC(2, 2, TBpp1{1});
    t->PixelSetNC(3, 2, TBpp1{1});
    t->PixelSetNC(2, 3, TBpp1{1});
    t->PixelSetNC(3, 3, TBpp1{1});  // block (1, 1) full
    CImage8 cover(2, 2);
    // Coverage is the share of set bits scaled to 255: two of four give 127 and four of four give
    // 255.
    Stretch1to8(&cover, &src, 0, 0, 2, 2, kStretchAverage, nullptr);
    EXPECT_EQ(cover.PixelGet(0, 0).c, 127);
    EXPECT_EQ(cover.PixelGet(1, 0).c, 0);
    EXPECT_EQ(cover.PixelGet(1, 1).c, 255);
    // Nearest takes one bit per pixel, here source (0, 0) and (2, 2), so the half-set block
    // becomes 255 instead of 127.
    Stretch1to8(&cover, &src, 0, 0, 2, 2, kStretchNearest, nullptr);
    EXPECT_EQ(cover.PixelGet(0, 0).c, 255);
    EXPECT_EQ(cover.PixelGet(1, 1).c, 255);

    CImageTile1 bits;
    ASSERT_TRUE(bits.Resize(8, 8));
    // Each bit becomes a 2 x 2 block; destination (2, 0) reads the clear bit (1, 0).
    Stretch1(&bits, &src, 0, 0, 8, 8, nullptr);
    EXPECT_EQ(bits.PixelGet(1, 1).c, 1);  // from (0, 0)
    EXPECT_EQ(bits.PixelGet(2, 0).c, 0);
    EXPECT_EQ(bits.PixelGet(3, 3).c, 1);  // from (1, 1)
    EXPECT_EQ(bits.PixelGet(7, 7).c, 1);
    CImageTile1 blank, none;
    ASSERT_TRUE(blank.Resize(300, 300));
    ASSERT_TRUE(none.Resize(600, 10));
    // A source without tiles has only clear bits, and these must not create tiles in the
    // destination.
    Stretch1(&blank, &none, 0, 0, 300, 300, nullptr);
    EXPECT_EQ(PresentTiles(blank), 0);
}

}  // namespace
}  // namespace vuvo
