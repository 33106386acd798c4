/*
 * Drives ruler set-up directly, without the dispatcher, and checks the geometry it leaves in a
 * CDidudAlign. That object is passed to every set-up call and carries the state between them: its
 * editing flag says whether a press belongs to the ruler or to the tool. A step that leaves set-up
 * running returns 0, and the step that completes it returns RefreshSnapControl. A circle curve
 * needs a Ctrl press, moves and a release in that order, while the other kinds are placed by
 * presses alone. The last test defines a parallel ruler from two points with no set-up object.
 */
#include "input/snap/ruler_setup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/tool/didud_tool.h"
#include "engine/update_flags.h"
#include "input/snap/brush_ruler.h"

namespace vuvo {
namespace {

// A ruler kind chosen in the snap window with its set-up started: flag set, points cleared.
struct RulerSetupFixture : ::testing::Test {
    // Empties curve but does not touch curveWork itself; the tests read curveWork only after
    // set-up has ended.
    void Begin(TDidudAlignBrush kind) {
        align.SetBrush(kind);
        align.editing = true;
        align.InitVanish();
        align.curve.clear();
    }
    // For presses the ruler must take: consumed starts false, so the check proves that set-up
    // claimed the press. At zoom 1 image and window pixels are the same size.
    int Press(TAlignPoint p, bool ctrl = false) {
        bool consumed = false;
        const int flags = setup.Press(align, p, ctrl, 1.0, &consumed);
        EXPECT_TRUE(consumed);
        return flags;
    }

    CDidudAlign align;
    CRulerSetup setup;
};

TEST_F(RulerSetupFixture, VanishingPointTakesFourPressesThenStrokesDrawAgain) {
    Begin(kAlignBrushVanish);
    const TAlignPoint pts[4] = {{10, 10}, {20, 30}, {100, 10}, {90, 30}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Press(pts[i]), 0);
        EXPECT_TRUE(CRulerSetup::Running(align));
    }
    EXPECT_EQ(Press(pts[3]), RefreshSnapControl);
    EXPECT_FALSE(CRulerSetup::Running(align));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(align.vanishPoints[i], pts[i]) << i;
    EXPECT_EQ(align.vanishState[0], 4);

