#include "input/snap/brush_ruler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/tool/didud_tool.h"

namespace vuvo {
namespace {

// Runs a stroke through the ruler: begins at the first point, maps the rest.
std::vector<TAlignPoint> Stroke(const CDidudAlign& align, const std::vector<TAlignPoint>& points, double zoom = 1.0,
                                const TCurveRulerOptions& curve = {}, const TPerspectiveGuides* guides = nullptr) {
    CBrushRuler ruler;
    EXPECT_TRUE(ruler.Begin(align, points.front(), zoom, curve, guides));
    std::vector<TAlignPoint> out{points.front()};
    for (size_t i = 1; i < points.size(); ++i) {
        TAlignPoint q;
        EXPECT_TRUE(ruler.Map(points[i], &q));
        out.push_back(q);
    }
    return out;
}

TEST(BrushRuler, ParallelRulerKeepsTheStrokeOnItsLineExactly) {
    CDidudAlign align;
    align.SetBrush(kAlignBrushParallel);
    align.angle = 0.0;
    const auto out = Stroke(align, {{50, 50}, {60, 57}, {80, 43}, {120, 50}});
    const double xs[] = {50, 60, 80, 120};
    for (size_t i = 0; i < out.size(); ++i) {
        EXPECT_EQ(out[i].y, 50.0) << i;
        EXPECT_EQ(out[i].x, xs[i]) << i;
    }
}

TEST(BrushRuler, CircleAndRadialRulersHoldTheirGeometry) {
    CDidudAlign align;
    align.centerX = 100;
    align.centerY = 100;
    const std::vector<TAlignPoint> wander{{160, 130}, {90, 40}, {20, 110}, {101, 99.5}, {100, 100}, {230, 260}};

    align.SetBrush(kAlignBrushCircle);
    std::vector<TAlignPoint> circle{{150, 100}};
    circle.insert(circle.end(), wander.begin(), wander.end());
    for (TAlignPoint p : Stroke(align, circle)) EXPECT_NEAR(Length(p - TAlignPoint{100, 100}), 50.0, 1e-9);

    align.SetBrush(kAlignBrushRadial);
    std::vector<TAlignPoint> ray{{150, 150}};
    ray.insert(ray.end(), wander.begin(), wander.end());
    for (TAlignPoint p : Stroke(align, ray)) EXPECT_NEAR(p.x, p.y, 1e-9) << p.x << "," << p.y;
}

TEST(BrushRuler, StrokesThatCannotBeConstrainedPassThrough) {
    CDidudAlign align;
    align.centerX = 100;
    align.centerY = 100;
    align.SetBrush(kAlignBrushRadial);
    CBrushRuler ruler;
    EXPECT_FALSE(ruler.Begin(align, {100, 100}, 1.0));  // a ray has no direction from its own centre
    TAlignPoint q;
    ASSERT_TRUE(ruler.Map({130, 70}, &q));
    EXPECT_EQ(q, (TAlignPoint{130, 70}));

    align.SetBrush(kAlignBrushCurve);
    align.curveWork = {{10, 10}};
    EXPECT_FALSE(ruler.Begin(align, {0, 0}, 1.0));
    align.SetBrush(kAlignBrush3D);
    EXPECT_FALSE(ruler.Begin(align, {0, 0}, 1.0));
    const TPerspectiveGuides none;
    EXPECT_FALSE(ruler.Begin(align, {0, 0}, 1.0, {}, &none));
}

TEST(BrushRuler, CrisscrossLocksItsAxisAfterFourWindowPixels) {
    CDidudAlign align;
    align.SetBrush(kAlignBrushCrisscross);
    // Below the lock distance the stroke stays on its start; then the larger axis wins and holds.
    auto out = Stroke(align, {{50, 50}, {52, 51}, {60, 53}, {61, 90}});
    EXPECT_EQ(out[1], (TAlignPoint{50, 50}));
    EXPECT_EQ(out[2], (TAlignPoint{60, 50}));
    EXPECT_EQ(out[3], (TAlignPoint{61, 50}));
    // At zoom 4 a 1.5 image-pixel move is 6 window pixels: locked, vertically.
    out = Stroke(align, {{50, 50}, {50.5, 51.5}, {70, 60}}, 4.0);
    EXPECT_EQ(out[1], (TAlignPoint{50, 51.5}));
    EXPECT_EQ(out[2], (TAlignPoint{50, 60}));
}

TEST(BrushRuler, VanishingPointRulerAimsAtTheCrossingOfItsTwoLines) {
    CDidudAlign align;
    align.SetBrush(kAlignBrushVanish);
    align.vanishPoints = {TAlignPoint{0, 0}, TAlignPoint{10, 10}, TAlignPoint{0, 100}, TAlignPoint{10, 90}};
    // The lines meet at (50, 50); from (0, 50) the stroke runs horizontally.
    for (TAlignPoint p : Stroke(align, {{0, 50}, {20, 61}, {70, 35}})) EXPECT_NEAR(p.y, 50.0, 1e-9);
    // From (50, 0) vertically.
    for (TAlignPoint p : Stroke(align, {{50, 0}, {58, 20}, {41, 70}})) EXPECT_NEAR(p.x, 50.0, 1e-9);

    // Parallel lines: the stroke runs along them.
    align.vanishPoints = {TAlignPoint{0, 0}, TAlignPoint{10, 10}, TAlignPoint{0, 20}, TAlignPoint{10, 30}};
    for (TAlignPoint p : Stroke(align, {{0, 50}, {20, 61}, {-30, 5}})) EXPECT_NEAR(p.y - p.x, 50.0, 1e-9);
}

TEST(BrushRuler, CurveRulerFollowsTheCurveMovedOntoTheStroke) {
    CDidudAlign align;
    align.SetBrush(kAlignBrushCurve);
    align.curveWork = {{0, 0}, {100, 0}, {200, 0}};
    // Started 20 px below the curve, the stroke runs along the curve moved down by 20.
    for (TAlignPoint p : Stroke(align, {{50, 20}, {80, 35}, {150, -4}, {190, 20}})) EXPECT_NEAR(p.y, 20.0, 1e-9);
}

TEST(BrushRuler, CurveRulerDoesNotJumpToAnotherPassOfTheCurve) {
    CDidudAlign align;
    align.SetBrush(kAlignBrushCurve);
    // A hairpin: out along y = 0, back along y = 10.
    align.curveWork = {{0, 0}, {100, 0}, {100, 10}, {0, 10}};
    const auto out = Stroke(align, {{20, 0}, {25, 3}, {30, 7}, {35, 8}});
    // Nearer to the upper branch, but the stroke keeps to the lower one.
    EXPECT_LT(out[3].y, 3.0);
    EXPECT_GT(out[3].x, 30.0);
}

TEST(BrushRuler, CurveRulerWithACentreScalesTheCurveAndStopsAtItsLength) {
    CDidudAlign align;
    align.SetBrush(kAlignBrushCurve);
    align.SetEllipse(100, 100, 50);
    TCurveRulerOptions options;
    options.hasCenter = true;
    options.center = {100, 100};
    // Started at radius 80 the stroke follows the circle scaled to 80.
    for (TAlignPoint p : Stroke(align, {{100, 180}, {190, 100}, {100, 10}, {5, 100}}, 1.0, options))
        EXPECT_NEAR(Length(p - TAlignPoint{100, 100}), 80.0, 0.5);

    // With the fixed length the stroke is refused after one turn of the unscaled curve's length, which on the
    // circle scaled to 80 is 5/8 of a turn.
    options.fixedLength = true;
    CBrushRuler ruler;
    ASSERT_TRUE(ruler.Begin(align, {100, 180}, 1.0, options));
    int accepted = 0;
    bool refusedOnce = false;
    for (int deg = 5; deg <= 360; deg += 5) {
        const double a = deg * std::numbers::pi / 180;
        TAlignPoint q;
        const bool ok = ruler.Map({100 + 80 * std::sin(a), 100 + 80 * std::cos(a)}, &q);
        if (!ok) refusedOnce = true;
        EXPECT_FALSE(refusedOnce && ok) << "accepted again at " << deg;
        if (ok) ++accepted;
    }
    EXPECT_TRUE(refusedOnce);
    EXPECT_NEAR(accepted * 5.0, 360.0 * 50 / 80, 6.0);
}

TEST(BrushRuler, PerspectiveRulerTakesTheGuideNearestThePointersDirection) {
    CDidudAlign align;
    align.SetBrush(kAlignBrush3D);
    TPerspectiveGuides guides;
    guides.vanishingPoints = {{300, 100}};
    guides.parallelAngles = {std::numbers::pi / 2};
    // Mostly sideways: toward the vanishing point, so y stays 100. Before the lock the start is kept.
    auto out = Stroke(align, {{100, 100}, {101, 101}, {120, 104}, {60, 130}}, 1.0, {}, &guides);
    EXPECT_EQ(out[1], (TAlignPoint{100, 100}));
    EXPECT_NEAR(out[2].y, 100.0, 1e-9);
    EXPECT_NEAR(out[3].y, 100.0, 1e-9);
    EXPECT_NEAR(out[3].x, 60.0, 1e-9);
    // Mostly downward: the vertical guide.
    out = Stroke(align, {{100, 100}, {103, 120}, {90, 50}}, 1.0, {}, &guides);
    EXPECT_NEAR(out[1].x, 100.0, 1e-9);
    EXPECT_NEAR(out[2].x, 100.0, 1e-9);
    EXPECT_NEAR(out[2].y, 50.0, 1e-9);
}

TEST(BrushRuler, AppliesOnlyToBrushToolsOutsideSetUp) {
    CDidudAlign align;
    align.SetBrush(kAlignBrushParallel);
    CDidudTool tool;
    tool.SetBrushEraser();
    EXPECT_TRUE(BrushRulerApplies(tool, align));
    tool.SetSelectPen();
    EXPECT_TRUE(BrushRulerApplies(tool, align));
    tool.SetSelectRect();
    EXPECT_FALSE(BrushRulerApplies(tool, align));
    tool.SetBrushNormal();
    align.editing = true;
    EXPECT_FALSE(BrushRulerApplies(tool, align));
    align.editing = false;
    align.SetBrush(kAlignBrushOff);
    EXPECT_FALSE(BrushRulerApplies(tool, align));
}

}  // namespace
}  // namespace vuvo
