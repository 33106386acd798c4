/*
 * Runs the noise fill over colour and density images and checks its properties instead of stored
 * pictures: the two end colours are reached, the same seed gives the same image, and a mask limits
 * it. The noise settings and the filter area are set up separately and passed together, so one set
 * of settings can serve several images.
 */
#include <gtest/gtest.h>

#include "algorithms/effect/value_noise.h"
#include "filter_fixtures.h"

namespace vuvo {
namespace {

using test::Frame;

TEST(ValueNoise, TileSizeSteps) {
    // The size is the largest of 128, 256 and 512 that does not exceed the extent, with 128 as the
    // floor: 255 still gives 128, and 40000 stops at 512.
    const std::pair<int, int> cases[] = {{1, 128}, {255, 128}, {256, 256}, {511, 256}, {512, 512}, {40000, 512}};
    for (auto [extent, size] : cases) EXPECT_EQ(CValueNoiseInfo::GetTileSize(extent), size) << extent;
}

// The smallest sum gets the background exactly, the largest the foreground; a one-pixel area has a range
// of 0 and gets the background.
TEST(ValueNoise, RampEndsAndOnePixel) {
    for (bool bicubic : {false, true}) {
        CImageTile32 img;
        ASSERT_TRUE(img.Resize(320, 220));
        CValueNoiseInfo vn;
        // The seed has bits set above the low 32.
        vn.seed = 0x500000007ull;
        vn.bicubic = bicubic;
        CFilterInfo info = Frame(10, 10, 300, 200);
        // The foreground comes before the background, so white marks the largest sum and
        // 0xFF000040 the smallest.
        ASSERT_TRUE(ValueNoise32(&info, &img, TBpp32{0xFFFFFFFFu}, TBpp32{0xFF000040u}, &vn));
        int bg = 0, fg = 0;
        for (int y = 10; y < 210; ++y)
            for (int x = 10; x < 310; ++x) {
                bg += img.PixelGet(x, y).c == 0xFF000040u;
                fg += img.PixelGet(x, y).c == 0xFFFFFFFFu;
            }
        EXPECT_GE(bg, 1);
        EXPECT_GE(fg, 1);
        EXPECT_EQ(img.PixelGet(5, 5).c, 0u);  // outside the area
    }
    CImageTile8 one;
    ASSERT_TRUE(one.Resize(4, 4));
    CValueNoiseInfo vn;
    CFilterInfo info = Frame(1, 1, 1, 1);
    ASSERT_TRUE(ValueNoise8(&info, &one, TBpp8{200}, TBpp8{30}, &vn));
    EXPECT_EQ(one.PixelGet(1, 1).c, 30);
}

TEST(ValueNoise, SeededAndWorkerIndependentAndMasked) {
    CValueNoiseInfo vn;
    vn.SetSand();
    vn.seed = 99;
    CImageTile8 a, b, c;
    ASSERT_TRUE(a.Resize(400, 300));
    ASSERT_TRUE(b.Resize(400, 300));
    ASSERT_TRUE(c.Resize(400, 300));
    CFilterInfo info = Frame(0, 0, 400, 300);
    {
        // The braces end this object's life before the second fill, so only the first runs under
        // it.
        test::OneWorker one;
        ASSERT_TRUE(ValueNoise8(&info, &a, TBpp8{255}, TBpp8{0}, &vn));
    }
    ASSERT_TRUE(ValueNoise8(&info, &b, TBpp8{255}, TBpp8{0}, &vn));
    EXPECT_EQ(test::FirstDifference(a, b), "");
    vn.seed = 100;
    ASSERT_TRUE(ValueNoise8(&info, &c, TBpp8{255}, TBpp8{0}, &vn));
    EXPECT_NE(test::FirstDifference(a, c), "");

    CImageTile8 mask;
    test::Paint(mask, 400, 300, [](int x, int) { return TBpp8{uint8_t(x < 200 ? 255 : 0)}; });
    CImageTile8 masked;
    test::Paint(masked, 400, 300, [](int, int) { return TBpp8{7}; });
    // Back to the seed of image a, whose pixels are the expected values under the mask.
    vn.seed = 99;
    CFilterInfo sel = Frame(0, 0, 400, 300, &mask);
    ASSERT_TRUE(ValueNoise8(&sel, &masked, TBpp8{255}, TBpp8{0}, &vn));
    EXPECT_EQ(masked.PixelGet(100, 100).c, a.PixelGet(100, 100).c);
    EXPECT_EQ(masked.PixelGet(300, 100).c, 7);
}

}  // namespace
}  // namespace vuvo
