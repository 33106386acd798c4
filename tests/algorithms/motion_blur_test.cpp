#include <gtest/gtest.h>

#include <cmath>

#include "algorithms/blur/motion_blur.h"
#include "filter_fixtures.h"

namespace vuvo {
namespace {

using test::Frame;

// A 256 x 128 image whose two tiles exist (transparent) with an opaque vertical line at x = 60.
void LineImage(CImageTile32& img, bool secondTile = true) {
    ASSERT_TRUE(img.Resize(256, 128));
    img.TileAllocPosRect(0, 0, secondTile ? 256 : 128, 128);
    for (int y = 0; y < 128; ++y) img.Tile(0, 0)->PixelSetNC(60, y, TBpp32{0xFF204080u});
}

TEST(MotionBlur, HalfPixelOffsetsRoundTowardMinusInfinity) {
    CImageTile32 img;
    LineImage(img);
    CFilterInfo info = Frame(0, 0, 256, 128);
    ASSERT_TRUE(MotionBlur(&info, img, 2.0, 0.0));
    // Offsets -2, -2, -1, -1, 0, 0, 1, 1, 2: k of them land on the line.
    const struct {
        int x, k;
    } cases[] = {{57, 0}, {58, 1}, {59, 2}, {60, 2}, {61, 2}, {62, 2}, {63, 0}};
    for (const auto& c : cases) {
        const TBpp32 p = img.PixelGet(c.x, 50);
        EXPECT_EQ(p.A(), 255 * c.k / 9) << c.x;
        if (c.k > 0) {
            EXPECT_EQ(p.c & 0xFFFFFFu, 0x204080u) << c.x;
        }
    }
}

TEST(MotionBlur, SamplesInAbsentEmptyCellsDoNotCount) {
    CImageTile32 img;
    ASSERT_TRUE(img.Resize(256, 128));
    img.TileAllocPosRect(128, 0, 128, 128);  // only the right tile exists
    for (int y = 0; y < 128; ++y) img.Tile(1, 0)->PixelSetNC(0, y, TBpp32{0xFF204080u});  // line at x = 128
    CImageTile32 allocated;
    ASSERT_TRUE(allocated.Resize(256, 128));
    allocated.TileAllocPosRect(0, 0, 256, 128);
    for (int y = 0; y < 128; ++y) allocated.Tile(1, 0)->PixelSetNC(0, y, TBpp32{0xFF204080u});
    CFilterInfo info = Frame(0, 0, 256, 128);
    ASSERT_TRUE(MotionBlur(&info, img, 2.0, 0.0));
    ASSERT_TRUE(MotionBlur(&info, allocated, 2.0, 0.0));
    // At x = 128 the four samples at 126 and 127 fall in the absent cell: 2 of 5 counted samples hit the line.
    EXPECT_EQ(img.PixelGet(128, 10).A(), 255 * 2 / 5);
    EXPECT_EQ(allocated.PixelGet(128, 10).A(), 255 * 2 / 9);
}

TEST(MotionBlur, LengthZeroAndEmptyLayerChangeNothing) {
    test::ProgressProbe probe;
    CImageTile32 img, before;
    test::Paint(img, 200, 140, [](int x, int y) { return test::Noise32(x, y, 4); });
    test::CopyInto(before, img);
    CFilterInfo info = Frame(0, 0, 200, 140);
    ASSERT_TRUE(MotionBlur(&info, img, 0.0, 1.0));
    EXPECT_EQ(test::FirstDifference(img, before), "");

    CImageTile32 empty;
    ASSERT_TRUE(empty.Resize(500, 500));
    info = Frame(0, 0, 500, 500);
    info.callback = &test::ProgressProbe::Callback;
    ASSERT_TRUE(MotionBlur(&info, empty, 30.0, 0.3));
    ASSERT_TRUE(RadialBlur(&info, empty, 30.0, 250, 250, 0));
    EXPECT_TRUE(empty.AllocatedRect().IsNull());
    EXPECT_EQ(probe.Calls(), 0);
}

// Content farther than three tiles still reaches a long blur: the tile four cells away is processed.
TEST(MotionBlur, LongLengthsSeeDistantContent) {
    EXPECT_EQ(MotionBlurTileRadius(60), 1);
    EXPECT_EQ(MotionBlurTileRadius(100), 2);
    EXPECT_EQ(MotionBlurTileRadius(300), 3);
    EXPECT_EQ(MotionBlurTileRadius(600), 5);
    CImageTile32 img;
    ASSERT_TRUE(img.Resize(1024, 128));
    img.TileAllocPosRect(0, 0, 128, 128);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 20; ++x) img.Tile(0, 0)->PixelSetNC(x, y, TBpp32{0xFFFF0000u});
    CFilterInfo info = Frame(0, 0, 1024, 128);
    ASSERT_TRUE(MotionBlur(&info, img, 600.0, 0.0));
    EXPECT_EQ(img.PixelGet(560, 64).A(), 39);
    EXPECT_EQ(img.PixelGet(560, 64).c & 0xFFFFFFu, 0xFF0000u);
}

// Lengths far beyond the image cost no more than the image allows: the samples that can never land in it
// are dropped, so a length of a million pixels gives what any length past the image's size gives.
TEST(MotionBlur, HugeLengthsEqualTheImageSizedOne) {
    for (double angle : {0.0, 0.785398, 2.0}) {
        CImageTile32 a, b;
        test::Paint(a, 64, 64, [](int x, int y) { return test::Noise32(x, y, 21); });
        test::CopyInto(b, a);
        CFilterInfo info = Frame(0, 0, 64, 64);
        ASSERT_TRUE(MotionBlur(&info, a, 300.0, angle));
        ASSERT_TRUE(MotionBlur(&info, b, 1e6, angle));
        EXPECT_EQ(test::FirstDifference(a, b), "") << angle;
    }
    CImageTile8 dens;
    test::Paint(dens, 64, 64, [](int x, int) { return TBpp8{uint8_t(x * 4)}; });
    CFilterInfo info = Frame(0, 0, 64, 64);
    ASSERT_TRUE(RadialBlur(&info, dens, 1e9, 32, 32, 0));
}

TEST(RadialBlur, CentreStaysCornersBlurFlagClears) {
    CImageTile32 img;
    test::Paint(img, 200, 200, [](int x, int y) { return ((x / 4 + y / 4) & 1) ? TBpp32{0xFFFFFFFFu} : TBpp32{0xFF000000u}; });
    CImageTile32 before;
    test::CopyInto(before, img);
    CFilterInfo info = Frame(0, 0, 200, 200);
    ASSERT_TRUE(RadialBlur(&info, img, 20.0, 50, 60, 0));
    EXPECT_EQ(img.PixelGet(50, 60).c, before.PixelGet(50, 60).c);
    const TBpp32 corner = img.PixelGet(197, 197);
    EXPECT_EQ(corner.R(), 20);

    CImageTile8 mask;
    test::Paint(mask, 200, 200, [](int x, int) { return TBpp8{uint8_t(x < 100 ? 255 : 0)}; });
    CFilterInfo masked = Frame(0, 0, 200, 200, &mask);
    ASSERT_TRUE(RadialBlur(&masked, img, 20.0, 50, 60, 1));
    EXPECT_EQ(img.PixelGet(10, 10).c, 0u);
    EXPECT_NE(img.PixelGet(150, 10).c, 0u);
}

TEST(RadialBlur, CentreOutsideCapsColourButNotDensity) {
    // A centre far outside: 32 bits stop at 2 * strength samples a side, 8 bits keep growing.
    CImageTile32 colour;
    test::Paint(colour, 64, 64, [](int x, int) { return (x & 1) ? TBpp32{0xFFFFFFFFu} : TBpp32{0xFF000000u}; });
    CImageTile8 dens;
    test::Paint(dens, 64, 64, [](int x, int) { return TBpp8{uint8_t((x & 1) ? 255 : 0)}; });
    CFilterInfo info = Frame(0, 0, 64, 64);
    ASSERT_TRUE(RadialBlur(&info, colour, 1.0, -10000, 32, 0));
    ASSERT_TRUE(RadialBlur(&info, dens, 1.0, -10000, 32, 0));
    // 32-bit: e = 2, samples at 29, 29, 30, 30, 31: three of five on white columns.
    EXPECT_EQ(colour.PixelGet(30, 32).R(), 255 * 3 / 5);
    // 8-bit: e is huge, the samples cover the whole row: half of them white.
    EXPECT_EQ(dens.PixelGet(30, 32).c, 127);
}

// A preview destination smaller than the source only takes what fits.
TEST(MotionBlur, SmallerDestinationTakesWhatFits) {
    CImageTile32 src, dst, whole;
    test::Paint(src, 300, 200, [](int x, int y) { return test::Noise32(x, y, 30); });
    ASSERT_TRUE(dst.Resize(100, 90));
    ASSERT_TRUE(whole.Resize(300, 200));
    CFilterInfo info = Frame(0, 0, 300, 200);
    ASSERT_TRUE(MotionBlur(&info, src, dst, 5.0, 0.3));
    ASSERT_TRUE(MotionBlur(&info, src, whole, 5.0, 0.3));
    for (int y = 0; y < 90; y += 7)
        for (int x = 0; x < 100; x += 7) ASSERT_EQ(dst.PixelGet(x, y).c, whole.PixelGet(x, y).c);
}

TEST(MotionBlur, MaskMixesAndWorkersAgree) {
    CImageTile32 a, b, orig, blurred;
    test::Paint(a, 400, 300, [](int x, int y) { return test::Noise32(x / 2, y, 12); });
    test::CopyInto(b, a);
    test::CopyInto(orig, a);
    test::CopyInto(blurred, a);
    CImageTile8 mask;
    ASSERT_TRUE(mask.Resize(400, 300));
    mask.Fill(TBpp8{128});
    CFilterInfo info = Frame(0, 0, 400, 300, &mask);
    {
        test::OneWorker one;
        ASSERT_TRUE(MotionBlur(&info, a, 12.0, 2.2));
    }
    ASSERT_TRUE(MotionBlur(&info, b, 12.0, 2.2));
    EXPECT_EQ(test::FirstDifference(a, b), "");
    CFilterInfo plain = Frame(0, 0, 400, 300);
    ASSERT_TRUE(MotionBlur(&plain, blurred, 12.0, 2.2));
    for (int y = 0; y < 300; y += 17)
        for (int x = 0; x < 400; x += 13) {
            const TBpp32 v = blurred.PixelGet(x, y), s = orig.PixelGet(x, y), got = a.PixelGet(x, y);
            ASSERT_EQ(got.A(), (v.A() * 128 + s.A() * 127) / 255);
            ASSERT_EQ(got.G(), (v.G() * 128 + s.G() * 127) / 255);
        }
}

}  // namespace
}  // namespace vuvo
