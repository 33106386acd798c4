// Placing a brush ruler on the canvas through the dispatcher: while the set-up flag is set, presses place the
// ruler's points instead of drawing, and the first press after it draws along the new ruler.
#include <cmath>

#include "engine/update_flags.h"
#include "input_fixture.h"
#include "view/overlay/view_aux.h"

namespace vuvo::input_test {
namespace {

// Set-up driven from the outside: the gestures go through event, and the tests then read the ruler
// in align, the drawn pixels and the undo count.
class RulerSetupRouteTest : public InputTest {
public:
    void Begin(TDidudAlignBrush kind) {
        align.SetBrush(kind);
        align.editing = true;
        align.InitVanish();
        align.curve.clear();
    }
    // ORs the flags of press and release, so a refresh reported by either one reaches the caller.
    int Click(double x, double y) {
        return event.OnMouseDown(nullptr, ButtonLeft, x, y, 1.0) | event.OnMouseUp(nullptr, ButtonLeft, x, y, 1.0);
    }
};

TEST_F(RulerSetupRouteTest, VanishingPointsTakeFourPressesThenTheBrushDrawsAgain) {
    Begin(kAlignBrushVanish);
    const TAlignPoint pts[4] = {{10, 10}, {20, 30}, {190, 10}, {180, 30}};
    int flags = 0;
    for (const TAlignPoint& p : pts) flags |= Click(p.x, p.y);
    EXPECT_EQ(flags & RefreshSnapControl, RefreshSnapControl);
    EXPECT_FALSE(align.editing);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(align.vanishPoints[i], pts[i]) << i;
    EXPECT_EQ(undo.Count(), 0);
    EXPECT_EQ(Pixel(10, 10), 0u);  // the placing presses drew nothing

    // Nothing is reset by hand here: the fourth press cleared editing, and that alone gives this
    // press back to the brush.
    Run(LineStroke());
    EXPECT_EQ(undo.Count(), 1);
    EXPECT_EQ(LastLabel(), "Brush");
}

TEST_F(RulerSetupRouteTest, CurveEndsOnADoubleClickAndEscapeKeepsWhatWasPlaced) {
    Begin(kAlignBrushCurve);
    Click(20, 20);
    Click(100, 60);
    Click(180, 20);
    EXPECT_TRUE(align.editing);
    EXPECT_EQ(event.OnMouseDouble(nullptr) & RefreshSnapControl, RefreshSnapControl);
    EXPECT_FALSE(align.editing);
    // The double click carries no position and adds no point, so the three clicks are the whole
    // curve.
    EXPECT_EQ(align.curve.size(), 3u);
    EXPECT_EQ(undo.Count(), 0);

    Begin(kAlignBrushCurve);
    Click(30, 30);
    Click(60, 90);
    // Hovering moves the view's guide end with the pointer.
    EXPECT_EQ(event.OnMouseMove(nullptr, ButtonLeft, 75, 45, 1.0), RefreshChildView);
    EXPECT_EQ(view.aux->snapEdit.pointer, (TAlignPoint{75, 45}));
    Run({{TStep::KeyDown, 0, 0, 1.0, kVkEscape}});
    EXPECT_FALSE(align.editing);
    EXPECT_EQ(undo.Count(), 0);
}

TEST_F(RulerSetupRouteTest, CtrlDragDrawsACircleRuler) {
    Begin(kAlignBrushCurve);
    // Ctrl goes down before the press and stays down past the release. The press at x = 100 is the
    // centre and the release at x = 140 gives the radius, 40.
    Run({{TStep::KeyDown, 0, 0, 1.0, kVkControl},
         {TStep::Down, 100, 100},
         {TStep::Move, 120, 100},
         {TStep::Move, 140, 100},
         {TStep::Up, 140, 100},
         {TStep::KeyUp, 0, 0, 1.0, kVkControl}});
    // Fatal on a mismatch, because the loop below would pass on an empty curve.
    ASSERT_EQ(align.curve.size(), 33u);
    for (const TAlignPoint& p : align.curve) EXPECT_NEAR(Length(p - TAlignPoint{100, 100}), 40.0, 1e-9);
    EXPECT_EQ(undo.Count(), 0);
}

TEST_F(RulerSetupRouteTest, TheViewToolsRulerDragSetsTheParallelAngleAndAClickChangesNothing) {
    DidudTool().SetViewRuler();
    EXPECT_EQ(Click(60, 60), 0);
    EXPECT_EQ(align.Brush(), kAlignBrushOff);
    const int flags = Run({{TStep::Down, 20, 20}, {TStep::Move, 60, 60}, {TStep::Up, 100, 100}});
    EXPECT_EQ(flags, RefreshSnapControl);
    EXPECT_EQ(align.Brush(), kAlignBrushParallel);
    // The drag covers 80 pixels both ways, so its angle is that of (1, 1), a quarter of pi.
    EXPECT_NEAR(align.angle, std::atan2(1.0, 1.0), 1e-12);

    // Strokes now follow that diagonal.
    DidudTool().SetBrushNormal();
    Run({{TStep::Down, 40, 40}, {TStep::Move, 80, 60}, {TStep::Move, 120, 120}, {TStep::Up, 120, 120}});
    // The pointer itself crosses x = 100 at y = 90, on its way from (80, 60) to (120, 120); ink at
    // (100, 100) comes from the ruler.
    EXPECT_EQ(Pixel(100, 100), 0xFF000000u);
    EXPECT_EQ(Pixel(80, 60), 0u);
    EXPECT_EQ(undo.Count(), 1);
}

}  // namespace
}  // namespace vuvo::input_test
