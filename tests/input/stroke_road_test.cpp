// The brush stroke road driven through the dispatcher: start, samples, close with exactly one record, cancel
// with nothing left behind.
#include "tests/input/input_fixture.h"

#include <cmath>

namespace vuvo::input_test {
namespace {

using S = TStep;
// Opaque black, the value a fully covered pixel must hold; pixels the brush never reached read 0.
constexpr uint32_t kRoadBlack = 0xFF000000u;

class StrokeRoadTest : public InputTest {};

TEST_F(StrokeRoadTest, StrokeClosesWithOneBrushRecordThatUndoesAndRedoes) {
    const int flags = Run(LineStroke());
    EXPECT_EQ(flags, 0x11);
    ASSERT_EQ(undo.Count(), 1);
    EXPECT_EQ(LastLabel(), "Brush");
    EXPECT_EQ(LastKind(), 0);
    // The line runs along y 100 from x 20 to x 80. The first probe lies on it, the second 8 px
    // beside it and the third 8 px before its start, so together they check position, width and
    // the near end.
    EXPECT_EQ(Pixel(50, 100), kRoadBlack);
    EXPECT_EQ(Pixel(50, 108), 0u);
    EXPECT_EQ(Pixel(12, 100), 0u);
    EXPECT_FALSE(event.brush.StrokeOpen());
    EXPECT_FALSE(event.brush.Drawing());
    EXPECT_TRUE(DensityEmpty());
    EXPECT_TRUE(CopyMatchesLayer());

    ASSERT_TRUE(undo.PopUndo(doc));
    // The whole 200 by 200 layer is compared, so a single pixel left behind by the undo fails here
    // even if it lies far from the probes above.
    EXPECT_EQ(Pixels(), std::vector<uint32_t>(200 * 200, 0u));
    ASSERT_TRUE(undo.PopRedo(doc));
    EXPECT_EQ(Pixel(50, 100), kRoadBlack);
}

TEST_F(StrokeRoadTest, TapDrawsOneStampAndOneRecord) {
    // Down and up share one position with no move between them, so the press alone has to produce
    // the stamp.
    EXPECT_EQ(Run({{S::Down, 100, 100}, {S::Up, 100, 100}}), 0x11);
    EXPECT_EQ(undo.Count(), 1);
    EXPECT_EQ(Pixel(100, 100), kRoadBlack);
    // Both probes are 8 px from the centre, one upward and one to the right, which keeps the
    // stamp's radius below that in two directions.
    EXPECT_EQ(Pixel(100, 92), 0u);
    EXPECT_EQ(Pixel(108, 100), 0u);
    EXPECT_TRUE(CopyMatchesLayer());
}

TEST_F(StrokeRoadTest, EscapeMidStrokeRestoresTheLayerAndRecordsNothing) {
    // A stroke already on the layer, so the cancelled one has something to put back.
    Run({{S::Down, 100, 40}, {S::Move, 140, 40}, {S::Up, 140, 40}});
    ASSERT_EQ(undo.Count(), 1);
    const std::vector<uint32_t> before = Pixels();
    // No Up step ends this script, so the stroke is still open when Escape arrives.
    Run({{S::Down, 20, 100}, {S::Move, 40, 100}, {S::Move, 60, 100}, {S::Move, 120, 40}});
    ASSERT_TRUE(event.brush.StrokeOpen());
    // Without this check the comparison after Escape would also pass if the second stroke had
    // never touched the layer.
    ASSERT_NE(Pixels(), before);
    Run({{S::KeyDown, 0, 0, 1.0, kVkEscape}});
    EXPECT_FALSE(event.brush.Drawing());
    EXPECT_EQ(Pixels(), before);
    EXPECT_EQ(undo.Count(), 1);
    EXPECT_TRUE(CopyMatchesLayer());
    // The release after the cancel draws nothing and records nothing.
    EXPECT_EQ(Run({{S::KeyUp, 0, 0, 1.0, kVkEscape}, {S::Move, 80, 100}, {S::Up, 80, 100}}), 0);
    EXPECT_EQ(undo.Count(), 1);
    EXPECT_EQ(Pixels(), before);
}

TEST_F(StrokeRoadTest, NothingStartsWhereTheLayerCannotBeEdited) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture; each gets the
        // fixture as its argument instead.
        void (*arrange)(InputTest&);
    };
    const Case cases[] = {
        {"edit lock", [](InputTest&) { SetEventLocked(true); }},
        {"locked layer", [](InputTest& t) { t.doc.ActiveLayer()->locked = true; }},
        {"hidden layer", [](InputTest& t) { t.doc.ActiveLayer()->visible = false; }},
        {"busy engine", [](InputTest& t) { t.doc.busy = true; }},
        {"fill tool", [](InputTest&) { DidudTool().SetFillRect(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(kLayer32);
        // The tool is reached through a free function rather than a fixture member, so it is put
        // back to its default here; the last row leaves it on the fill tool.
        DidudTool() = CDidudTool{};
        c.arrange(*this);
        EXPECT_EQ(Run(LineStroke()), 0);
        EXPECT_FALSE(event.brush.Drawing());
        // The lock is set through a free function too and has to be released by hand, or later
        // rows would be refused for the wrong reason. The checks above are EXPECT, which do not
        // return, so this line is reached even when a row fails.
        SetEventLocked(false);
        doc.busy = false;
        EXPECT_EQ(undo.Count(), 0);
        EXPECT_EQ(Pixel(50, 100), 0u);
    }
}

TEST_F(StrokeRoadTest, SamplesWithoutAPlaceAreDroppedAndFarOnesAreSafe) {
    const double nan = std::nan("");
    // A press without a valid x starts no stroke, and the valid move and release after it do not
    // start one late.
    EXPECT_EQ(Run({{S::Down, nan, 100}, {S::Move, 40, 100}, {S::Up, 40, 100}}), 0);
    EXPECT_EQ(undo.Count(), 0);
    EXPECT_EQ(Pixel(40, 100), 0u);
    // Here only the middle sample is unusable. The stroke goes on from x 20 to x 80, and the probe
    // at x 50 shows that the gap is bridged.
    EXPECT_EQ(Run({{S::Down, 20, 100}, {S::Move, 40, nan}, {S::Move, 80, 100}, {S::Up, 80, 100}}), 0x11);
    EXPECT_EQ(undo.Count(), 1);
    EXPECT_EQ(Pixel(50, 100), kRoadBlack);
    // A point far outside the canvas ends within the stroke's bounds, and the copy follows the layer.
    Run({{S::Down, 20, 150}, {S::Move, 1e300, -1e300}, {S::Move, -1e12, 150}, {S::Up, -1e12, 150}});
    EXPECT_FALSE(event.brush.Drawing());
    // One record exists already, so the far stroke may add at most one more; whether it adds any
    // is left open.
    EXPECT_LE(undo.Count(), 2);
    EXPECT_TRUE(CopyMatchesLayer());
}

TEST_F(StrokeRoadTest, InitStatesClosesAnOpenStrokeWithItsRecord) {
    // Neither the button nor Shift is released, so InitStates finds an open stroke, a pressed
    // mouse and a held key to clear.
    Run({{S::Down, 20, 100}, {S::Move, 40, 100}, {S::Move, 60, 100}, {S::KeyDown, 0, 0, 1.0, kVkShift}});
    event.InitStates(true);
    EXPECT_FALSE(event.brush.Drawing());
    EXPECT_FALSE(event.mouse.pressed);
    EXPECT_TRUE(event.NoKeydown());
    EXPECT_EQ(event.keyMode, KeyNone);
    // Unlike Escape, this way out keeps what was drawn and records it.
    EXPECT_EQ(undo.Count(), 1);
    EXPECT_EQ(LastLabel(), "Brush");
    EXPECT_TRUE(CopyMatchesLayer());
}

TEST_F(StrokeRoadTest, OffsetLayerTakesTheStrokeInItsOwnCoordinates) {
    doc.ActiveLayer()->ofsx = 10;
    doc.ActiveLayer()->ofsy = -5;
    Run(LineStroke());
    // Canvas (50, 100) is layer (40, 105).
    EXPECT_EQ(Pixel(40, 105), kRoadBlack);
    // With the sign of ofsy reversed the line would land at 100 - 5 = 95, so this row must stay
    // clear.
    EXPECT_EQ(Pixel(40, 95), 0u);
    // The mark keeps the stroke's last point in canvas pixels: (80, 100), not the layer's (70,
    // 105).
    EXPECT_EQ(doc.align->marks[1].x, 80.0);
    EXPECT_EQ(doc.align->marks[1].y, 100.0);
}

TEST_F(StrokeRoadTest, RightButtonDragErasesAndAClickDrawsNothing) {
    Run({{S::Down, 10, 100}, {S::Move, 120, 100}, {S::Up, 120, 100}});
    ASSERT_EQ(Pixel(60, 100), kRoadBlack);
    // A right press and release without a move changes nothing; the drag further down is what
    // erases.
    EXPECT_EQ(event.OnMouseDown(nullptr, ButtonRight, 60, 60, 1.0), 0);
    EXPECT_EQ(event.OnMouseUp(nullptr, ButtonRight, 60, 60, 1.0), 0);
    EXPECT_EQ(undo.Count(), 1);
    event.OnMouseDown(nullptr, ButtonRight, 40, 100, 1.0);
    event.OnMouseMove(nullptr, ButtonRight, 60, 100, 1.0);
    event.OnMouseMove(nullptr, ButtonRight, 80, 100, 1.0);
    EXPECT_EQ(event.OnMouseUp(nullptr, ButtonRight, 80, 100, 1.0), 0x11);
    EXPECT_EQ(undo.Count(), 2);
    // The drag covered x 40 to 80, so x 60 is cleared while x 110, on the same black line, stays.
    EXPECT_EQ(Pixel(60, 100), 0u);
    EXPECT_EQ(Pixel(110, 100), kRoadBlack);
}

}  // namespace
}  // namespace vuvo::input_test
namespace vuvo::input_test {
namespace {

TEST_F(StrokeRoadTest, TaperRedrawsTheClosedStrokeThinAtItsEnds) {
    struct Case {
        int64_t redraw, taper;
        bool thinEnds;
    };
    // Thin ends need both settings to be nonzero; the first two rows turn on just one and expect a
    // full-width start.
    for (const Case c : {Case{0, 1, false}, Case{1, 0, false}, Case{1, 1, true}, Case{1, 2, true}}) {
        SCOPED_TRACE(testing::Message() << "redraw " << c.redraw << " taper " << c.taper);
        Start(kLayer32);
        control.BrushNormal()->pressWidth = true;
        control.redraw = c.redraw;
        control.taper = c.taper;
        std::vector<TStep> script{{TStep::Down, 20, 100}};
        for (int x = 30; x <= 180; x += 10) script.push_back({TStep::Move, static_cast<double>(x), 100});
        script.push_back({TStep::Up, 180, 100});
        EXPECT_EQ(Run(script), 0x11);
        EXPECT_EQ(undo.Count(), 1);
        EXPECT_EQ(Pixel(100, 100), kRoadBlack);
        // At 3 px off the axis the middle is still black, so the redraw keeps its full width
        // there.
        EXPECT_EQ(Pixel(100, 103), kRoadBlack);
        // The same 3 px offset, but 2 px after the start at x 20: black for an even stroke, clear
        // for a tapered one.
        EXPECT_EQ(Pixel(22, 103) == kRoadBlack, !c.thinEnds);
        EXPECT_TRUE(CopyMatchesLayer());
        ASSERT_TRUE(undo.PopUndo(doc));
        // One undo empties the layer, so the redrawn stroke shares a single record with the
        // original.
        EXPECT_EQ(Pixels(), std::vector<uint32_t>(200 * 200, 0u));
    }
}

}  // namespace
}  // namespace vuvo::input_test
