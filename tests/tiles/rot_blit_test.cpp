/*
 * Checks the rotating blits BltRotSlow and BltRot on plain and tiled images. Expected pixels come
 * from cases worked out by hand, from compositing one pixel at a time, from the quarter turns in
 * place, or from the plain blit when the images are tiled. Several destinations are first filled
 * with a marker colour, so a pixel the blit left alone differs from one it wrote. The two numbers
 * after the rectangle are the source point that lands on the middle of the whole destination
 * image, not of the rectangle.
 */
#include "tiles/transform/rot_blit.h"

#include <gtest/gtest.h>

#include <numbers>

#include "platform/random.h"
#include "tests/tiles/image_tile_test_kinds.h"
#include "tiles/transform/rotate.h"

namespace vuvo {
namespace {

using testing_tiles::PresentTiles;
using testing_tiles::SamePixels;

constexpr TBpp32 kRotMark{0xFF123456u};
constexpr double kPi = std::numbers::pi;

// Builds each colour from two draws, the first shifted up by 17 bits, so the high bits vary too.
// With withZeros about a quarter of the pixels become 0, the value BltRotSlow skips. That choice
// takes an extra draw per pixel, so the same seed gives different images with and without it.
CImage32 RandomRotSource(int w, int h, uint32_t seed, bool withZeros) {
    CImage32 img(w, h);
    CRandom rnd(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t c = static_cast<uint32_t>(rnd.Next()) << 17 ^ static_cast<uint32_t>(rnd.Next());
            if (withZeros && (rnd.Next() & 3) == 0) c = 0;
            img.PixelSetNC(x, y, TBpp32{c});
        }
    return img;
}

TEST(BltRotSlow, ScaleZeroDrawsNothingAndIdentityCompositesEveryPixel) {
    const CImage32 src = RandomRotSource(9, 7, 1, true);
    CImage32 dst(9, 7);
    dst.Fill(kRotMark);
    BltRotSlow(&dst, &src, 0.3, 0.0, false, nullptr, 0, 0, 9, 7, 4, 3, nullptr);
    EXPECT_TRUE(dst.IsFlat(kRotMark));
    // Angle 0 and scale 1 with source point (4, 3) on destination (4, 3) map each pixel to itself.
    BltRotSlow(&dst, &src, 0.0, 1.0, false, nullptr, 0, 0, 9, 7, 9 / 2, 7 / 2, nullptr);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x) {
            CImage32 one(1, 1);
            one.Fill(kRotMark);
            // A zero sample must leave the marker, so the expected pixel is composited only for
            // nonzero samples.
            if (src.PixelGet(x, y).c != 0) one.PixelSetDA(0, 0, src.PixelGet(x, y), 255);
            ASSERT_EQ(dst.PixelGet(x, y), one.PixelGet(0, 0)) << x << "," << y;
        }
}

TEST(BltRotSlow, SmoothSamplesSitHalfAPixelOff) {
    // One white pixel at (1, 1) among black ones: each destination pixel mixes the 2 x 2 block below and to
    // the right of it with weights 63, 63, 64, 65.
    CImage32 src(4, 4);
    src.Fill(TBpp32{0xFF000000u});
    src.PixelSetNC(1, 1, TBpp32{0xFFFFFFFFu});
    CImage32 dst(4, 4);
    dst.Fill(TBpp32{0});
    BltRotSlow(&dst, &src, 0.0, 1.0, true, nullptr, 0, 0, 4, 4, 2, 2, nullptr);
    EXPECT_EQ(dst.PixelGet(1, 1), TBpp32{0xFF3F3F3Fu});  // white is the top-left pixel
    EXPECT_EQ(dst.PixelGet(0, 1), TBpp32{0xFF3F3F3Fu});  // top-right
    EXPECT_EQ(dst.PixelGet(1, 0), TBpp32{0xFF404040u});  // bottom-left
    EXPECT_EQ(dst.PixelGet(0, 0), TBpp32{0xFF414141u});  // bottom-right
    // Reads source (2 .. 3, 2 .. 3), which is all black; the white pixel reaches only columns and
    // rows 0 and 1.
    EXPECT_EQ(dst.PixelGet(2, 2), TBpp32{0xFF000000u});
}

TEST(BltRot, QuarterTurnsMatchTheTurnsInPlace) {
    const CImage32 src = RandomRotSource(5, 3, 2, false);
    struct Case {
        double angle;
        bool (*turn)(CImage32*, CImage32*, TProgressCallback);
    };
    // A positive quarter turn must equal RotLeft and a negative one RotRight. The 5 x 3 source
    // becomes 3 x 5, and (2, 1) is its middle pixel.
    for (const Case& c : {Case{kPi / 2, RotLeft}, Case{-kPi / 2, RotRight}}) {
        CImage32 expected(src), work;
        ASSERT_TRUE(c.turn(&expected, &work, nullptr));
        CImage32 dst(3, 5);
        BltRot(&dst, &src, c.angle, 1.0, false, nullptr, 0, 0, 3, 5, 2, 1);
        EXPECT_TRUE(dst.IsSame(&expected)) << c.angle;
    }
}

TEST(BltRot, SmoothClearsWhatMapsOutsideWhileNearestLeavesIt) {
    CImage32 src(4, 4);
    src.Fill(TBpp32{0xFF00FF00u});
    for (bool smooth : {false, true}) {
        CImage32 dst(12, 12);
        dst.Fill(kRotMark);
        // Source centre (2, 2) on destination (6, 6): destination X reads source X - 4 (+ 0.5).
        BltRot(&dst, &src, 0.0, 1.0, smooth, nullptr, 0, 0, 12, 12, 2, 2);
        // Column 0 reads source column -4 and column 11 reads 7, both outside 0 .. 3. Column 5
        // reads 1, and its smooth neighbours are inside as well.
        EXPECT_EQ(dst.PixelGet(0, 0), smooth ? TBpp32{0} : kRotMark) << smooth;
        EXPECT_EQ(dst.PixelGet(11, 5), smooth ? TBpp32{0} : kRotMark) << smooth;
        EXPECT_EQ(dst.PixelGet(5, 5), TBpp32{0xFF00FF00u}) << smooth;
    }
    // Half a pixel over the edge the fetch still blends with the transparent outside.
    CImage32 dst(12, 12);
    // Column 7 samples at 3.5, so half the weight falls on column 3 and half on the missing column
    // 4: alpha 255 becomes 127.
    BltRot(&dst, &src, 0.0, 1.0, true, nullptr, 0, 0, 12, 12, 2, 2);
    EXPECT_EQ(dst.PixelGet(7, 5).A(), 127);
}

TEST(BltRot, EightBitFactorsAndNegativeRectangles) {
    CImage8 src(8, 1);
    for (int x = 0; x < 8; ++x) src.PixelSetNC(x, 0, TBpp8{static_cast<uint8_t>(10 * x + 1)});
    CImage8 dst(8, 1);
    dst.Fill(TBpp8{0});
    // A column factor of 2 reads every other source pixel: X maps to 4 + 2 (X - 4).
    const CVector2<double> twice{2.0, 1.0};
    // Start 8 with width -4 covers columns 4 .. 7. Column 5 reads source 6, giving 61, and column
    // 6 reads 8, past the end. Column 3 would read source 2, value 21, so its 0 shows that the
    // rectangle limits the drawing.
    BltRot(&dst, &src, 0.0, 1.0, false, &twice, 8, 0, -4, 1, 4, 0);
    const int expected[8] = {0, 0, 0, 0, 41, 61, 0, 0};  // only columns 4 .. 7 drawn; 6 and 7 fall outside
    for (int x = 0; x < 8; ++x) EXPECT_EQ(dst.PixelGet(x, 0).c, expected[x]) << x;
}

template <class Tiled>
class BltRotSlowTiled : public ::testing::Test {};
using BlitKinds = ::testing::Types<CImageTile32, CImageTile8>;
TYPED_TEST_SUITE(BltRotSlowTiled, BlitKinds, testing_tiles::KindNames);

TYPED_TEST(BltRotSlowTiled, AbsentCellsHoldingTheSampleStayAbsent) {
    using Kind = testing_tiles::TileKind<TypeParam>;
    // The destination maps wholly inside a uniform source, so every sample equals the fill value.
    TypeParam src, dst;
    ASSERT_TRUE(src.Resize(1000, 1000));
    src.Fill(Kind::OtherFill());
    ASSERT_TRUE(dst.Resize(300, 300));
    dst.Fill(Kind::OtherFill());
    for (bool smooth : {false, true}) {
        // The farthest destination corner is about 212 pixels from the centre, so no sample leaves
        // the 1000 x 1000 source at this angle.
        BltRotSlow(&dst, &src, 0.4, 1.0, smooth, nullptr, 0, 0, 300, 300, 500, 500, nullptr);
        EXPECT_EQ(PresentTiles(dst), 0) << smooth;
    }
    dst.Clear();
    // The rectangle is clipped to 0 .. 79 both ways, which lies inside cell (0, 0).
    BltRotSlow(&dst, &src, 0.0, 2.0, false, nullptr, -20, -20, 100, 100, 500, 500, nullptr);
    EXPECT_EQ(PresentTiles(dst), 1);  // only the drawn rectangle's cell
    EXPECT_EQ(dst.PixelGet(79, 79), Kind::FillPixel(Kind::OtherFill()));
    EXPECT_EQ(dst.PixelGet(80, 80), typename Kind::Pixel{});
}

TEST(BltRotSlowTiled, ThirtyTwoBitMatchesThePlainForm) {
    const CImage32 plainSrc = RandomRotSource(140, 90, 3, true);
    CImageTile32 src;
    ASSERT_TRUE(src.Copy(plainSrc));
    for (bool smooth : {false, true}) {
        CImage32 expected(150, 150);
        // BltRotSlow composites, so both destinations must start from the same zero pixels.
        expected.Fill(TBpp32{0});
        BltRotSlow(&expected, &plainSrc, 0.7, 1.3, smooth, nullptr, 0, 0, 150, 150, 70, 45, nullptr);
        CImageTile32 dst;
        ASSERT_TRUE(dst.Resize(150, 150));
        BltRotSlow(&dst, &src, 0.7, 1.3, smooth, nullptr, 0, 0, 150, 150, 70, 45, nullptr);
        EXPECT_TRUE(SamePixels(dst, expected)) << smooth;
    }
}

TEST(BltRotSlowTiled, BitsAreAlwaysNearest) {
    CImageTile1 src, dst;
    ASSERT_TRUE(src.Resize(4, 4));
    src.TileAlloc(0, 0)->PixelSetNC(1, 1, TBpp1{1});
    ASSERT_TRUE(dst.Resize(4, 4));
    // Smooth is requested, yet the single bit must stay at (1, 1) and not spread over the half
    // pixel offset.
    BltRotSlow(&dst, &src, 0.0, 1.0, true, nullptr, 0, 0, 4, 4, 2, 2, nullptr);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(dst.PixelGet(x, y).c, (x == 1 && y == 1) ? 1 : 0) << x << "," << y;
}

}  // namespace
}  // namespace vuvo
