/*
 * Checks both forms of Texmap on small images whose results can be worked out by hand: a polygon
 * whose corners pair a destination point with a source point, and a source rectangle turned and
 * scaled about a destination point. Each test paints a few source pixels, draws, and reads back
 * single pixels or tile pointers. A destination pixel samples the source under its centre, so the
 * expected values turn on half-pixel offsets.
 */
#include "algorithms/transform/texmap.h"

#include <gtest/gtest.h>

namespace vuvo {
namespace {

// Corners run top left, top right, bottom right, bottom left. u and v count source pixels, not
// fractions, so u1 = 2 is the right edge of a source two pixels wide.
CTexMapVertex Square(double x0, double y0, double x1, double y1, double u0, double v0, double u1, double v1) {
    CTexMapVertex p;
    p.Add(x0, y0, u0, v0);
    p.Add(x1, y0, u1, v0);
    p.Add(x1, y1, u1, v1);
    p.Add(x0, y1, u0, v1);
    return p;
}

// Tiles are 128 x 128, so x = 130 lands in tile 1 at column 2. Coordinates must lie inside the
// image, because nothing here checks them.
void Put(CImageTile32& img, int x, int y, TBpp32 c) { *img.TileAlloc(x / 128, y / 128)->PixelAddress(x % 128, y % 128) = c; }

TEST(Texmap, TwoByTwoSourceBecomesFourBlocksWithNearestSampling) {
    CImageTile32 src;
    src.Resize(2, 2);
    const TBpp32 c[4] = {MakeBpp32(255, 255, 0, 0), MakeBpp32(255, 0, 255, 0), MakeBpp32(255, 0, 0, 255),
                         MakeBpp32(255, 9, 9, 9)};
    Put(src, 0, 0, c[0]);
    Put(src, 1, 0, c[1]);
    Put(src, 0, 1, c[2]);
    Put(src, 1, 1, c[3]);
    CImageTile32 dst;
    dst.Resize(200, 200);
    // One texel covers 100 pixels: the centre of column 99 maps to 99.5 / 100 = 0.995, still texel
    // 0, and column 100 to 1.005, texel 1.
    const CTexMapVertex quad = Square(0, 0, 200, 200, 0, 0, 2, 2);
    CTexmapInfo info;
    ASSERT_TRUE(Texmap(&dst, &src, &quad, &info));
    EXPECT_EQ(dst.PixelGet(0, 0), c[0]);
    EXPECT_EQ(dst.PixelGet(99, 99), c[0]);
    EXPECT_EQ(dst.PixelGet(100, 0), c[1]);
    EXPECT_EQ(dst.PixelGet(199, 99), c[1]);
    EXPECT_EQ(dst.PixelGet(0, 199), c[2]);
    EXPECT_EQ(dst.PixelGet(199, 199), c[3]);

    CImageTile32 soft;
    soft.Resize(200, 200);
    info.sampling = 1;
    ASSERT_TRUE(Texmap(&soft, &src, &quad, &info));
    EXPECT_LT(soft.PixelGet(0, 0).A(), 255);  // the border fades: samples outside the source read as 0
    // Pixel (100, 50) samples near (1.005, 0.505), midway between the red and green texel centres
    // at 0.5 and 1.5.
    const TBpp32 mid = soft.PixelGet(100, 50);
    EXPECT_GT(mid.R(), 0);
    EXPECT_GT(mid.G(), 0);  // the blocks blend
}

TEST(Texmap, DegeneratePolygonsAndClipping) {
    CImageTile32 src;
    src.Resize(50, 10);
    for (int x = 0; x < 50; ++x) Put(src, x, 0, MakeBpp32(255, x, 0, 0));
    CImageTile32 dst;
    dst.Resize(20, 20);
    CTexmapInfo info;
    CTexMapVertex two;
    two.Add(0, 0, 0, 0);
    two.Add(5, 5, 5, 5);
    EXPECT_FALSE(Texmap(&dst, &src, &two, &info));
    const CTexMapVertex flat = Square(0, 5, 10, 5, 0, 0, 10, 0);  // every corner on one row
    EXPECT_TRUE(Texmap(&dst, &src, &flat, &info));
    // A null tile says more than an empty pixel: the flat polygon is accepted, yet no storage was
    // made for it.
    EXPECT_EQ(dst.Tile(0, 0), nullptr);
    // From x = -10 to 30 over a 20-wide destination: column 0 takes source column 10.
    const CTexMapVertex wide = Square(-10, -3, 30, 1, 0, 0, 40, 1);
    EXPECT_TRUE(Texmap(&dst, &src, &wide, &info));
    EXPECT_EQ(dst.PixelGet(0, 0).R(), 10);
    EXPECT_EQ(dst.PixelGet(19, 0).R(), 29);
    EXPECT_EQ(dst.PixelGet(0, 1).A(), 0);
}

TEST(Texmap, RotateAndScaleAtIdentityCopiesPixelForPixel) {
    CImageTile32 src;
    src.Resize(8, 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) Put(src, x, y, MakeBpp32(255, x * 10, y * 10, 7));
    CImageTile32 dst;
    dst.Resize(40, 40);
    CTexmapInfo info;
    // An 8 x 6 area centred on (20, 20) starts at 20 - 4 = 16 across and 20 - 3 = 17 down.
    ASSERT_TRUE(Texmap(&dst, 20, 20, 0.0, 1.0, 1.0, &src, 0, 0, 8, 6, &info));
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) ASSERT_EQ(dst.PixelGet(16 + x, 17 + y), src.PixelGet(x, y)) << x << "," << y;
    EXPECT_EQ(dst.PixelGet(15, 17).A(), 0);
    EXPECT_EQ(dst.PixelGet(24, 17).A(), 0);
}

TEST(Texmap, DensityComposesOverTheDestination) {
    CImageTile8 src;
    src.Resize(2, 1);
    *src.TileAlloc(0, 0)->PixelAddress(0, 0) = TBpp8{255};
    CImageTile8 dst;
    dst.Resize(4, 2);
    dst.Fill(TBpp8{128});
    const CTexMapVertex quad = Square(0, 0, 4, 2, 0, 0, 2, 1);
    CTexmapInfo info;
    // Columns 0 and 1 take the full texel, 2 and 3 the empty one, which must leave the 128 beneath
    // it.
    ASSERT_TRUE(Texmap(&dst, &src, &quad, &info));
    EXPECT_EQ(dst.PixelGet(0, 0).c, 255);
    EXPECT_EQ(dst.PixelGet(3, 1).c, 128);
}

TEST(Texmap, TransparentSourceAllocatesNothing) {
    CImageTile32 src;
    src.Resize(300, 300);
    CImageTile32 dst;
    dst.Resize(300, 300);
    CTexmapInfo info;
    info.sampling = 2;
    ASSERT_TRUE(Texmap(&dst, 150, 150, 0.7, 1.3, 0.8, &src, 0, 0, 300, 300, &info));
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(dst.Tile(c, r), nullptr);
}

TEST(Texmap, OneBitSourcesTakeTheNearestBitWhateverTheSampling) {
    CImageTile1 src;
    src.Resize(2, 2);
    src.TileAlloc(0, 0)->PixelSetNC(1, 1, TBpp1{1});
    for (int mode : {0, 1, 2}) {
        CImageTile1 dst;
        dst.Resize(20, 20);
        const CTexMapVertex quad = Square(0, 0, 20, 20, 0, 0, 2, 2);
        CTexmapInfo info;
        info.sampling = mode;
        ASSERT_TRUE(Texmap(&dst, &src, &quad, &info));
        // Position 15.5 / 10 = 1.55 falls in the one set texel, 5.5 / 10 = 0.55 in a clear one.
        EXPECT_EQ(dst.PixelGet(15, 15).c, 1) << mode;
        EXPECT_EQ(dst.PixelGet(5, 5).c, 0) << mode;
    }
}

// Source positions near the 16.16 limit: pixel centres 32760.25 .. 32767.25 read their texels, the steps past
// 32768 wrap (unsigned, not a signed overflow) and read as empty.
TEST(Texmap, SourcePositionsPastTheFixedPointLimitReadAsEmpty) {
    CImageTile32 src;
    ASSERT_TRUE(src.Resize(33000, 1));
    for (int x = 32760; x < 32768; ++x) Put(src, x, 0, MakeBpp32(255, static_cast<uint8_t>(x - 32700), 0, 0));
    CImageTile32 dst;
    ASSERT_TRUE(dst.Resize(20, 1));
    // u is x + 32759.75, so pixel 7 samples 32767.25 and pixel 8 samples 32768.25, which times
    // 65536 no longer fits a signed 32-bit value.
    const CTexMapVertex row = Square(0, 0, 20, 1, 32759.75, 0, 32779.75, 1);
    CTexmapInfo info;
    ASSERT_TRUE(Texmap(&dst, &src, &row, &info));
    for (int x = 0; x < 20; ++x)
        EXPECT_EQ(dst.PixelGet(x, 0).c, x < 8 ? MakeBpp32(255, static_cast<uint8_t>(x + 60), 0, 0).c : 0u) << x;
}

}  // namespace
}  // namespace vuvo
