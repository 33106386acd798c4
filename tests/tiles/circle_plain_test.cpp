// Disc fills on plain images against the coverage rule written out per pixel (1/32-pixel corner tests in
// 64 bits, literal sample loops), for small discs pixel by pixel and for large ones on a few rows.
#include "tiles/disc/circle_fill_plain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "core/image/image_view.h"
#include "tests/core/fake_clock.h"
#include "tiles/disc/circle_dither.h"

namespace vuvo {
namespace {

// The plain fill's rule applied to `image` pixel by pixel, for rows rowLo .. rowHi - 1.
template <class Image, class P>
void ReferenceFill(Image& image, const CCircleInfo<P>& ci, double x, double y, double r, int rowLo, int rowHi) {
    // The casts cut toward zero instead of rounding: x 9.37 becomes 299 and r 6.2 becomes 198, so
    // r2 is 39204. The fill must cut its inputs the same way or edge pixels differ.
    const int64_t x32 = static_cast<int64_t>(32.0 * x), y32 = static_cast<int64_t>(32.0 * y);
    const int64_t r32 = static_cast<int64_t>(32.0 * r), r2 = r32 * r32;
    // Sub-samples use their own grid of 1/n pixel, cut separately from the 1/32 grid: r 2.5 with 5
    // samples per axis gives sr 12, not 12.5.
    const int64_t n = ci.samples, sr = static_cast<int64_t>(n * r);
    const int64_t scx = static_cast<int64_t>(n * x), scy = static_cast<int64_t>(n * y);
    std::unique_ptr<int[]> fade(ci.fade ? CDistanceTable::CreateFadeTable(r, ci.opacity, ci.fadePower) : nullptr);
    // The box also limits what may be painted. For x 9.37 and r 6.2 it starts at column 3 and is
    // 14 wide, so columns 3 to 16 are visited before clipping to the image.
    const int bx = static_cast<int>(x - r), by = static_cast<int>(y - r), side = static_cast<int>(2 * r + 2);
    for (int py = std::max({by, rowLo, 0}); py < std::min({by + side, rowHi, image.height}); ++py) {
        for (int px = std::max(bx, 0); px < std::min(bx + side, image.width); ++px) {
            int inside = 0;
            // Up to radius 3 the corner test is left out, because a tiny disc can lie inside one
            // pixel without reaching a corner. inside then stays 0 and every box pixel is
            // sub-sampled below.
            if (r > 3.0) {
                for (int64_t cx : {32 * int64_t{px} - x32, 32 * int64_t{px} - x32 + 32})
                    for (int64_t cy : {32 * int64_t{py} - y32, 32 * int64_t{py} - y32 + 32})
                        inside += cx * cx + cy * cy < r2;
                if (inside == 0) continue;
            }
            int t = ci.opacity;
            if (ci.fade) {
                const int64_t dx = 32 * int64_t{px} + 16 - x32, dy = 32 * int64_t{py} + 16 - y32;
                const int64_t d2 = dx * dx + dy * dy;
                // The second test guards the division below: with r 0.4, r2 is 12 * 12 = 144 and
                // r2 >> 8 is 0, so such a fading disc paints nothing.
                if (d2 >= r2 || (r2 >> 8) == 0) continue;
                // Both squares lose 8 bits before the division, and that loss is part of the rule.
                // For r 6.2 and d2 10000 the index is 39 * 24 / 153 = 6.
                t = fade[(d2 >> 8) * static_cast<int64_t>(4 * r) / (r2 >> 8)];
                // Without this exit a dither value of 0 would pass the test below and turn a fully
                // faded pixel opaque.
                if (t == 0) continue;
            }
            // Dithering decides on the opacity or fade value before coverage is applied, so a
            // surviving edge pixel is still softened by its coverage afterwards.
            if (ci.dither) {
                if (DitherTableGet(px, py) > t) continue;
                t = 255;
            }
            if (inside != 4) {
                int hits = 0, taken = 0;
                for (int64_t sy = 0; sy < n; sy += ci.sampleStepY)
                    for (int64_t sx = 0; sx < n; sx += ci.sampleStepX) {
                        // Samples sit at the left and top edges of their sub-cells, starting on
                        // the pixel's own corner, so the pattern is not centred in the pixel.
                        const int64_t a = n * px - scx + sx, b = n * py - scy + sy;
                        hits += a * a + b * b < sr * sr;
                        ++taken;
                    }
                // Dividing by taken, not n * n, keeps the scale right when steps skip samples: 4
                // samples stepped by 2 and 3 visit only 2 * 2 points. With 25 points, 13 hits give
                // 132 and 12 give 122, so 13 is the least that passes the 128 limit.
                int cov = hits * 255 / taken;
                if (!ci.antialias) {
                    if (cov < 128) continue;
                    cov = 255;
                }
                t = t * cov / 255;
            }
            if (ci.compose)
                image.PixelSetDA(px, py, ci.color, static_cast<unsigned char>(t));
            else
                image.PixelSetPA(px, py, ci.color, static_cast<unsigned char>(t));
        }
    }
}

// A background with every kind of alpha: transparent, opaque and in between, varied colours.
void Background(CImage32& image) {
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            // Since 3y drops out modulo 3, the opaque pixels are those in columns divisible by 3
            // that the first test has not made transparent.
            const int a = (x + 2 * y) % 4 == 0 ? 0 : ((x * 7 + y * 3) % 3 == 0 ? 255 : (x * 37 + y * 11) % 256);
            // Transparent pixels get colours too, so a fill that wrongly alters the hidden colour
            // of an untouched pixel is caught by the comparison of whole values.
            image.PixelSetNC(x, y, MakeBpp32(a, (x * 19) & 255, (y * 23) & 255, (x * y) & 255));
        }
}

::testing::AssertionResult SameImage(const CImage32& a, const CImage32& b) {
    // The size comes from a alone, so b must be at least as large.
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (a.PixelGet(x, y).c != b.PixelGet(x, y).c)
                return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << "): " << std::hex
                                                     << a.PixelGet(x, y).c << " != " << b.PixelGet(x, y).c;
    return ::testing::AssertionSuccess();
}

// The cases below are filled in by position, so the order of these fields matters; trailing fields
// left out keep the defaults.
struct SmallCase {
    double x, y, r;
    bool fade = false, antialias = true, compose = true, dither = false;
    int samples = 5, stepX = 1, stepY = 1, opacity = 255;
};

TEST(CirclePlain, SmallDiscsFollowTheRulePixelByPixel) {
    FakeClock clock(4242);
    // The noise is updated once, ahead of all cases, so that a dithered fill and its reference are
    // judged against the same table.
    DitherTableUpdate();
    // Radii 3.0 and 3.01 fall on either side of the switch to corner tests, the faded 0.4 disc
    // reaches the zero divisor guard, and the last two discs cross the image border.
    const SmallCase cases[] = {
        {8.0, 8.0, 0.3},          {8.5, 8.5, 1.0},           {7.3, 8.9, 2.5},
        {8.0, 8.0, 3.0},          {8.0, 8.0, 3.01},          {9.37, 7.61, 6.2},
        {9.37, 7.61, 6.2, true},  {9.1, 9.2, 2.0, true},     {8.4, 8.6, 5.5, false, false},
        {8.4, 8.6, 5.5, false, true, false},                 {8.4, 8.6, 5.5, false, true, true, true},
        {8.8, 8.1, 4.4, false, true, true, false, 4, 2, 3},  {8.2, 8.3, 0.4, true},
        {2.5, 14.2, 7.7, true, true, true, false, 5, 1, 1, 90},  {-1.0, 8.0, 4.5},
    };
    for (const SmallCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y << ", r " << c.r << " fade " << c.fade);
        CCircleInfo<TBpp32> ci;
        ci.color = MakeBpp32(200, 10, 120, 250);
        ci.opacity = static_cast<uint8_t>(c.opacity);
        ci.fade = c.fade;
        ci.antialias = c.antialias;
        ci.compose = c.compose;
        ci.dither = c.dither;
        ci.samples = c.samples;
        ci.sampleStepX = c.stepX;
        ci.sampleStepY = c.stepY;
        CImage32 got(18, 18), expected(18, 18);
        Background(got);
        Background(expected);
        // True is expected even for the faded 0.4 disc, where the reference changes no pixel: the
        // result does not say that something was drawn.
        EXPECT_TRUE(FillCircleAA(&got, c.x, c.y, c.r, &ci));
        ReferenceFill(expected, ci, c.x, c.y, c.r, 0, 18);
        EXPECT_TRUE(SameImage(got, expected));

        // compose is not copied from the case, so the 8-bit half runs with its default throughout.
        CCircleInfo<TBpp8> ci8;
        ci8.color = TBpp8{180};
        ci8.opacity = ci.opacity;
        ci8.fade = c.fade;
        ci8.antialias = c.antialias;
        ci8.dither = c.dither;
        ci8.samples = c.samples;
        ci8.sampleStepX = c.stepX;
        ci8.sampleStepY = c.stepY;
        CImage8 got8(18, 18), expected8(18, 18);
        for (int i = 0; i < 18 * 18; ++i) got8.PixelSetNC(i % 18, i / 18, TBpp8{static_cast<uint8_t>(i * 13)});
        expected8.Copy(got8);
        EXPECT_TRUE(FillCircleAA(&got8, c.x, c.y, c.r, &ci8));
        ReferenceFill(expected8, ci8, c.x, c.y, c.r, 0, 18);
        // A mismatch here ends the whole test, whereas the 32-bit checks above let the remaining
        // cases run.
        for (int i = 0; i < 18 * 18; ++i)
            ASSERT_EQ(got8.PixelGet(i % 18, i / 18).c, expected8.PixelGet(i % 18, i / 18).c) << i;
    }
}

