/*
 * Draws randomly placed lines with three generators and checks their number, reach and
 * repeatability. The settings are plain fields set before Rasterlize; CFilterLine and CFilterUni
 * also take a centre point, CFilterRyusen does not. The lines depend on the random sequence, so
 * srand has to come right before each drawing that is compared with another. Rasterlize takes the
 * area by pointer and may change it, as the mask test shows.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "algorithms/effect/effect_lines.h"
#include "filter_fixtures.h"
#include "platform/random.h"

namespace vuvo {
namespace {

// Counts pixels of any nonzero strength, so it measures how much is covered and not how dark it
// is.
int Count(const CImageTile8& img) {
    int n = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) n += img.PixelGet(x, y).c != 0;
    return n;
}

// Draws one generator kind into a fresh 8-bit image after seeding.
template <class Gen>
void DrawSeeded(Gen gen, CImageTile8& img, uint32_t seed, NRECT area, double scale = 1.0) {
    ASSERT_TRUE(img.Resize(300, 200));
    srand(seed);
    // The branch must be chosen at compile time, because the two Rasterlize forms take different
    // arguments and the unused call would not compile. Generator and area come in by value, so the
    // caller's copies stay as they were.
    if constexpr (std::is_same_v<Gen, CFilterRyusen>)
        gen.Rasterlize(img, &area, scale, TBpp8{255});
    else
        gen.Rasterlize(img, &area, scale, 150.0, 100.0, TBpp8{255});
}

TEST(EffectLines, LineCountFollowsRadiusWidthAndDensity) {
    // The probe lets each progress report reach its callback, so the number of calls can stand for
    // the number of lines.
    test::ProgressProbe probe;
    CImageTile8 img;
    ASSERT_TRUE(img.Resize(100, 100));
    CFilterLine lines;
    lines.callback = &test::ProgressProbe::Callback;
    NRECT area(0, 0, 100, 100);
    srand(1);
    // R is half the diagonal of the area, sqrt(50 * 50 + 50 * 50) = 70.71.
    lines.Rasterlize(img, &area, 1.0, 50.0, 50.0, TBpp8{255});
    // R = 70.71: n = 2 pi R / 10 * 0.5 = 22.2, lines 0 .. 22.
    EXPECT_EQ(probe.Calls(), 23);
    EXPECT_GT(Count(img), 0);

    // An empty area gives no lines and no progress.
    CImageTile8 none;
    ASSERT_TRUE(none.Resize(100, 100));
    NRECT empty(50, 50, 0, 0);
    CFilterLine still;
    still.callback = &test::ProgressProbe::Callback;
    still.Rasterlize(none, &empty, 1.0, 50.0, 50.0, TBpp8{255});
    // The probe's counter is shared by all generators and not reset in between, so 23 again means
    // that this drawing reported nothing.
    EXPECT_EQ(probe.Calls(), 23);
    EXPECT_EQ(Count(none), 0);
}

TEST(EffectLines, ZeroWidthOrBadDensityDrawsNothing) {
    for (double width : {0.0, -3.0}) {
        CImageTile8 img;
        CFilterRyusen speed;
        speed.width = width;
        DrawSeeded(speed, img, 1, NRECT(0, 0, 300, 200));
        EXPECT_EQ(Count(img), 0);
    }
    CImageTile8 img;
    CFilterUni burst;
    // NaN makes every ordered comparison false, so a bare check for density <= 0 would let it
    // through.
    burst.density = std::nan("");
    DrawSeeded(burst, img, 1, NRECT(0, 0, 300, 200));
    EXPECT_EQ(Count(img), 0);
}

// One seed, one set of lines: a second drawing matches, another seed differs, and a clip only leaves out
// lines beyond it.
TEST(EffectLines, SameSeedSameLinesWhateverTheClip) {
    auto check = [](auto gen) {
        CImageTile8 a, b, c, clipped;
        const NRECT area(0, 0, 300, 200);
        DrawSeeded(gen, a, 77, area);
        DrawSeeded(gen, b, 77, area);
        DrawSeeded(gen, c, 78, area);
        EXPECT_EQ(test::FirstDifference(a, b), "");
        EXPECT_NE(test::FirstDifference(a, c), "");
        auto withClip = gen;
        // Lines beyond the clip must still use up their random numbers. If they were skipped
        // earlier, the lines after them would change and the left part would no longer match. The
        // comparison stops at x = 140, ten pixels short of the clip edge.
        withClip.clip = NRECT(0, 0, 150, 200);
        DrawSeeded(withClip, clipped, 77, area);
        for (int y = 0; y < 200; y += 3)
            for (int x = 0; x < 140; x += 3) ASSERT_EQ(clipped.PixelGet(x, y).c, a.PixelGet(x, y).c) << x << "," << y;
    };
    check(CFilterLine());
    CFilterUni burst;
    burst.width = 4.0;
    check(burst);
    CFilterRyusen speed;
    speed.angle = 0.4;
    speed.width = 3.0;
    check(speed);
}

TEST(EffectLines, ScaleDrawsTheSameLinesSmaller) {
    CFilterLine lines;
    lines.simpleLines = true;
    CImageTile8 full, half;
    DrawSeeded(lines, full, 9, NRECT(0, 0, 300, 200));
    // The scale also halves the centre, to (75, 50), and the radius, to 90.1. The far ends are
    // then at x = 165.1 and y = 140.1, and the bounds below leave about two pixels for the line
    // width.
    DrawSeeded(lines, half, 9, NRECT(0, 0, 300, 200), 0.5);
    EXPECT_GT(Count(half), 0);
    EXPECT_LT(Count(half), Count(full));
    // The outer ends lie on the circle of radius 180.3 around (150, 100): halved, nothing passes (167, 142).
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x)
            if (x > 167 || y > 142) {
                ASSERT_EQ(half.PixelGet(x, y).c, 0) << x << "," << y;
            }
}

// The flattened ellipse of concentrated lines reaches 1.5 R across and 0.75 R down for aspect 1, and the
// other way round for aspect -1.
TEST(EffectLines, AspectFlattensTheCircle) {
    for (double aspect : {1.0, -1.0}) {
        CFilterLine lines;
        lines.simpleLines = true;
        // Thin, dense lines make it likely that some end near each extreme of the ellipse, which
        // is where it is measured.
        lines.width = 1.0;
        lines.density = 1.0;
        lines.aspect = aspect;
        CImageTile8 img;
        ASSERT_TRUE(img.Resize(300, 200));
        NRECT area(120, 70, 60, 60);  // R = 42.4 from the centre (150, 100)
        srand(2);
        lines.Rasterlize(img, &area, 1.0, 150.0, 100.0, TBpp8{255});
        // The bounds start inverted, so the first set pixel replaces them all. If nothing is
        // drawn, the extents come out negative and the checks fail.
        int x0 = 300, x1 = -1, y0 = 200, y1 = -1;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 300; ++x)
                if (img.PixelGet(x, y).c != 0) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        // For R = 42.4 the expected half extents are 63.6 and 31.8. Around (150, 100) both fit
        // inside the image, so its edge does not cut the measurement.
        const double across = (x1 - x0) / 2.0, down = (y1 - y0) / 2.0, r = std::sqrt(2.0) * 30.0;
        EXPECT_NEAR(across, aspect > 0 ? 1.5 * r : 0.75 * r, 2.5) << aspect;
        EXPECT_NEAR(down, aspect > 0 ? 0.75 * r : 1.5 * r, 2.5) << aspect;
    }
}

TEST(EffectLines, TargetFormsKeepEarlierTargets) {
    CImageTile32 colour;
    CImageTile8 dens;
    ASSERT_TRUE(colour.Resize(300, 200));
    ASSERT_TRUE(dens.Resize(300, 200));
    CFilterUni burst;
    NRECT area(0, 0, 300, 200);
    srand(3);
    burst.Rasterlize(colour, &area, 1.0, 150.0, 100.0, TBpp32{0xFF000000u});
    CImageTile32 first;
    test::CopyInto(first, colour);
    // Cleared so that a match with the first drawing can only come from the second call. The
    // generator keeps drawing into a target it was given earlier, so that image has to outlive
    // later calls.
    colour.Clear();
    srand(3);
    burst.Rasterlize(dens, &area, 1.0, 150.0, 100.0, TBpp8{255});
    EXPECT_EQ(test::FirstDifference(colour, first), "");  // drawn again into the 32-bit target
    EXPECT_GT(Count(dens), 0);
}

TEST(EffectLines, MaskReplacesTheAreaAndOffsetsMoveTheLines) {
    CImageTile8 mask;
    ASSERT_TRUE(mask.Resize(400, 400));
    mask.TileAllocPosRect(0, 0, 1, 1);
    mask.Tile(0, 0)->PixelSetNC(10, 20, TBpp8{255});
    mask.Tile(0, 0)->PixelSetNC(60, 90, TBpp8{255});
    CFilterRyusen speed;
    speed.mask = &mask;
    CImageTile8 img;
    ASSERT_TRUE(img.Resize(400, 400));
    NRECT area(0, 0, 400, 400);
    srand(1);
    // The area is replaced by the bounding box of the mask's set pixels, (10, 20) and (60, 90).
    // Both ends count, so the width is 60 - 10 + 1 = 51 and the height 90 - 20 + 1 = 71.
    speed.Rasterlize(img, &area, 1.0, TBpp8{255});
    EXPECT_EQ(area.x, 10);
    EXPECT_EQ(area.y, 20);
    EXPECT_EQ(area.w, 51);
    EXPECT_EQ(area.h, 71);

    // The same lines with the targets' origin at (100, 50) land 100 left and 50 up.
    CImageTile8 base, moved;
    CFilterLine lines;
    DrawSeeded(lines, base, 4, NRECT(0, 0, 300, 200));
    lines.offsetX = 100;
    lines.offsetY = 50;
    ASSERT_TRUE(moved.Resize(300, 200));
    NRECT a2(0, 0, 300, 200);
    srand(4);
    lines.Rasterlize(moved, &a2, 1.0, 150.0, 100.0, TBpp8{255});
    // The sampled range maps to 10 .. 99 in both directions of the moved image, so each read stays
    // inside it.
    for (int y = 60; y < 150; y += 2)
        for (int x = 110; x < 200; x += 2) ASSERT_EQ(moved.PixelGet(x - 100, y - 50).c, base.PixelGet(x, y).c);
}

}  // namespace
}  // namespace vuvo
