#include "input/snap/curve_edit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/update_flags.h"

namespace vuvo {
namespace {

// A curve ruler framed by (0, 0)-(100, 50) at zoom 1, client = image; its controls as the overlay stores them.
struct CurveEditFixture : ::testing::Test {
    CurveEditFixture() {
        align.SetBrush(kAlignBrushCurve);
        align.curve = {{0, 0}, {100, 50}, {50, 0}};
        align.curveWork = align.curve;
        controls.bar = NRECT(0, -30, 120, 20);
        for (int i = 0; i < 4; ++i) controls.icons[i] = NRECT(i * 20, -30, 20, 20);
        controls.scaleRight = NRECT(105, 20, 10, 10);
        controls.scaleBottom = NRECT(45, 55, 10, 10);
        controls.scaleCorner = NRECT(105, 55, 10, 10);
        controls.screenPoints = align.curve;
    }
    bool Press(TAlignPoint p, bool ctrl = false) {
        return edit.Press(align, controls, p, p, ctrl, options, &flags);
    }
    void Drag(TAlignPoint from, TAlignPoint to, bool ctrl = false) {
        ASSERT_TRUE(Press(from, ctrl));
        edit.Move(align, to, ctrl);
    }

    CDidudAlign align;
    TCurveRulerControls controls;
    TCurveRulerOptions options;
    CCurveRulerEdit edit;
    int flags = -1;
};

TEST_F(CurveEditFixture, DragsMoveTurnAndScaleTheCurve) {
    Drag({110, -20}, {120, -10});  // the bar, right of the icons
    EXPECT_TRUE(edit.Moving());
    EXPECT_EQ(align.curve, (CPointList{{10, 10}, {110, 60}, {60, 10}}));
    EXPECT_EQ(align.curveWork, align.curve);
    EXPECT_EQ(edit.Release(), RefreshSnapControl);
    EXPECT_FALSE(edit.Dragging());

    // The rotate icon turns about the frame's centre (50, 25): a quarter turn, then 50 degrees with Ctrl,
    // which snaps to 45.
    const auto turn = [&](double degrees, bool ctrl) {
        align.curve = align.curveWork = {{0, 0}, {100, 50}};
        EXPECT_TRUE(edit.Press(align, controls, {30, -20}, {150, 25}, ctrl, options, &flags));
        const double a = degrees * std::numbers::pi / 180;
        edit.Move(align, {50 + 100 * std::cos(a), 25 + 100 * std::sin(a)}, ctrl);
        EXPECT_TRUE(edit.Rotating());
        edit.Release();
        return align.curve;
    };
    CPointList quarter = turn(90, false);
    EXPECT_NEAR(quarter[0].x, 75.0, 1e-9);
    EXPECT_NEAR(quarter[0].y, -25.0, 1e-9);
    EXPECT_NEAR(quarter[1].x, 25.0, 1e-9);
    EXPECT_NEAR(quarter[1].y, 75.0, 1e-9);
    const CPointList snapped = turn(50, true), exact = turn(45, false);
    for (size_t i = 0; i < exact.size(); ++i) {
        EXPECT_NEAR(snapped[i].x, exact[i].x, 1e-9);
        EXPECT_NEAR(snapped[i].y, exact[i].y, 1e-9);
    }
    // About the ruler's rotation centre when one is set.
    options.hasCenter = true;
    options.center = {0, 0};
    quarter = turn(90, false);
    EXPECT_NEAR(quarter[0].x, 0.0, 1e-9);
    EXPECT_NEAR(quarter[0].y, 0.0, 1e-9);
    options.hasCenter = false;

    // The right handle doubles the width and keeps the left edge.
    align.curve = align.curveWork = {{0, 0}, {100, 50}};
    Drag({110, 25}, {210, 25});
    EXPECT_TRUE(edit.Scaling());
    EXPECT_EQ(align.curve, (CPointList{{0, 0}, {200, 50}}));
    edit.Release();
}

TEST_F(CurveEditFixture, CtrlDragMovesOnePointAndCancelRestores) {
    const CPointList before = align.curve;
    Drag({98, 49}, {90, 70}, true);
    EXPECT_EQ(align.curve, (CPointList{{0, 0}, {92, 71}, {50, 0}}));
    edit.Cancel(align);
    EXPECT_EQ(align.curve, before);
    EXPECT_EQ(align.curveWork, before);
    // Without Ctrl the same press misses everything.
    EXPECT_FALSE(Press({98, 49}));
}

TEST_F(CurveEditFixture, IconsActAtOnce) {
    ASSERT_TRUE(Press({50, -20}));  // flip vertically
    EXPECT_EQ(flags, RefreshSnapControl);
    EXPECT_EQ(align.curve, (CPointList{{0, 50}, {100, 0}, {50, 50}}));
    EXPECT_FALSE(edit.Dragging());
    ASSERT_TRUE(Press({5, -20}));  // close
    EXPECT_EQ(align.Brush(), kAlignBrushOff);
    EXPECT_EQ(align.curve.size(), 3u);
}

}  // namespace
}  // namespace vuvo