TEST(CirclePlain, ViewSurfaceIsAnImage32) {
    CCircleInfo<TBpp32> ci;
    ci.color = MakeBpp32(255, 1, 2, 3);
    CImageViewWin32 view(20, 20);
    view.Fill(TBpp32{0});
    EXPECT_TRUE(FillCircleAA(&view, 10.0, 10.0, 5.0, &ci));
    EXPECT_EQ(view.PixelGet(10, 10).c, ci.color.c);
    EXPECT_EQ(view.PixelGet(0, 0).c, 0u);
}

TEST(CirclePlain, RadiusLimits) {
    CCircleInfo<TBpp32> ci;
    ci.color = MakeBpp32(255, 9, 9, 9);
    CImage32 image(8, 8);
    image.Fill(TBpp32{0});
    EXPECT_FALSE(FillCircleAA(&image, 4.0, 4.0, 2000.001, &ci));
    EXPECT_FALSE(FillCircleAA(&image, 4.0, 4.0, 0.0, &ci));
    EXPECT_FALSE(FillCircleAA(&image, 4.0, 4.0, -1.0, &ci));
    // The box starts at column 37, past the 8 columns of the image, and a disc that misses the
    // image is reported as false, like a bad radius.
    EXPECT_FALSE(FillCircleAA(&image, 40.0, 4.0, 3.0, &ci));
    EXPECT_TRUE(image.IsFlat(TBpp32{0}));
    // 2000 itself is still allowed. The farthest image corner is under 6 pixels from the centre,
    // so every pixel must take the full colour.
    EXPECT_TRUE(FillCircleAA(&image, 4.0, 4.0, 2000.0, &ci));
    EXPECT_TRUE(image.IsFlat(ci.color));
}

