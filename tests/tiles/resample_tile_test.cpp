#include "tiles/tile/resample_tile.h"

#include <gtest/gtest.h>

#include "platform/random.h"

namespace vuvo {
namespace {

constexpr int kHalf = 0x8000;

int Fix(int pixel, int fractionByte = 0) { return pixel * 65536 + fractionByte * 256; }

// A 200 x 150 image spanning four cells; cell (1, 0) has no tile and reads as its fill value.
template <class Tiled, class Plain, class Make>
void MakePair(Tiled& tiled, Plain& plain, typename Tiled::FillType fill, Make value) {
    ASSERT_TRUE(plain.Resize(200, 150));
    CRandom rnd(5);
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 200; ++x) plain.PixelSetNC(x, y, value(rnd));
    for (int y = 0; y < 128; ++y)
        for (int x = 128; x < 200; ++x) plain.PixelSetNC(x, y, fill);
    ASSERT_TRUE(tiled.Copy(plain));
    tiled.TileFree(1, 0);
    tiled.SetFillValue(1, 0, fill);
}

TEST(TiledResampling, ReadsLikeThePlainImageIncludingAbsentCells) {
    CImage32 plain32;
    CImageTile32 tiled32;
    MakePair(tiled32, plain32, TBpp32{0x80402010u}, [](CRandom& r) { return TBpp32{r.Next() * 0x9E3779B1u}; });
    CImage8 plain8;
    CImageTile8 tiled8;
    MakePair(tiled8, plain8, TBpp8{77}, [](CRandom& r) { return TBpp8{static_cast<uint8_t>(r.Next())}; });
    CRandom rnd(8);
    for (int k = 0; k < 500; ++k) {
        const int x = static_cast<int>(rnd.Next() % (204 * 256)) * 256 - Fix(2);
        const int y = static_cast<int>(rnd.Next() % (154 * 256)) * 256 - Fix(2);
        TBpp32 a{1}, b{2};
        ASSERT_EQ(PixelGetAA(&tiled32, x, y, &a), PixelGetAA(&plain32, x, y, &b));
        ASSERT_EQ(a, b) << x << "," << y;
        TBpp8 c{1}, d{2};
        ASSERT_EQ(PixelGetAA(&tiled8, x, y, &c), PixelGetAA(&plain8, x, y, &d));
        ASSERT_EQ(c, d) << x << "," << y;
        PixelGetBC(&tiled8, x, y, &c, true);
        PixelGetBC(&plain8, x, y, &d, true);
        ASSERT_EQ(c, d) << x << "," << y;
    }
}

TEST(TiledResampling, LoopedFetchWrapsAnyPosition) {
    CImageTile8 img;
    ASSERT_TRUE(img.Resize(3, 2));
    img.TileAlloc(0, 0);
    const uint8_t values[2][3] = {{10, 20, 200}, {40, 50, 60}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) img.Tile(0, 0)->PixelSetNC(x, y, TBpp8{values[y][x]});
    TBpp8 v{0};
    // Just left of pixel 0 (fraction byte 0xFF): column 2 weighs 0 and column 0 all 255.
    PixelGetAALoop(&img, -1, 0, &v);
    EXPECT_EQ(v.c, 10);
    PixelGetAALoop(&img, -0x10000, 0, &v);
    EXPECT_EQ(v.c, 200);
    // Half a pixel left of column 0, far away: the mean of columns 2 and 0.
    PixelGetAALoop(&img, Fix(-3000) - kHalf, Fix(10), &v);
    EXPECT_EQ(v.c, (127 * 200 + 128 * 10) / 255);
    TBpp8 plain{0};
    EXPECT_FALSE(PixelGetAA(&img, Fix(-3000), 0, &plain));
}

TEST(TiledResampling, OneBitCoverageCountsSetSamplesAndFillBits) {
    CImageTile1 img;
    ASSERT_TRUE(img.Resize(130, 4));
    img.SetFillValue(1, 0, TBpp8{1});  // columns 128 and 129 read as set
    img.TileAlloc(0, 0)->PixelSetNC(0, 0, TBpp1{1});
    TBpp8 v{9};
    EXPECT_TRUE(PixelGetAA1(&img, 0, 0, &v));
    EXPECT_EQ(v.c, 255);
    EXPECT_TRUE(PixelGetAA1(&img, kHalf, kHalf, &v));
    EXPECT_EQ(v.c, 63);  // only (0, 0) is set
    EXPECT_TRUE(PixelGetAA1(&img, Fix(127, 0x80), 0, &v));
    EXPECT_EQ(v.c, 128);  // column 128, from the fill value
    EXPECT_TRUE(PixelGetAA1(&img, Fix(129, 0x80), 0, &v));
    EXPECT_EQ(v.c, 127);  // column 130 lies outside and counts as clear
    // Any negative position is refused, unlike the 8-bit fetch.
    v.c = 9;
    EXPECT_FALSE(PixelGetAA1(&img, -1, 0, &v));
    EXPECT_EQ(v.c, 9);
    EXPECT_FALSE(PixelGetAA1(&img, Fix(130), 0, &v));
    CImageTile8 eight;
    ASSERT_TRUE(eight.Resize(130, 4));
    TBpp8 e{0};
    EXPECT_TRUE(PixelGetAA(&eight, -1, 0, &e));
    // The looped form reads column 129 (set) left of column 0.
    PixelGetAALoop1(&img, Fix(-1, 0x80), Fix(1), &v);
    EXPECT_EQ(v.c, 127);
}

// Catmull-Rom weights go negative beside a hard edge: the bicubic sample must clamp to 0 .. 255 there,
// never wrap (a dark pixel next to an edge would otherwise read almost white).
TEST(TiledResampling, BicubicClampsOvershootBesideAnEdge) {
    CImageTile8 grey;
    CImageTile32 colour;
    ASSERT_TRUE(grey.Resize(8, 1) && colour.Resize(8, 1));
    for (int x = 0; x < 8; ++x) {
        grey.TileAlloc(0, 0)->PixelSetNC(x, 0, TBpp8{static_cast<uint8_t>(x < 4 ? 0 : 255)});
        colour.TileAlloc(0, 0)->PixelSetNC(x, 0, x < 4 ? TBpp32{0xFF000000u} : TBpp32{0xFFFFFFFFu});
    }
    struct Case {
        int x;
        uint8_t want;
    } cases[] = {{Fix(2, 0x80), 0}, {Fix(2, 0x40), 0}, {Fix(4, 0x80), 255}, {Fix(4, 0xC0), 255}};
    for (const Case& c : cases) {
        TBpp8 v{77};
        PixelGetBC(&grey, c.x, 0, &v, true);
        EXPECT_EQ(v.c, c.want) << c.x;
        TBpp32 p{0};
        PixelGetBC(&colour, c.x, 0, &p, true);
        EXPECT_EQ(p.R(), c.want) << c.x;
        EXPECT_EQ(p.A(), 255) << c.x;
    }
}

}  // namespace
}  // namespace vuvo
