/*
 * Checks the smoothing of mask edges and the filling of polygons into an 8-bit mask. The smoothing
 * tests paint hard-edged rectangles, run the filter in place and compare the grey ramps it leaves
 * beside the edges. The polygon tests fill outlines that cross themselves or cross one row very
 * often, where the fill rule and the crossing limit decide the result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "algorithms/mask/mask_aa.h"
#include "tiles/polygon/polygon_tile.h"
#include "tiles/tile/tile_pixel_write.h"

namespace vuvo {
namespace {

// Covers x0 .. x0 + w - 1 and y0 .. y0 + h - 1. The mask must have its size before this is called.
void Rect(CImageTile8& m, int x0, int y0, int w, int h, int v = 255) {
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) tile_write::Store(&m, x, y, TBpp8{static_cast<uint8_t>(v)});
}

TEST(FilterAA, SquareGetsTentRampsOnEverySideAndNoCorners) {
    CImageTile8 m;
    ASSERT_TRUE(m.Resize(20, 20));
    Rect(m, 8, 8, 4, 4);
    const NRECT area(0, 0, 20, 20);
    ASSERT_TRUE(FilterAA(&m, &area));
    // A side of 4 pixels rises towards its middle and falls again. The values are not quite
    // symmetric (84 against 85), so they also pin the rounding and the direction: left to right
    // and top to bottom on all four sides.
    const int want[4] = {84, 170, 171, 85};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(m.PixelGet(8 + i, 7).c, want[i]) << "above " << i;
        EXPECT_EQ(m.PixelGet(8 + i, 12).c, want[i]) << "below " << i;
        EXPECT_EQ(m.PixelGet(7, 8 + i).c, want[i]) << "left " << i;
        EXPECT_EQ(m.PixelGet(12, 8 + i).c, want[i]) << "right " << i;
        EXPECT_EQ(m.PixelGet(8 + i, 8 + i).c, 255);
    }
    // These four pixels touch the square only diagonally, so no ramp may reach them.
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{7, 7}, {12, 7}, {7, 12}, {12, 12}})
        EXPECT_EQ(m.PixelGet(x, y).c, 0) << x << ", " << y;
}

TEST(FilterAA, StepGetsARisingRamp) {
    // Row 5 empty at 9 .. 15 and filled from 16; row 6 filled at 10 .. 15.
    CImageTile8 m;
    ASSERT_TRUE(m.Resize(30, 12));
    Rect(m, 16, 5, 14, 1);
    Rect(m, 10, 6, 20, 6);
    ASSERT_TRUE(FilterAA(&m, nullptr));
    // The run of 6 pixels rises in eighths: 255 * (i + 1) / 8 rounded down, so i = 0 gives 31 and
    // i = 4 gives 159.
    const int want[5] = {31, 63, 95, 127, 159};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(m.PixelGet(10 + i, 5).c, want[i]) << i;
    // The last pixel of the run also sits on a vertical step: the column ramp (85) is blended over the row
    // ramp's 191.
    EXPECT_EQ(m.PixelGet(15, 5).c, (255 * 85 + 191 * 170) / 255);
}

// A full mask has no edge inside the image. Its staying at 255 shows that the image border is not
// smoothed as if the outside were empty.
TEST(FilterAA, FullOrEmptyMaskStaysAsItIs) {
    for (const int v : {0, 255}) {
        CImageTile8 m;
        ASSERT_TRUE(m.Resize(40, 30));
        m.Fill(TBpp8{static_cast<uint8_t>(v)});
        ASSERT_TRUE(FilterAA(&m, nullptr));
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x) ASSERT_EQ(m.PixelGet(x, y).c, v);
    }
}

std::vector<CVector2<double>> Star(double cx, double cy, double r) {
    std::vector<CVector2<double>> pts;
    for (int i = 0; i < 5; ++i) {
        // Each step turns 4/5 of a half circle (144 degrees), passing over one tip. The outline
        // therefore crosses itself and winds twice round the centre: non-zero fills it, even-odd
        // does not. The first tip points up, since y grows downward.
        const double a = -M_PI / 2 + i * 4 * M_PI / 5;
        pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return pts;
}

TEST(MaskPolygonFill, StarCentreFilledByNonZeroAndLeftEmptyByEvenOdd) {
    // Both fill rules must hold with and without sub-rows. The tested pixels lie well away from
    // the edges, so antialiasing cannot change their values.
    for (const bool sub : {false, true}) {
        CImageTile8 nz, eo;
        ASSERT_TRUE(nz.Resize(200, 200));
        ASSERT_TRUE(eo.Resize(200, 200));
        CPolygonInfo info;
        info.antiAliased = sub;
        info.fourSubRows = sub;
        auto pts = Star(100, 100, 80);
        ASSERT_TRUE(FillPolygonNZ_(&nz, pts, TBpp8{255}, 255, &info));
        std::vector<std::vector<CVector2<double>>> polys{Star(100, 100, 80)};
        ASSERT_TRUE(FillPolygon_(&eo, polys, TBpp8{255}, 255, &info));
        EXPECT_EQ(nz.PixelGet(100, 100).c, 255);
        EXPECT_EQ(eo.PixelGet(100, 100).c, 0);
        // A point of the star is filled by both.
        EXPECT_EQ(nz.PixelGet(100, 30).c, 255);
        EXPECT_EQ(eo.PixelGet(100, 30).c, 255);
    }
}

TEST(MaskPolygonFill, TooManyCrossingsOnALineFails) {
    // A comb of 128 teeth: every row through the teeth is crossed 256 times.
    std::vector<CVector2<double>> pts;
    // A tooth is 4 pixels wide with one rising and one falling edge, so it adds two crossings to a
    // row between y = 10 and y = 50.
    for (int i = 0; i < 128; ++i) {
        pts.push_back({i * 4.0, 50.0});
        pts.push_back({i * 4.0 + 1.0, 10.0});
        pts.push_back({i * 4.0 + 2.0, 10.0});
        pts.push_back({i * 4.0 + 3.0, 50.0});
    }
    pts.push_back({512.0, 60.0});
    pts.push_back({0.0, 60.0});
    CImageTile8 m;
    ASSERT_TRUE(m.Resize(600, 80));
    CPolygonInfo info;
    EXPECT_FALSE(FillPolygonNZ_(&m, pts, TBpp8{255}, 255, &info));
    // Two teeth fewer: 252 crossings through the teeth, plus the two closing edges, fit.
    pts.resize(pts.size() - 2 - 8);
    // The shortened list lost its two closing points along with the 8 points of two teeth, so they
    // are added again to bring the outline back along y = 60.
    pts.push_back({512.0, 60.0});
    pts.push_back({0.0, 60.0});
    EXPECT_TRUE(FillPolygonNZ_(&m, pts, TBpp8{255}, 255, &info));
}

}  // namespace
}  // namespace vuvo
