/*
 * Runs the commands that change the selection mask and checks the pixels, the kind of selection
 * and the undo history they leave. One table of cases feeds two tests: the first runs each command
 * normally and expects one labelled undo step, the second runs it under the edit lock and expects
 * no change. The other tests cover sequences of commands, a full selection held without tiles, and
 * undo. SelectBox adds no undo record, so the step counts reflect the commands alone.
 */
#include "operations/selection/select_commands.h"

#include <functional>

#include "operation_fixture.h"
#include "operations/mirror/canvas_commands.h"
#include "operations/selection/shape_select.h"

namespace vuvo {
namespace {

class SelectCommandTest : public OperationTest {};

// The setup runs on a fresh document before the command. The kind is the selection type expected
// afterwards, even where no pixel stays selected.
struct SelectCase {
    const char* name;
    std::function<void(SelectCommandTest&)> setup;
    std::function<void(const COperationContext&)> run;
    const char* label;
    int32_t kind;
    // Pixels (x, y, expected mask value) after the command.
    std::vector<std::array<int, 3>> pixels;
};

// The table is built on the first call and shared by both tests, so a case must not keep state
// between runs.
const std::vector<SelectCase>& Cases() {
    // Inverse turns 200 into 255 - 200 = 55, so partial values are mirrored. Extending pixel (100,
    // 100) by 3 as a square reaches 97 to 103 on both axes; the round form keeps (103, 100) at
    // distance 3 but not (103, 103), about 4.2 away. Shrinking columns 100 to 109 by 2 leaves 102
    // to 107, and a box 4 wide is gone after 5. Moving 10 to 14 by (20, -5) gives columns 30 to 34
    // and rows 5 to 9. A move by (0, 0) still counts as a step.
    static const std::vector<SelectCase> cases = {
        {"clear", [](SelectCommandTest& t) { t.SelectBox(10, 10, 20, 20); },
         [](const COperationContext& c) { EventSelectClear(c); }, "Select (Clear)", kSelectNone,
         {{15, 15, 0}}},
        {"all", [](SelectCommandTest&) {}, [](const COperationContext& c) { EventSelectAll(c); }, "Select (All)",
         kSelectAll, {{0, 0, 255}, {299, 199, 255}}},
        {"inverse", [](SelectCommandTest& t) { t.SelectBox(10, 10, 20, 20, 200); },
         [](const COperationContext& c) { EventSelectInverse(c); }, "Select (Inverse)", kSelectShape,
         {{15, 15, 55}, {5, 5, 255}, {299, 199, 255}}},
        {"extend square", [](SelectCommandTest& t) { t.SelectBox(100, 100, 1, 1); },
         [](const COperationContext& c) { EventSelectExtend(c, 3, false, nullptr); }, "Select (Extend)",
         kSelectShape, {{103, 103, 255}, {104, 100, 0}, {97, 97, 255}}},
        {"extend round", [](SelectCommandTest& t) { t.SelectBox(100, 100, 1, 1); },
         [](const COperationContext& c) { EventSelectExtend(c, 3, true, nullptr); }, "Select (Extend)",
         kSelectShape, {{103, 100, 255}, {103, 103, 0}}},
        {"shrink", [](SelectCommandTest& t) { t.SelectBox(100, 100, 10, 10); },
         [](const COperationContext& c) { EventSelectShrink(c, 2, false, nullptr); }, "Select (Shrink)",
         kSelectShape, {{101, 105, 0}, {102, 102, 255}, {107, 107, 255}, {108, 107, 0}}},
        {"shrink past the thickness", [](SelectCommandTest& t) { t.SelectBox(100, 100, 4, 4); },
         [](const COperationContext& c) { EventSelectShrink(c, 5, true, nullptr); }, "Select (Shrink)",
         kSelectShape, {{101, 101, 0}, {102, 102, 0}}},
        {"gauss", [](SelectCommandTest& t) { t.SelectBox(100, 100, 50, 50); },
         [](const COperationContext& c) { EventSelectGauss(c, 4, nullptr); }, "Select (Gauss)", kSelectShape,
         {{125, 125, 255}, {0, 0, 0}}},
        {"rectize", [](SelectCommandTest& t) {
             // Two single pixels, the second with a mask value of just 10: that is enough to widen
             // the bounding rectangle to 20 to 60 by 30 to 50, and the result is 255 throughout.
             t.SelectBox(20, 30, 1, 1);
             t.SelectBox(60, 50, 1, 1, 10);
         },
         [](const COperationContext& c) { EventSelectRectize(c, nullptr); }, "Select (to Rect)", kSelectRect,
         {{20, 30, 255}, {60, 50, 255}, {40, 40, 255}, {61, 50, 0}, {19, 30, 0}}},
        {"rectize of nothing", [](SelectCommandTest&) {},
         [](const COperationContext& c) { EventSelectRectize(c, nullptr); }, "Select (to Rect)", kSelectRect,
         {{0, 0, 0}}},
        {"move", [](SelectCommandTest& t) { t.SelectBox(10, 10, 5, 5); },
         [](const COperationContext& c) { EventSelectMove(c, 20, -5); }, "Select (Move)", kSelectShape,
         {{30, 5, 255}, {10, 10, 0}, {34, 9, 255}, {35, 9, 0}}},
        {"move past the edge", [](SelectCommandTest& t) { t.SelectBox(10, 10, 5, 5); },
         [](const COperationContext& c) { EventSelectMove(c, -300, 0); }, "Select (Move)", kSelectShape,
         {{10, 10, 0}, {0, 10, 0}}},
        {"move by nothing", [](SelectCommandTest& t) { t.SelectBox(10, 10, 5, 5); },
         [](const COperationContext& c) { EventSelectMove(c, 0, 0); }, "Select (Move)", kSelectShape,
         {{10, 10, 255}, {15, 10, 0}}},
    };
    return cases;
}

TEST_F(SelectCommandTest, EachCommandIsOneLabelledStepWithItsKindAndPixels) {
    for (const SelectCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        Start(300, 200);
        undo.Clear();
        c.setup(*this);
        // Read after the setup, which may change the kind, and before the command: the undo record
        // must hold this earlier kind, not the new one.
        const int32_t kindBefore = doc.ActiveSelect()->selectType;
        c.run(context);
        EXPECT_EQ(undo.Count(), 1);
        EXPECT_EQ(LastLabel(), c.label);
        // Fatal, because the next line dereferences the record.
        ASSERT_NE(undo.NextUndo(), nullptr);
        EXPECT_EQ(undo.NextUndo()->selectType, kindBefore);
        EXPECT_EQ(doc.ActiveSelect()->selectType, c.kind);
        for (const auto& p : c.pixels) EXPECT_EQ(MaskAt(p[0], p[1]), p[2]) << p[0] << "," << p[1];
        EXPECT_FALSE(EventLocked());
    }
}

TEST_F(SelectCommandTest, TheLockLeavesMaskKindAndHistoryAlone) {
    for (const SelectCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        Start(300, 200);
        undo.Clear();
        // The setup of the case is left out here: one box at 200 gives the inside and outside
        // pixels known values whatever the command is.
        SelectBox(10, 10, 20, 20, 200);
        SetEventLocked(true);
        c.run(context);
        // A refused command must not release a lock that its caller set.
        EXPECT_TRUE(EventLocked());
        SetEventLocked(false);
        EXPECT_EQ(undo.Count(), 0);
        EXPECT_EQ(doc.ActiveSelect()->selectType, kSelectShape);
        EXPECT_EQ(MaskAt(15, 15), 200);
        EXPECT_EQ(MaskAt(5, 5), 0);
    }
}

TEST_F(SelectCommandTest, OnePixelCanvasAllThenInverse) {
    Start(1, 1);
    EventSelectAll(context);
    EXPECT_EQ(MaskAt(0, 0), 255);
    EXPECT_EQ(doc.ActiveSelect()->selectType, kSelectAll);
    EventSelectInverse(context);
    EXPECT_EQ(MaskAt(0, 0), 0);
    // The kind follows the command and not the content: the mask is empty now, yet it is still a
    // shape.
    EXPECT_EQ(doc.ActiveSelect()->selectType, kSelectShape);
    EXPECT_EQ(undo.Count(), 2);
}

// Select all leaves uniform cells and no tile, and still selects: its outline is the canvas, a click of a
// selection tool clears it, the selection commands shrink it and crop keeps the whole canvas.
TEST_F(SelectCommandTest, SelectAllIsASelectionWithoutTiles) {
    Start(300, 200);
    EventSelectAll(context);
    ASSERT_FALSE(Mask().HasAnyTile());
    EXPECT_TRUE(SelectHasContent(doc.ActiveSelect()));
    EXPECT_FALSE(doc.ActiveSelect()->ants.segments.empty());
    // The canvas border acts as the edge of the selection, so column 1 falls within the 2 pixels
    // taken away.
    EventSelectShrink(context, 2, false, nullptr);
    EXPECT_EQ(MaskAt(1, 100), 0);
    EXPECT_EQ(MaskAt(150, 100), 255);
    EventSelectAll(context);
    EXPECT_EQ(EventTrim(context, nullptr), 0x11);
    EXPECT_EQ(doc.width, 300);
    EXPECT_EQ(doc.height, 200);
    EventSelectAll(context);
    // Taken here because the commands above have already added steps.
    const int steps = undo.Count();
    // Zero width and height make this a click instead of a drag; it clears the selection and is
    // recorded as one step.
    EventSelectRect(context, 40, 40, 0, 0, 0, 0, kSelectReplace);
    EXPECT_EQ(undo.Count(), steps + 1);
    EXPECT_EQ(LastLabel(), "Select (Clear)");
    EXPECT_EQ(MaskAt(150, 100), 0);
    EXPECT_FALSE(SelectHasContent(doc.ActiveSelect()));
}

TEST_F(SelectCommandTest, MovingSelectAllUncoversTheEdgeAndFreesUniformTiles) {
    Start(300, 200);
    EventSelectAll(context);
    EventSelectMove(context, 10, 0);
    // Nothing moves in from beyond the left edge, so columns 0 to 9 become unselected, and column
    // 10 gets what column 0 held.
    EXPECT_EQ(MaskAt(9, 50), 0);
    EXPECT_EQ(MaskAt(10, 50), 255);
    EXPECT_EQ(MaskAt(299, 199), 255);
    EXPECT_EQ(doc.ActiveSelect()->selectType, kSelectAll);
    // The cell in the middle is wholly selected again and holds no tile.
    EXPECT_EQ(Mask().Tile(1, 0), nullptr);
}

// Inverting twice leaves present tiles of zeros; the bounding rectangle of nothing stays nothing rather
// than one selected pixel at the origin.
TEST_F(SelectCommandTest, RectizeOfZeroTilesSelectsNothing) {
    Start(300, 200);
    EventSelectInverse(context);
    EventSelectInverse(context);
    // Secures the premise: without a present tile the test would not reach the case of tiles full
    // of zeros.
    ASSERT_NE(Mask().Tile(0, 0), nullptr);
    EventSelectRectize(context, nullptr);
    EXPECT_EQ(MaskAt(0, 0), 0);
    EXPECT_EQ(doc.ActiveSelect()->selectType, kSelectRect);
}

TEST_F(SelectCommandTest, UndoRestoresTheMaskAndKind) {
    Start(300, 200);
    SelectBox(10, 10, 5, 5);
    EventSelectAll(context);
    // One pop is enough, as the box itself was not recorded. The mask and its kind must come back
    // together.
    ASSERT_TRUE(undo.PopUndo(doc));
    EXPECT_EQ(MaskAt(10, 10), 255);
    EXPECT_EQ(MaskAt(50, 50), 0);
    EXPECT_EQ(doc.ActiveSelect()->selectType, kSelectShape);
}

}  // namespace
}  // namespace vuvo
