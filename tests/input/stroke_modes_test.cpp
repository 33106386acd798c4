// The presses a held key turns into something else than a stroke: the Shift line from the last stroke's end,
// the base point, the clone stamp's source.
#include "tests/input/input_fixture.h"

namespace vuvo::input_test {
namespace {

using S = TStep;
constexpr uint32_t kModesBlack = 0xFF000000u;

class StrokeModesTest : public InputTest {};

TEST_F(StrokeModesTest, ShiftClickDrawsAStraightLineFromTheLastStrokesEnd) {
    Run(LineStroke());
    ASSERT_EQ(undo.Count(), 1);
    EXPECT_EQ(Run({{S::KeyDown, 0, 0, 1.0, kVkShift}}), 0);
    EXPECT_EQ(event.keyMode, KeyStraight);
    EXPECT_EQ(Run({{S::Down, 80, 160}}), 0x11);
    EXPECT_FALSE(event.brush.Drawing());
    EXPECT_EQ(Run({{S::Up, 80, 160}}), 0);
    ASSERT_EQ(undo.Count(), 2);
    EXPECT_EQ(LastLabel(), "Brush (Shape)");
    EXPECT_EQ(Pixel(80, 130), kModesBlack);
    EXPECT_EQ(Pixel(80, 160), kModesBlack);
    EXPECT_EQ(Pixel(95, 130), 0u);
    // The next Shift-click continues from the end of that line.
    Run({{S::Down, 160, 160}, {S::Up, 160, 160}});
    EXPECT_EQ(undo.Count(), 3);
    EXPECT_EQ(Pixel(120, 160), kModesBlack);
    ASSERT_TRUE(undo.PopUndo(doc));
    EXPECT_EQ(Pixel(120, 160), 0u);
    EXPECT_EQ(Pixel(80, 130), kModesBlack);
}

TEST_F(StrokeModesTest, ShiftWithoutAStrokeBeforeDrawsAnOrdinaryStroke) {
    Run({{S::KeyDown, 0, 0, 1.0, kVkShift}});
    Run(LineStroke());
    EXPECT_EQ(LastLabel(), "Brush");
    EXPECT_EQ(Pixel(50, 100), kModesBlack);
}

TEST_F(StrokeModesTest, CtrlClickWithABaseBrushSetsTheBasePointAndDrawsNothing) {
    control.BrushNormal()->useBase = true;
    Run({{S::KeyDown, 0, 0, 1.0, kVkControl}});
    EXPECT_EQ(event.keyMode, KeyBasePoint);
    EXPECT_EQ(Run({{S::Down, 30, 40}}), 0x100);
    Run({{S::Move, 60, 40}, {S::Up, 60, 40}});
    EXPECT_EQ(align.marks[0].x, 30.0);
    EXPECT_EQ(align.marks[0].y, 40.0);
    EXPECT_EQ(undo.Count(), 0);
    EXPECT_EQ(Pixel(45, 40), 0u);
}

TEST_F(StrokeModesTest, CloneStampPicksItsSourceThenAnchorsAtTheNextStroke) {
    DidudTool().SetBrushStamp();
    // Without a source the stamp draws nothing.
    Run(LineStroke());
    EXPECT_EQ(undo.Count(), 0);
    Run({{S::KeyDown, 0, 0, 1.0, kVkMenu}});
    EXPECT_EQ(event.keyMode, KeyStampPick);
    Run({{S::Down, 30.7, 40.2}, {S::Up, 30.7, 40.2}, {S::KeyUp, 0, 0, 1.0, kVkMenu}});
    EXPECT_TRUE(event.mouse.stampPicked);
    EXPECT_TRUE(event.mouse.stampPending);
    EXPECT_EQ(undo.Count(), 0);
    Run({{S::Down, 100, 100}});
    EXPECT_FALSE(event.mouse.stampPending);
    EXPECT_EQ(control.patternBrush.patternX, 30 - 100);
    EXPECT_EQ(control.patternBrush.patternY, 40 - 100);
    Run({{S::Move, 120, 100}, {S::Up, 120, 100}});
    EXPECT_EQ(undo.Count(), 1);
    // The next stroke keeps the offset of the first one.
    Run({{S::Down, 150, 150}, {S::Up, 150, 150}});
    EXPECT_EQ(control.patternBrush.patternX, -70);
    EXPECT_EQ(event.mouse.stampAnchorX, 100);
}

}  // namespace
}  // namespace vuvo::input_test
