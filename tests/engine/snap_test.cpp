/*
 * Checks how points are snapped to rulers and grids, and how ruler shapes are flipped, built and
 * saved. DidudSnap handles a single coordinate, while DidudSnapImage picks the step from the ruler
 * shape, the grid and the resolution and yields whole pixels. CSnapData takes a ruler from an
 * align object with Get and puts it into another with Set.
 */
#include <gtest/gtest.h>

#include "engine/snap/align.h"

namespace vuvo {
namespace {

TEST(SnapTest, OneCoordinate) {
    const struct {
        double v, step, expected;
    } cases[] = {
        {14.9, 10, 10}, {15.1, 10, 20}, {15.0, 10, 10}, {0.0, 10, 0}, {99.4, 0.0, 99}, {99.6, 0.0, 100},
        {12.0, -10, 10},
        // Left of or above the canvas: the nearest multiple as well.
        {-14.9, 10, -10}, {-15.1, 10, -20}, {-15.0, 10, -20}, {-3.7, 0.0, -4},
    };
    for (const auto& c : cases) EXPECT_EQ(DidudSnap(c.v, c.step), c.expected) << c.v << " by " << c.step;
}

TEST(SnapTest, EachShapeRuler) {
    CDidudAlign align;
    CDidudGrid grid;
    grid.spacingX = 16;
    grid.spacingY = 10;
    grid.spacingCmX = 1.0;
    grid.spacingCmY = 0.5;
    const struct {
        TDidudAlignShape shape;
        bool shown;
        int unit;
        double x, y, ox, oy;
    } cases[] = {
        {kAlignShapeOff, true, 0, 25.4, 7.6, 25, 8},
        {kAlignShapeGrid, false, 0, 25.4, 7.6, 25, 8},  // a hidden grid only rounds
        {kAlignShapeGrid, true, 0, 25.4, 7.6, 32, 10},
        {kAlignShapeGrid, true, 1, 200.0, 100.0, 236, 118},  // 236.22 and 118.11 pixel steps at 600 dpi
        {kAlignShapeCm, false, 0, 130.0, 100.0, 236, 0},
        {kAlignShapeMm, false, 0, 100.0, 12.0, 94, 24},
        {kAlignShapeOff, false, 0, -3.7, -0.5, -4, 0},
    };
    for (const auto& c : cases) {
        align.SetShape(c.shape);
        grid.shown = c.shown;
        grid.unit = c.unit;
        double ox = -1, oy = -1;
        DidudSnapImage(&align, &grid, 600, c.x, c.y, &ox, &oy);
        EXPECT_EQ(ox, c.ox) << c.shape << " unit " << c.unit;
        EXPECT_EQ(oy, c.oy) << c.shape << " unit " << c.unit;
    }
    double ox = -1, oy = -1;
    // Without a grid nothing is written, so the outputs keep their -1.
    DidudSnapImage(&align, nullptr, 600, 1, 1, &ox, &oy);
    EXPECT_EQ(ox, -1);
}

TEST(SnapTest, CurveFlipsWithinItsExtent) {
    CDidudAlign align;
    align.curve = {{0, 0}, {10, 5}, {4, 9}};
    // Each x becomes smallest plus largest minus x: with an extent of 0 to 10, the 4 becomes 6.
    // The later vertical flip does the same within 0 to 9, so 5 becomes 4.
    align.CurveMirror();
    EXPECT_EQ(align.curve, (std::vector<TAlignPoint>{{10, 0}, {0, 5}, {6, 9}}));
    EXPECT_EQ(align.curveWork, align.curve);
    align.CurveUpdown();
    EXPECT_EQ(align.curve, (std::vector<TAlignPoint>{{10, 9}, {0, 4}, {6, 0}}));

    // A single point has no extent to flip within, and the working copy is not even filled.
    align.curve = {{3, 3}};
    align.curveWork.clear();
    align.CurveMirror();
    EXPECT_TRUE(align.curveWork.empty());
}

TEST(SnapTest, EllipseIsAClosedCircle) {
    CDidudAlign align;
    align.SetEllipse(100, 50, 20);
    // 32 steps need 33 points because the last repeats the first. The circle starts at 100, 70,
    // and point 8 is a quarter turn on, at 120. Tolerances absorb the rounding of sine and cosine.
    ASSERT_EQ(align.curve.size(), 33u);
    EXPECT_TRUE(align.ellipse);
    EXPECT_DOUBLE_EQ(align.curve[0].x, 100);
    EXPECT_DOUBLE_EQ(align.curve[0].y, 70);
    EXPECT_NEAR(align.curve[8].x, 120, 1e-9);
    EXPECT_NEAR(align.curve[32].y, align.curve[0].y, 1e-9);
}

TEST(SnapTest, SavedRulersRoundTrip) {
    CDidudAlign align;
    align.SetBrush(kAlignBrushCrisscross);
    CSnapData data;
    data.name = u"keep";
    data.angle = 1.25;
    data.Get(&align);  // not a kind that is saved
    EXPECT_EQ(data.kind, kSnapParallel);
    EXPECT_EQ(data.angle, 1.25);

    align.SetBrush(kAlignBrushVanish);
    align.vanishPoints = {TAlignPoint{1, 2}, TAlignPoint{3, 4}, TAlignPoint{5, 6}, TAlignPoint{7, 8}};
    align.vanishState = {2, 5, 6};
    data.Get(&align);
    EXPECT_EQ(data.kind, kSnapVanish);

    CDidudAlign other;
    other.editing = true;
    data.Set(&other);
    EXPECT_FALSE(other.editing);
    EXPECT_EQ(other.Brush(), kAlignBrushVanish);
    EXPECT_EQ(other.vanishPoints, align.vanishPoints);
    EXPECT_EQ(other.vanishState[0], 2);
    // Of the three state values only the first survives saving; the 5 comes back as 0.
    EXPECT_EQ(other.vanishState[1], 0);

    const struct {
        TDidudAlignBrush brush;
        TSnapKind kind;
    } kinds[] = {{kAlignBrushParallel, kSnapParallel}, {kAlignBrushRadial, kSnapRadial},
                 {kAlignBrushCircle, kSnapCircle}, {kAlignBrushCurve, kSnapCurve}};
    // The fields of several kinds are filled at once, so each pass only has to switch the brush
    // and check what that kind restores.
    align.centerX = 40;
    align.curve = {{1, 1}, {2, 3}};
    align.angle = 0.5;
    for (const auto& k : kinds) {
        align.SetBrush(k.brush);
        CSnapData saved;
        saved.Get(&align);
        EXPECT_EQ(saved.kind, k.kind);
        CDidudAlign restored;
        saved.Set(&restored);
        EXPECT_EQ(restored.Brush(), k.brush);
        if (k.brush == kAlignBrushCurve) {
            EXPECT_EQ(restored.curveWork, align.curve);
        }
        if (k.brush == kAlignBrushRadial || k.brush == kAlignBrushCircle) {
            EXPECT_EQ(restored.centerX, 40);
        }
        if (k.brush == kAlignBrushParallel) {
            EXPECT_EQ(restored.angle, 0.5);
        }
    }
}

}  // namespace
}  // namespace vuvo
