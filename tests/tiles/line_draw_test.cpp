/*
 * Checks the line drawing functions by painting on small images and comparing the resulting pixels
 * with hand-computed ones. Plain images are filled with paper first, so that the set of touched
 * pixels can be read back and compared as a whole. Tiled images are also asked which cells exist
 * afterwards, since drawing a colour that a cell already holds must not allocate it. The
 * anti-aliased tests draw full intensity on a zeroed 8-bit image, where the stored value equals
 * the opacity applied. A last test covers the coverage buffer on its own.
 */
#include "tiles/draw/line_draw.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace vuvo {
namespace {

constexpr TBpp32 kInk{0xFF000000u};
constexpr TBpp32 kPaper{0xFFFFFFFFu};

using Pixels = std::set<std::pair<int, int>>;

// The pixels that differ from the paper.
Pixels Drawn(const CImage32& img) {
    // Needs an image filled with kPaper beforehand. A pixel painted in exactly the paper colour
    // goes unnoticed.
    Pixels out;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (img.PixelGet(x, y) != kPaper) out.insert({x, y});
    return out;
}

// Both ends are included; x0 greater than x1 gives an empty set.
Pixels Row(int x0, int x1, int y) {
    Pixels out;
    for (int x = x0; x <= x1; ++x) out.insert({x, y});
    return out;
}

// inside is the expected return value: false when the line misses the image altogether, in which
// case no pixel may change.
struct LineCase {
    const char* name;
    double x0, y0, x1, y1;
    bool inside;
    Pixels expected;
};

TEST(DrawLine, AliasedLinesOnAPlainImage) {
    // End points are truncated along the major axis, so 7.6 ends on pixel 7, not 8. The minor axis
    // is rounded: the shallow line passes y = 0, 0.5, 1, 1.5, 2 and lands on rows 0, 1, 1, 2, 2.
    // The grazing line has y = -3 + x / 3, which first exceeds -1.5 at x = 5.
    const LineCase cases[] = {
        {"horizontal with fractional ends", 2.4, 5.0, 7.6, 5.0, true, Row(2, 7, 5)},
        {"drawn backwards", 7.6, 5.0, 2.4, 5.0, true, Row(2, 7, 5)},
        {"a single point", 3.2, 4.2, 3.2, 4.2, true, {{3, 4}}},
        {"vertical", 1.0, 1.0, 1.0, 4.0, true, {{1, 1}, {1, 2}, {1, 3}, {1, 4}}},
        {"diagonal", 0.0, 0.0, 3.0, 3.0, true, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {"shallow slope rounds the minor axis", 0.0, 0.0, 4.0, 2.0, true,
         {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
        {"clipped at both ends", -5.0, 2.0, 20.0, 2.0, true, Row(0, 9, 2)},
        {"wholly left of the image", -9.0, 1.0, -2.0, 3.0, false, {}},
        {"wholly below the image", 1.0, 12.0, 5.0, 30.0, false, {}},
        // Grazing the top: rows above are dropped pixel by pixel; trunc(y + 0.5) rounds towards zero, so
        // every y above -1.5 lands on row 0.
        {"grazing the top edge", 0.0, -3.0, 9.0, 0.0, true, Row(5, 9, 0)},
    };
    for (const LineCase& c : cases) {
        CImage32 img(10, 8);
        img.Fill(kPaper);
        EXPECT_EQ(DrawLine(&img, c.x0, c.y0, c.x1, c.y1, kInk, 255), c.inside) << c.name;
        EXPECT_EQ(Drawn(img), c.expected) << c.name;
    }
}

TEST(DrawLine, TiledLinesSkipAbsentCellsThatAlreadyHoldTheColour) {
    CImageTile32 img;
    ASSERT_TRUE(img.Resize(300, 10));
    // The middle cell stays absent but reads as ink, so the line has nothing to change there.
    img.SetFillValue(1, 0, kInk);
    EXPECT_TRUE(DrawLine(&img, 0.0, 5.0, 299.0, 5.0, kInk, 255));
    EXPECT_NE(img.Tile(0, 0), nullptr);
    EXPECT_EQ(img.Tile(1, 0), nullptr);  // already ink everywhere
    EXPECT_NE(img.Tile(2, 0), nullptr);
    // The probes sit on both sides of x = 128 and x = 256, where cells meet, so a gap or a shift
    // at a seam would show.
    for (int x : {0, 127, 128, 255, 256, 299}) EXPECT_EQ(img.PixelGet(x, 5), kInk) << x;
    EXPECT_EQ(img.PixelGet(10, 4), TBpp32{0});

    CImageTile1 bits;
    ASSERT_TRUE(bits.Resize(200, 200));
    // Runs along x + y = 200 across the cell borders, so (100, 100) is on the line and (101, 100)
    // is just beside it.
    EXPECT_TRUE(DrawLine(&bits, 190.0, 10.0, 10.0, 190.0, TBpp1{1}, 255));
    EXPECT_EQ(bits.PixelGet(100, 100), TBpp1{1});
    EXPECT_EQ(bits.PixelGet(101, 100), TBpp1{0});
    // A clear line over clear cells allocates nothing.
    CImageTile1 empty;
    ASSERT_TRUE(empty.Resize(200, 200));
    DrawLine(&empty, 0.0, 0.0, 199.0, 199.0, TBpp1{0}, 255);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c) EXPECT_EQ(empty.Tile(c, r), nullptr);
}

TEST(DrawLineAA, OpacitiesTravelWithTheirEnds) {
    CImageTile8 img;
    ASSERT_TRUE(img.Resize(16, 4));
    // From (10, 0) at 255 to (0, 0) at 0: after the ends are exchanged the ramp starts at 0 on x = 0.
    EXPECT_TRUE(DrawLineAA(&img, 10.0, 0.0, 255, 0.0, 0.0, 0, TBpp8{255}));
    // Opacity at x is 255 * x / 10 with the fraction cut off: x = 1 gives 25.5 and so 25, x = 5
    // gives 127.5 and so 127.
    const int expected[] = {0, 25, 51, 76, 102, 127, 153, 178, 204, 229, 255};
    for (int x = 0; x <= 10; ++x) {
        EXPECT_EQ(img.PixelGet(x, 0).c, expected[x]) << x;
        EXPECT_EQ(img.PixelGet(x, 1).c, 0) << x;
    }
    EXPECT_EQ(img.PixelGet(11, 0).c, 0);
}

TEST(DrawLineAA, SplitsEachStepAcrossTheMinorAxis) {
    CImageTile8 img;
    ASSERT_TRUE(img.Resize(8, 8));
    // dy = 0.5 per step: the fraction alternates 0 and 128.
    EXPECT_TRUE(DrawLineAA(&img, 0.0, 0.0, 255, 4.0, 2.0, 255, TBpp8{255}));
    // In each column the two shares add up to 255: at x = 1 the line lies at y = 0.5, and rows 0
    // and 1 receive 127 and 128.
    const uint8_t expected[3][5] = {
        {255, 127, 0, 0, 0},
        {0, 128, 255, 127, 0},
        {0, 0, 0, 128, 255},
    };
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(img.PixelGet(x, y).c, expected[y][x]) << x << "," << y;
}

TEST(DrawLineAA, VerticalLineDrawsPairsWhoseSecondPixelIsClear) {
    CImage32 img(6, 6);
    img.Fill(TBpp32{0});
    EXPECT_TRUE(DrawLineAA(&img, 2.0, 1.0, 255, 2.0, 4.0, 255, kInk));
    for (int y = 1; y <= 4; ++y) {
        EXPECT_EQ(img.PixelGet(2, y), kInk) << y;
        // Just the alpha is compared, so the test does not depend on the colour bits left in a
        // fully transparent pixel.
        EXPECT_EQ(img.PixelGet(3, y).A(), 0) << y;
    }
    EXPECT_EQ(img.PixelGet(2, 5), TBpp32{0});
    EXPECT_FALSE(DrawLineAA(&img, 7.0, 0.0, 255, 9.0, 5.0, 255, kInk));
}

TEST(DrawLineAA, TiledThirtyTwoBitAndTheTwoPixelLine) {
    CImageTile32 tiled;
    ASSERT_TRUE(tiled.Resize(140, 4));
    tiled.SetFillValue(1, 0, kInk);
    EXPECT_TRUE(DrawLineAA(&tiled, 0.0, 1.0, 255, 139.0, 1.0, 255, kInk));
    EXPECT_EQ(tiled.PixelGet(5, 1), kInk);
    EXPECT_EQ(tiled.Tile(1, 0), nullptr);

    CImage32 img(10, 10);
    img.Fill(kPaper);
    // Both rows get full ink although y is 2.9: the fraction is dropped to choose row 2, and row 3
    // is added below it instead of sharing the opacity.
    EXPECT_TRUE(DrawLineAA2(&img, 1.7, 2.9, 8.2, 2.9, kInk, 255));
    EXPECT_EQ(Drawn(img), []() {
        Pixels p = Row(1, 8, 2);
        for (auto q : Row(1, 8, 3)) p.insert(q);
        return p;
    }());
    EXPECT_EQ(img.PixelGet(4, 2), kInk);
    EXPECT_EQ(img.PixelGet(4, 3), kInk);
}

TEST(DrawLineCircle, DrawsAClosedRingAndTheStartingPixelOnce) {
    // The reference colour comes from the image's own blending, so the test does not depend on how
    // that rounds.
    const TBpp32 once = [] {
        CImage32 one(1, 1);
        one.Fill(kPaper);
        one.PixelSetDA(0, 0, kInk, 128);
        return one.PixelGet(0, 0);
    }();
    for (int r : {2, 5, 12}) {
        CImage32 img(40, 40);
        img.Fill(kPaper);
        // Half opacity: a pixel drawn twice comes out darker than once.
        EXPECT_TRUE(DrawLineCircle(&img, 20, 20, r, kInk, 128));
        const Pixels drawn = Drawn(img);
        for (auto [x, y] : drawn) {
            const double dx = x - 20.0, dy = y - 20.0;
            EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), r, 1.0) << "r " << r << " at " << x << "," << y;
            int neighbours = 0;
            // Counts the drawn pixels among the eight around this one; (i || j) leaves out the
            // pixel itself. A gap in the ring would leave an end pixel with a single neighbour.
            for (int j = -1; j <= 1; ++j)
                for (int i = -1; i <= 1; ++i) neighbours += (i || j) && drawn.count({x + i, y + j});
            EXPECT_GE(neighbours, 2) << "r " << r << " at " << x << "," << y;
        }
        // The walk starts at angle 0 and comes back to that pixel at 2 pi without drawing it again.
        EXPECT_EQ(img.PixelGet(20 + r, 20), once) << r;
    }
    // A zero or negative radius is accepted and reported as success, yet leaves the image
    // untouched.
    CImage32 img(10, 10);
    img.Fill(kPaper);
    EXPECT_TRUE(DrawLineCircle(&img, 5, 5, 0, kInk, 255));
    EXPECT_TRUE(Drawn(img).empty());
    EXPECT_TRUE(DrawLineCircle(&img, 5, 5, -3, kInk, 255));
    EXPECT_TRUE(Drawn(img).empty());
}

TEST(DrawLineBuffer, StartsEmptyAndCountsAgainstItsThreshold) {
    CDrawLineBuffer b;
    EXPECT_EQ(b.threshold, 1);
    EXPECT_EQ(b.firstX, CDrawLineBuffer::kNone);
    EXPECT_EQ(b.secondY, CDrawLineBuffer::kNone);
    EXPECT_FALSE(b.IsCoveredX());
    b.coverageX[19] = 1;
    b.coverageY[0] = 2;
    EXPECT_TRUE(b.IsCoveredX());
    b.threshold = 3;
    EXPECT_FALSE(b.IsCoveredY());
    // Entries are summed before the comparison: 2 + 1 reaches the threshold of 3, which neither
    // entry does alone.
    b.coverageY[5] = 1;
    EXPECT_TRUE(b.IsCoveredY());
    b.ClearCoverageY();
    EXPECT_FALSE(b.IsCoveredY());
    b.firstX = 4;
    // Resets the stored points and the coverage but keeps the threshold, so a caller's setting
    // survives reuse of the buffer.
    b.Initialize();
    EXPECT_EQ(b.firstX, CDrawLineBuffer::kNone);
    EXPECT_FALSE(b.IsCoveredX());
    EXPECT_EQ(b.threshold, 3);
}

}  // namespace
}  // namespace vuvo