    // The next press is the tool's: nothing placed, and the brush ruler constrains it.
    bool consumed = true;
    // Called without the helper, which expects a consumed press. Here consumed starts true, so the
    // check below shows that Press writes it even when it declines.
    EXPECT_EQ(setup.Press(align, {50, 50}, false, 1.0, &consumed), 0);
    EXPECT_FALSE(consumed);
    CDidudTool tool;
    tool.SetBrushNormal();
    EXPECT_TRUE(BrushRulerApplies(tool, align));
}

TEST_F(RulerSetupFixture, CurveEndsOnADoubleClickOnceItHasTwoPoints) {
    Begin(kAlignBrushCurve);
    EXPECT_EQ(Press({10, 10}), 0);
    EXPECT_EQ(setup.DoubleClick(align), 0);  // one point is no curve yet
    EXPECT_TRUE(CRulerSetup::Running(align));
    EXPECT_EQ(Press({60, 40}), 0);
    EXPECT_EQ(Press({120, 10}), 0);
    EXPECT_EQ(setup.DoubleClick(align), RefreshSnapControl);
    EXPECT_FALSE(CRulerSetup::Running(align));
    const CPointList expected{{10, 10}, {60, 40}, {120, 10}};
    EXPECT_EQ(align.curve, expected);
    EXPECT_EQ(align.curveWork, expected);
    EXPECT_FALSE(align.ellipse);
}

TEST_F(RulerSetupFixture, APressOnTheFirstPointClosesTheCurve) {
    Begin(kAlignBrushCurve);
    Press({10, 10});
    Press({60, 40});
    // The offset (3, 2) is about 3.6 pixels long. The closing point is stored as an exact copy of
    // the first, (10, 10), not as the pressed (13, 12).
    EXPECT_EQ(Press({13, 12}), RefreshSnapControl);  // within 6 window px of the first point
    const CPointList expected{{10, 10}, {60, 40}, {10, 10}};
    EXPECT_EQ(align.curveWork, expected);
}

TEST_F(RulerSetupFixture, CtrlDragMakesACircleCurve) {
    Begin(kAlignBrushCurve);
    // An ordinary point placed first; it must not survive in the circle, since it lies about 127
    // from the centre and would fail the radius check.
    Press({10, 10});
    EXPECT_EQ(Press({100, 100}, true), 0);
    setup.Move(align, {120, 100});
    // The release point decides the radius: 40 here, although the last move stood at 20.
    EXPECT_EQ(setup.Release(align, {100, 140}), RefreshSnapControl);
    EXPECT_FALSE(CRulerSetup::Running(align));
    ASSERT_EQ(align.curve.size(), 33u);
    for (TAlignPoint p : align.curve) EXPECT_NEAR(Length(p - TAlignPoint{100, 100}), 40.0, 1e-9);
    EXPECT_EQ(align.curveWork, align.curve);
    EXPECT_TRUE(align.ellipse);

    // A Ctrl click without a drag sizes nothing: the points placed before come back and set-up goes on.
    Begin(kAlignBrushCurve);
    Press({10, 10});
    Press({30, 30}, true);
    setup.Move(align, {50, 30});
    EXPECT_EQ(setup.Release(align, {30, 30}), 0);
    EXPECT_EQ(align.curve, (CPointList{{10, 10}}));
    EXPECT_TRUE(CRulerSetup::Running(align));
}

TEST_F(RulerSetupFixture, CentresAndDirectionsEndWithTheirPress) {
    Begin(kAlignBrushCircle);
    // Centres are whole pixels with the fraction dropped: 30.7 becomes 30, where rounding would
    // give 31.
    EXPECT_EQ(Press({30.7, 40.2}), RefreshSnapControl);
    EXPECT_EQ(align.centerX, 30);
    EXPECT_EQ(align.centerY, 40);

    // Switches the kind to parallel and starts set-up by itself, so no Begin is needed. The next
    // press is measured from (10, 10).
    setup.StartDirection(align, 10, 10);
    EXPECT_EQ(align.Brush(), kAlignBrushParallel);
    EXPECT_EQ(Press({10, 10}), 0);  // no direction from the start itself
    EXPECT_TRUE(CRulerSetup::Running(align));
    // The offset (0, 20) points straight down, which is half of pi because y grows downward.
    EXPECT_EQ(Press({10, 30}), RefreshSnapControl);
    EXPECT_DOUBLE_EQ(align.angle, std::numbers::pi / 2);

    Begin(kAlignBrush3D);
    TAlignPoint picked{-1, -1};
    bool consumed = false;
    // The 3D kind hands the pressed point to a callback, and set-up completes here with the
    // callback returning true. The impossible start value of picked shows that it ran.
    EXPECT_EQ(setup.Press(align, {70, 80}, false, 1.0, &consumed,
                          [&](TAlignPoint p) {
                              picked = p;
                              return true;
                          }),
              RefreshSnapControl);
    EXPECT_EQ(picked, (TAlignPoint{70, 80}));
}

TEST_F(RulerSetupFixture, EscapeLeavesSetUpKeepingWhatWasPlaced) {
    Begin(kAlignBrushVanish);
    Press({1, 2});
    EXPECT_EQ(setup.Escape(align), RefreshSnapControl);
    EXPECT_FALSE(CRulerSetup::Running(align));
    EXPECT_EQ(align.vanishPoints[0], (TAlignPoint{1, 2}));
    // With set-up already over, a second Escape has nothing to end and asks for no refresh.
    EXPECT_EQ(setup.Escape(align), 0);
}

TEST(ParallelRulerDrag, ADragSetsTheAngleAndAClickChangesNothing) {
    CDidudAlign align;
    align.SetBrush(kAlignBrushCircle);
    EXPECT_EQ(DefineParallelRuler(align, {5, 5}, {5, 5}), 0);
    EXPECT_EQ(align.Brush(), kAlignBrushCircle);
    // A leftward drag gives pi, not 0: the angle keeps the sense of the drag from first to second
    // point.
    EXPECT_EQ(DefineParallelRuler(align, {0, 0}, {-10, 0}), RefreshSnapControl);
    EXPECT_EQ(align.Brush(), kAlignBrushParallel);
    EXPECT_DOUBLE_EQ(align.angle, std::numbers::pi);
}

}  // namespace
}  // namespace vuvo
