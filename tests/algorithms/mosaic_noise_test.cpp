#include <gtest/gtest.h>

#include "algorithms/effect/mosaic.h"
#include "algorithms/effect/noise.h"
#include "filter_fixtures.h"
#include "platform/random.h"

namespace vuvo {
namespace {

using test::Frame;

TEST(Mosaic, BlockValuesAndAlignment) {
    // 1 x 1: opaque pixels stay, transparent ones (whatever their colour bytes) become 0.
    CImageTile32 src, dst;
    test::Paint(src, 3, 1, [](int x, int) { return TBpp32{x == 1 ? 0x00FFFFFFu : 0xFF123456u}; });
    ASSERT_TRUE(dst.Resize(3, 1));
    CFilterInfo info = Frame(0, 0, 3, 1);
    ASSERT_TRUE(Mosaic(&info, src, dst, 1, 1, 0));
    EXPECT_EQ(dst.PixelGet(0, 0).c, 0xFF123456u);
    EXPECT_EQ(dst.PixelGet(1, 0).c, 0u);

    // Half opaque red, half transparent: red at alpha 127 over the whole block.
    test::Paint(src, 4, 2, [](int x, int) { return x < 2 ? TBpp32{0xFFFF0000u} : TBpp32{0}; });
    ASSERT_TRUE(dst.Resize(4, 2));
    info = Frame(0, 0, 4, 2);
    ASSERT_TRUE(Mosaic(&info, src, dst, 4, 2, 0));
    EXPECT_EQ(dst.PixelGet(3, 1).c, 0x7FFF0000u);

    // Blocks start at multiples of the block size: area.x = 130 puts the first block at 100.
    CImageTile8 s8, d8;
    test::Paint(s8, 300, 1, [](int x, int) { return TBpp8{uint8_t(x >= 100 && x < 200 ? 2 * (x - 100) : 0)}; });
    ASSERT_TRUE(d8.Resize(300, 1));
    info = Frame(130, 0, 50, 1);
    ASSERT_TRUE(Mosaic(&info, s8, d8, 100, 1, 0));
    EXPECT_EQ(d8.PixelGet(100, 0).c, 99);  // mean of 0, 2, .. 198
    EXPECT_EQ(d8.PixelGet(199, 0).c, 99);
    EXPECT_EQ(d8.PixelGet(200, 0).c, 0);

    EXPECT_FALSE(Mosaic(&info, s8, d8, 0, 5, 0));  // a block below 1 is refused
    EXPECT_FALSE(Mosaic(&info, s8, d8, 5, -1, 0));
    EXPECT_FALSE(Mosaic(&info, s8, d8, kMosaicMaxBlock + 1, 5, 0));
}

// A wide image of 1 x 1 blocks is worked in several chunks of block rows; every row still lands.
TEST(Mosaic, ChunksCoverEveryRow) {
    CImageTile8 src, dst;
    test::Paint(src, 4200, 1100, [](int x, int y) { return TBpp8{uint8_t((x * 7 + y * 13) & 0xFF)}; });
    ASSERT_TRUE(dst.Resize(4200, 1100));
    CFilterInfo info = Frame(0, 0, 4200, 1100);
    ASSERT_TRUE(Mosaic(&info, src, dst, 1, 1, 0));
    EXPECT_EQ(test::FirstDifference(src, dst), "");
}

TEST(Mosaic, SelectionPerPixelAndWholeBlock) {
    CImageTile8 src;
    test::Paint(src, 8, 4, [](int x, int) { return TBpp8{uint8_t(x * 10)}; });
    CImageTile8 mask;
    // Block 0 (x 0..3): one pixel of 255 among 16 -> mean 15; block 1 (x 4..7): one pixel of 10 -> mean 0.
    test::Paint(mask, 8, 4, [](int x, int y) { return TBpp8{uint8_t(y == 0 && x == 0 ? 255 : (y == 0 && x == 4 ? 10 : 0))}; });
    for (int option : {0, 1}) {
        CImageTile8 dst;
        ASSERT_TRUE(dst.Resize(8, 4));
        CFilterInfo info = Frame(0, 0, 8, 4, &mask);
        ASSERT_TRUE(Mosaic(&info, src, dst, 4, 4, option));
        if (option == 0) {
            EXPECT_EQ(dst.PixelGet(0, 0).c, 15);  // mean of 0, 10, 20, 30
            EXPECT_EQ(dst.PixelGet(1, 0).c, 10);  // m = 0 keeps the source
            EXPECT_EQ(dst.PixelGet(4, 0).c, (55 * 10 + 40 * 245) / 255);
        } else {
            for (int x = 0; x < 4; ++x) EXPECT_EQ(dst.PixelGet(x, 3).c, 15);
            for (int x = 4; x < 8; ++x) EXPECT_EQ(dst.PixelGet(x, 0).c, x * 10);  // mean below 1: left
        }
    }
}

TEST(Noise, RandomJumpMatchesStepping) {
    CRandom r(77);
    const uint32_t start = r.State();
    for (uint64_t steps : {0ull, 1ull, 2ull, 17ull, 1000ull}) {
        CRandom s(77);
        for (uint64_t i = 0; i < steps; ++i) s.Next();
        EXPECT_EQ(RandomJump(start, steps), s.State()) << steps;
    }
}

// The draws are the program's generator in reading order, whatever the number of workers.
TEST(Noise, DensityFollowsTheSeededSequence) {
    for (int workers : {1, 0}) {
        SetFilterWorkerCount(workers);
        CImageTile8 img;
        test::Paint(img, 300, 260, [](int x, int y) { return TBpp8{uint8_t((x + y) & 0xFF)}; });
        NoiseSeed(0x1234500000042ull);  // the low 32 bits seed
        CFilterInfo info = Frame(-10, 5, 290, 400);
        ASSERT_TRUE(Noise(&info, img, 50.0));
        CRandom ref(0x42);
        for (int y = 5; y < 260; ++y)
            for (int x = 0; x < 280; ++x) {
                const int v = std::clamp((x + y) % 256 + ref.Next() % 50 - 25, 0, 255);
                ASSERT_EQ(img.PixelGet(x, y).c, v) << x << "," << y;
            }
        EXPECT_EQ(img.PixelGet(285, 100).c, (285 + 100) & 0xFF);  // right of the area
    }
    SetFilterWorkerCount(0);
}

// Through a selection the noisy value is mixed by the mask value; unselected pixels keep theirs (and still
// draw their numbers, so the selection does not shift the noise).
TEST(Noise, SelectionMixesByTheMask) {
    CImageTile8 img;
    test::Paint(img, 3, 1, [](int, int) { return TBpp8{100}; });
    CImageTile8 mask;
    test::Paint(mask, 3, 1, [](int x, int) { return TBpp8{uint8_t(x == 0 ? 0 : (x == 1 ? 128 : 255))}; });
    NoiseSeed(11);
    CFilterInfo info = Frame(0, 0, 3, 1, &mask);
    ASSERT_TRUE(Noise(&info, img, 80.0));
    CRandom ref(11);
    const int n0 = 100 + ref.Next() % 80 - 40, n1 = 100 + ref.Next() % 80 - 40, n2 = 100 + ref.Next() % 80 - 40;
    (void)n0;
    EXPECT_EQ(img.PixelGet(0, 0).c, 100);
    EXPECT_EQ(img.PixelGet(1, 0).c, (n1 * 128 + 100 * 127) / 255);
    EXPECT_EQ(img.PixelGet(2, 0).c, n2);
}

TEST(Noise, ColourModesSkipTransparentPixels) {
    for (int mode : {0, 1}) {
        CImageTile32 img;
        test::Paint(img, 150, 3, [](int x, int) { return x % 3 == 0 ? TBpp32{0} : TBpp32{0x80808080u}; });
        NoiseSeed(9);
        CFilterInfo info = Frame(0, 0, 150, 3);
        ASSERT_TRUE(Noise(&info, img, 40.0, mode));
        CRandom ref(9);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 150; ++x) {
                if (x % 3 == 0) {
                    ASSERT_EQ(img.PixelGet(x, y).c, 0u);
                    continue;
                }
                const int dr = ref.Next() % 40 - 20;
                const int dg = mode == 0 ? ref.Next() % 40 - 20 : dr;
                const int db = mode == 0 ? ref.Next() % 40 - 20 : dr;
                ASSERT_EQ(img.PixelGet(x, y).c, MakeBpp32(0x80, 0x80 + dr, 0x80 + dg, 0x80 + db).c) << x;
            }
    }
}

TEST(Noise, AmountOneAndReproducibility) {
    CImageTile32 a, b, before;
    test::Paint(a, 200, 100, [](int x, int y) { return test::Noise32(x, y, 2); });
    test::CopyInto(before, a);
    CFilterInfo info = Frame(0, 0, 200, 100);
    NoiseSeed(5);
    ASSERT_TRUE(Noise(&info, a, 1.0, 0));
    EXPECT_EQ(test::FirstDifference(a, before), "");
    test::CopyInto(b, a);
    ASSERT_TRUE(Noise(&info, a, 30.0, 0));
    ASSERT_TRUE(Noise(&info, b, 30.0, 0));
    EXPECT_EQ(test::FirstDifference(a, b), "");
    NoiseSeed(6);
    ASSERT_TRUE(Noise(&info, b, 30.0, 0));
    EXPECT_NE(test::FirstDifference(a, b), "");
}

TEST(Noise, OneBitFlipsAboutHalfAtMostAndHonoursTheMask) {
    CImageTile1 img;
    ASSERT_TRUE(img.Resize(200, 200));
    NoiseSeed(3);
    CFilterInfo info = Frame(0, 0, 200, 200);
    ASSERT_TRUE(Noise(&info, img, 300.0));
    int set = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) set += img.PixelGet(x, y).c;
    EXPECT_NEAR(set, 20000, 800);

    CImageTile1 masked;
    ASSERT_TRUE(masked.Resize(200, 200));
    CImageTile8 mask;
    test::Paint(mask, 200, 200, [](int x, int) { return TBpp8{uint8_t(x < 100 ? 128 : 127)}; });
    CFilterInfo m = Frame(0, 0, 200, 200, &mask);
    ASSERT_TRUE(Noise(&m, masked, 300.0));
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            ASSERT_EQ(masked.PixelGet(x, y).c, x < 100 ? img.PixelGet(x, y).c : 0) << x << "," << y;
}

}  // namespace
}  // namespace vuvo