// Squared corner distances in 1/32 pixel pass 2^31 from a radius of about 1022 (at the box corners) and the
// fade product from about 1290: thin strips across the top, middle and bottom of big discs must still
// follow the rule exactly.
TEST(CirclePlain, LargeRadiiAreExactOnSampleRows) {
    for (double r : {1022.4, 1100.0, 1290.7, 1500.2, 2000.0}) {
        for (bool fade : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "r " << r << " fade " << fade);
            CCircleInfo<TBpp32> ci;
            ci.color = MakeBpp32(255, 40, 80, 160);
            ci.fade = fade;
            const int width = static_cast<int>(2 * r + 4);
            // With the left edge at 0.37 and the width above, both sides of the disc fit into the
            // strip, so no column of the box is clipped on the right.
            const double x = r + 0.37;
            // Strip of rows 0..5: the top of the box, through the middle, and the bottom.
            for (double y : {r + 0.61, 3.2, -r + 4.4}) {
                CImage32 got(width, 6), expected(width, 6);
                got.Fill(TBpp32{0});
                expected.Fill(TBpp32{0});
                EXPECT_TRUE(FillCircleAA(&got, x, y, r, &ci));
                ReferenceFill(expected, ci, x, y, r, 0, 6);
                EXPECT_TRUE(SameImage(got, expected)) << "y " << y;
            }
        }
    }
}

