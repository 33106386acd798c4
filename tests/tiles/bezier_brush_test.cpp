/*
 * Checks how a path is widened into an outline whose offset from the curve follows pen pressure.
 * The pressure curves are tested first as plain functions, and the outline test then uses
 * PressureM to predict its points. Both exports share one layout, the left side from start to end
 * and then the right side back to the start, so n steps over the whole path give (n + 1) * 2
 * points.
 */
#include "tiles/geometry/bezier_brush.h"

#include <gtest/gtest.h>

#include "tests/tiles/vector2_printer.h"

namespace vuvo {
namespace {

using V = CVector2<double>;

// Progress is (segment + t) / segment count, so segment 1 of 2 at t = 0.5 gives 0.75. PressureM
// goes from start to middle value over the first half and on to the end value over the second:
// segment 3 of 4 at t = 0 is halfway from 0.9 to 0.3, at 0.6.
TEST(BezierBrush, PressureCurvesAreClamped) {
    struct {
        double got, expected;
    } cases[] = {
        {CBezierBrush::Pressure(0, 0.0, 2, 1.0, 0.2), 0.2},  // start value s
        {CBezierBrush::Pressure(1, 0.5, 2, 1.0, 0.0), 0.75},
        {CBezierBrush::Pressure(1, 1.0, 2, 0.4, 0.0), 0.4},  // end value e
        {CBezierBrush::Pressure(1, 0.5, 2, 3.0, 0.0), 1.0},
        {CBezierBrush::PressureM(0, 0.0, 4, 0.1, 0.9, 0.3), 0.1},
        {CBezierBrush::PressureM(1, 0.0, 4, 0.1, 0.9, 0.3), 0.5},
        {CBezierBrush::PressureM(2, 0.0, 4, 0.1, 0.9, 0.3), 0.9},
        {CBezierBrush::PressureM(3, 0.0, 4, 0.1, 0.9, 0.3), 0.6},
        {CBezierBrush::PressureM(3, 1.0, 4, 0.1, 0.9, 0.3), 0.3},
        {CBezierBrush::PressureM(0, 0.0, 4, -2.0, 0.9, 0.3), 0.0},
        {CBezierBrush::Pressure2(0.25, 0.0, 1.0), 0.25},
        {CBezierBrush::Pressure2(0.5, 1.0, 3.0), 1.0},
        {CBezierBrush::BrushWidth(10, 0.0, 0.3), 3.0},
        {CBezierBrush::BrushWidth(10, 1.0, 0.3), 10.0},
        {CBezierBrush::BrushWidth(10, 2.0, 0.3), 17.0},  // not clamped
    };
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_NEAR(cases[i].got, cases[i].expected, 1e-12) << i;
}

TEST(BezierBrush, CapsAndJoinAreKept) {
    CBezierBrush b(4, 5);
    EXPECT_EQ(b.StartCap(), TBrushCap::None);
    EXPECT_EQ(b.Join(), TBrushJoin::None);
    EXPECT_EQ(b.CurrentX(), 4.0);
    // Three different values, so swapped caps or a cap stored as the join would show.
    b.SetCapJoin(static_cast<TBrushCap>(1), static_cast<TBrushCap>(2), static_cast<TBrushJoin>(3));
    EXPECT_EQ(static_cast<int>(b.StartCap()), 1);
    EXPECT_EQ(static_cast<int>(b.EndCap()), 2);
    EXPECT_EQ(static_cast<int>(b.Join()), 3);
}

TEST(BezierBrush, OutlineRunsForwardOnTheLeftAndBackOnTheRight) {
    CBezierBrush b;
    b.AddC(10, 0, 20, 0, 30, 0);  // 30 long: 5 steps
    CPointList out = {{9, 9}};
    ASSERT_EQ(b.ExportBrushPressure(out, 3.0, 0.2, 1.0, 0.6), 12);
    ASSERT_EQ(out.size(), 12u);
    double t = 0.0;
    for (int j = 0; j < 6; ++j, t += 0.2) {
        double w = 3.0 * CBezierBrush::PressureM(0, t, 1, 0.2, 1.0, 0.6);
        // Travel is along +x, so left is -y, and points j and 11 - j sit at the same curve
        // position. The summed t picks up rounding, hence the tolerance.
        EXPECT_POINT_NEAR(out[j], b.X(0)->GetPos(t), -w, 1e-9);
        EXPECT_POINT_NEAR(out[11 - j], b.X(0)->GetPos(t), w, 1e-9);
    }
    EXPECT_POINT_NEAR(out[0], 0, -0.6, 1e-9);
    EXPECT_POINT_NEAR(out[5], 30, -1.8, 1e-9);
    EXPECT_POINT_NEAR(out[6], 30, 1.8, 1e-9);

    CBezierBrush empty;
    EXPECT_EQ(empty.ExportBrushPressure(out, 3.0, 1, 1, 1), 0);
    // This overload clears the list for an empty path; the one taking a pressure per point leaves
    // it untouched.
    EXPECT_TRUE(out.empty());
}

TEST(BezierBrush, SegmentsOutsideTheViewGetOneStep) {
    CBezierBrush b;
    b.AddC(10, 0, 20, 0, 30, 0);
    // SetM moves the current point without adding a segment, so the jump from 30 to 500 takes no
    // steps.
    b.SetM(500, 0);
    b.AddC(600, 0, 700, 0, 800, 0);  // 300 long: 30 steps
    CPointList out;
    EXPECT_EQ(b.ExportBrushPressure(out, 1.0, 1, 1, 1), (5 + 30 + 1) * 2);
    NRECT view(0, 0, 100, 100);
    b.SetViewRect(&view);
    EXPECT_EQ(b.ExportBrushPressure(out, 1.0, 1, 1, 1), (5 + 1 + 1) * 2);
}

TEST(BezierBrush, OutlineWithOnePressurePerPoint) {
    CBezierBrush b;
    b.AddC(10, 0, 20, 0, 28, 0);  // 28 long: SubdivNum(0, 3) = 5
    CPointList out = {{9, 9}};
    // One segment has two points and needs exactly two pressures; one or three are refused.
    EXPECT_EQ(b.ExportBrushPressure(out, 4.0, 0.5, {0.0}), 0);
    EXPECT_EQ(b.ExportBrushPressure(out, 4.0, 0.5, {0.0, 1.0, 1.0}), 0);
    EXPECT_EQ(out, CPointList({{9, 9}}));
    CBezierBrush empty;
    EXPECT_EQ(empty.ExportBrushPressure(out, 4.0, 0.5, {1.0}), 0);
    EXPECT_EQ(out, CPointList({{9, 9}}));

    ASSERT_EQ(b.ExportBrushPressure(out, 4.0, 0.5, {0.0, 1.0}), 12);
    // Width w·k at pressure 0 up to w at pressure 1.
    EXPECT_POINT_NEAR(out[0], 0, -2.0, 1e-9);
    EXPECT_POINT_NEAR(out[5], 28, -4.0, 1e-9);
    EXPECT_POINT_NEAR(out[11], 0, 2.0, 1e-9);
    // Pressures beyond 0 .. 1 are clamped.
    ASSERT_EQ(b.ExportBrushPressure(out, 4.0, 0.5, {-1.0, 5.0}), 12);
    // -1 counts as 0 and gives 4 * 0.5 = 2; 5 counts as 1 and gives the full 4.
    EXPECT_POINT_NEAR(out[0], 0, -2.0, 1e-9);
    EXPECT_POINT_NEAR(out[5], 28, -4.0, 1e-9);
}

}  // namespace
}  // namespace vuvo