TEST(CirclePlain, OneBitDiscSetsOrClears) {
    struct Case {
        double x, y, r;
    };
    // The first two radii take the sampling-only path, with 3.0 as its last value; the other two
    // go through the corner tests.
    for (const Case c : {Case{6.0, 6.0, 1.5}, Case{6.3, 5.7, 3.0}, Case{6.3, 5.7, 4.2}, Case{10.1, 9.9, 7.75}}) {
        SCOPED_TRACE(c.r);
        CCircleInfo<TBpp1> ci;
        ci.color = TBpp1{1};
        CImage1 image(21, 20);
        image.Fill(false);
        EXPECT_TRUE(FillCircle1(&image, c.x, c.y, c.r, &ci));
        // Expected: corners per pixel in 1/8 pixel, sub-sampled where 1 to 3 are inside.
        const int64_t cx8 = static_cast<int64_t>(8 * c.x), cy8 = static_cast<int64_t>(8 * c.y);
        const int64_t r8 = static_cast<int64_t>(8 * c.r);
        // Five samples per axis are written in here and not read from ci, whose sampling fields
        // stay at their defaults; a change of those defaults has to be repeated here.
        const int64_t sr = static_cast<int64_t>(5 * c.r), scx = static_cast<int64_t>(5 * c.x),
                      scy = static_cast<int64_t>(5 * c.y);
        for (int py = 0; py < 20; ++py)
            for (int px = 0; px < 21; ++px) {
                int inside = 0;
                for (int64_t dx : {8 * int64_t{px} - cx8, 8 * int64_t{px} - cx8 + 8})
                    for (int64_t dy : {8 * int64_t{py} - cy8, 8 * int64_t{py} - cy8 + 8})
                        inside += dx * dx + dy * dy < r8 * r8;
                int hits = 0;
                for (int sy = 0; sy < 5; ++sy)
                    for (int sx = 0; sx < 5; ++sx) {
                        const int64_t a = 5 * px - scx + sx, b = 5 * py - scy + sy;
                        hits += a * a + b * b < sr * sr;
                    }
                // Pixels outside the box must stay clear whatever their samples say. For x 6.3 and
                // r 4.2 the box covers columns 2 to 11.
                const bool inBox = px >= static_cast<int>(c.x - c.r) && py >= static_cast<int>(c.y - c.r) &&
                                   px < static_cast<int>(c.x - c.r) + static_cast<int>(2 * c.r + 2) &&
                                   py < static_cast<int>(c.y - c.r) + static_cast<int>(2 * c.r + 2);
                bool set;
                if (c.r <= 3.0)
                    set = hits * 255 / 25 >= 128;
                else
                    set = inside == 4 || (inside > 0 && hits * 255 / 25 >= 128);
                ASSERT_EQ(image.PixelGet(px, py).c, inBox && set ? 1 : 0) << px << "," << py;
            }
        // Colour 0 clears what colour 1 set.
        ci.color = TBpp1{0};
        // The same geometry must reach exactly the bits set before, or some would survive the
        // clearing.
        EXPECT_TRUE(FillCircle1(&image, c.x, c.y, c.r, &ci));
        EXPECT_TRUE(image.IsFlat(TBpp1{0}));
    }
}

}  // namespace
}  // namespace vuvo
