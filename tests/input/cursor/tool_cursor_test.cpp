/*
 * Checks which cursor is shown for a tool in a given situation, and how the brush outline is sized
 * and doubled. The cursor choice is table-driven: each case prepares a fresh tool, control and
 * state, and a single cursor value is expected. Several cases set conditions that compete, so
 * together they fix the precedence of the rules as well as their results. The brush outline tests
 * instead change one set of objects step by step, so the order of their statements matters.
 */
#include "input/cursor/tool_cursor.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/tool/didud_control.h"
#include "engine/tool/didud_tool.h"
#include "input/cursor/brush_cursor.h"

namespace vuvo {
namespace {

struct CursorCase {
    const char* name;
    // Receives default-constructed objects and sets only the conditions of interest. Anything left
    // alone relies on its default, such as no transform, no ruler and no keys held.
    std::function<void(CDidudTool&, CDidudControl&, TCursorState&)> setUp;
    TToolCursor expected;
};

TEST(ToolCursor, FirstRuleThatHoldsGivesTheCursor) {
    const CursorCase cases[] = {
        {"busy wins over everything",
         [](CDidudTool& t, CDidudControl&, TCursorState& s) {
             // A brush is chosen and the hand key is held as well, so the hourglass has to beat
             // both.
             t.SetBrushNormal();
             s.busy = true;
             s.keyMode = KeyHand;
         },
         CurHourGlass},
        {"hand drag of the middle button",
         [](CDidudTool& t, CDidudControl&, TCursorState& s) {
             // The hand drag overrides the cursor of the selected tool, here a rectangle fill.
             t.SetFillRect();
             s.handMode = HandMove;
         },
         CurHandMove},
        {"transform corner", [](CDidudTool& t, CDidudControl&, TCursorState& s) {
             t.SetBrushNormal();
             s.transform = true;
             s.transformHit = TTransformHit::Corner;
         }, CurCross2},
        {"transform outside turns", [](CDidudTool& t, CDidudControl&, TCursorState& s) {
             // No hit is set, so this depends on the default hit value meaning outside the frame,
             // where a drag turns the content.
             t.SetSelectRect();
             s.transform = true;
         }, CurRotate},
        {"ruler set-up with a brush", [](CDidudTool& t, CDidudControl&, TCursorState& s) {
             t.SetBrushEraser();
             s.rulerSetup = true;
         }, CurCross2},
        {"ruler set-up ignored by the fill", [](CDidudTool& t, CDidudControl&, TCursorState& s) {
             // The same ruler flag gives the cross to the eraser above but leaves the bucket's
             // cursor as it was, so the rule has to look at the kind of tool.
             t.SetFillBucket();
             s.rulerSetup = true;
         }, CurBucket},
        {"brush on a locked layer", [](CDidudTool& t, CDidudControl&, TCursorState& s) {
             t.SetBrushNormal();
             s.layerLocked = true;
         }, CurNo},
        {"move on a hidden layer", [](CDidudTool& t, CDidudControl&, TCursorState& s) {
             // Hidden blocks the move tool just as locked blocks the brush.
             t.SetMove();
             s.layerHidden = true;
         }, CurNo},
        {"selection on a locked layer still selects", [](CDidudTool& t, CDidudControl&, TCursorState& s) {
             // A selection does not alter the layer's pixels, so the lock must not turn its cursor
             // into the refusal sign.
             t.SetSelectEllipse();
             s.layerLocked = true;
         }, CurSelectEllipse},
        {"brush with a ruler", [](CDidudTool& t, CDidudControl&, TCursorState& s) {
             t.SetBrushDot();
             s.brushRuler = true;
         }, CurBrushRuler},
        {"brush on a text layer", [](CDidudTool& t, CDidudControl&, TCursorState& s) {
             // This is a different refusal from a locked layer: an unsuitable kind of layer gives
             // the disabled brush and not the plain no sign.
             t.SetBrushNormal();
             s.layer = TCursorLayer::Text;
         }, CurBrushDisabled},
        {"eraser on a vector layer", [](CDidudTool& t, CDidudControl&, TCursorState& s) {
             // On a vector layer the answer depends on the brush: the eraser is refused, while the
             // normal brush in the next case is accepted.
             t.SetBrushEraser();
             s.layer = TCursorLayer::Vector;
         }, CurBrushDisabled},
        {"pen on a vector layer", [](CDidudTool& t, CDidudControl&, TCursorState& s) {
             t.SetBrushNormal();
             s.layer = TCursorLayer::Vector;
         }, CurBrush},
        {"stamp without a source", [](CDidudTool& t, CDidudControl&, TCursorState&) { t.SetBrushStamp(); },
         CurStampGet},
        {"stamp with a source", [](CDidudTool& t, CDidudControl&, TCursorState& s) {
             // Until a source has been picked the clone stamp shows the picking cursor, as in the
             // case before; this flag switches it to the stamping one.
             t.SetBrushStamp();
             s.stampPicked = true;
         }, CurStamp},
        {"stamp pattern", [](CDidudTool& t, CDidudControl& c, TCursorState&) {
             // No source is picked here either, but mode 1 does not need one and so skips the
             // picking cursor.
             t.SetBrushStamp();
             c.stampMode = 1;
         }, CurStampPattern},
        {"wand subtracting by the tool's own op", [](CDidudTool& t, CDidudControl&, TCursorState&) {
             // Subtracting can come from the tool's stored operation with no key held. The next
             // case reaches the same result through Ctrl and Shift.
             t.SetSelectWand();
             t.selectOp = 2;
         }, CurWandMinus},
        {"lasso with Ctrl and Shift subtracts", [](CDidudTool& t, CDidudControl&, TCursorState& s) {
             t.SetSelectRope();
             s.keys.ctrl = s.keys.shift = true;
         }, CurRopeMinus},
        {"rectangle over the selection drags it", [](CDidudTool& t, CDidudControl&, TCursorState& s) {
             // With no modifier held, pointing inside an existing selection means dragging it and
             // not starting a new one.
             t.SetSelectRect();
             s.overSelection = true;
         }, CurSelectMove},
        {"rectangle over the selection with Shift adds", [](CDidudTool& t, CDidudControl&, TCursorState& s) {
             // A held modifier outranks the drag: Shift over the selection gives the plus cursor,
             // not the move cursor.
             t.SetSelectRect();
             s.overSelection = true;
             s.keys.shift = true;
         }, CurSelectPlus},
        {"polygon selection never drags", [](CDidudTool& t, CDidudControl&, TCursorState& s) {
             // The position over the selection is ignored for this tool, unlike the rectangle, so
             // a new point can be placed there.
             t.SetSelectPolygon();
             s.overSelection = true;
         }, CurSelectPolygon},
        {"path with Ctrl+Alt", [](CDidudTool& t, CDidudControl&, TCursorState& s) {
             t.SetPath();
             s.keys.ctrl = s.keys.alt = true;
         }, CurPathWidth},
        {"path over a selected object on materials", [](CDidudTool& t, CDidudControl&, TCursorState& s) {
             // The expected cursor is given by its number, so this case depends on the numeric
             // values of the enum and would break if they were shifted.
             t.SetPath();
             s.layerMaterials = true;
             s.pathHover = TPathHover::SelectedObject;
         }, static_cast<TToolCursor>(52)},
        {"path delete mode", [](CDidudTool& t, CDidudControl&, TCursorState&) {
             t.SetPath();
             t.pathMode = pmDelete;
         }, CurPathMinus},
        {"move a selection, copying", [](CDidudTool& t, CDidudControl&, TCursorState& s) {
             // Ctrl changes moving into copying, but only together with selected pixels is the
             // selection cursor expected at all.
             t.SetMove();
             s.selectionPixels = true;
             s.keys.ctrl = true;
         }, CurMoveSelectCopy},
        {"move a selection on a vector layer moves the layer", [](CDidudTool& t, CDidudControl&, TCursorState& s) {
             // Selected pixels count for nothing on a vector layer, so the plain move cursor
             // returns.
             t.SetMove();
             s.selectionPixels = true;
             s.layer = TCursorLayer::Vector;
         }, CurMove},
        {"move a link group", [](CDidudTool& t, CDidudControl&, TCursorState& s) {
             t.SetMove();
             s.layerGroup = true;
         }, CurMoveLink},
        {"move picking the layer", [](CDidudTool& t, CDidudControl& c, TCursorState&) {
             // This option lives in the control, not in the state, so it holds without any key or
             // layer condition.
             t.SetMove();
             c.moveActive = true;
         }, CurLayerActive},
        {"text where a text can go", [](CDidudTool& t, CDidudControl&, TCursorState& s) {
             // The flag has to be set explicitly; the next case leaves it at its default and gets
             // the no sign.
             t.SetText();
             s.canAddText = true;
         }, CurIBeam},
        {"text where none can", [](CDidudTool& t, CDidudControl&, TCursorState&) { t.SetText(); }, CurNo},
        {"division", [](CDidudTool& t, CDidudControl&, TCursorState&) { t.SetDiv(); }, CurCross2},
        {"view ruler", [](CDidudTool& t, CDidudControl&, TCursorState&) { t.SetViewRuler(); }, CurRuler},
        {"extension tool", [](CDidudTool& t, CDidudControl&, TCursorState&) { t.SetExt(3); }, CurDefault},
    };
    for (const CursorCase& c : cases) {
        SCOPED_TRACE(c.name);
        CDidudTool tool;
        CDidudControl control;
        TCursorState state;
        c.setUp(tool, control, state);
        EXPECT_EQ(DidudCursor(tool, control, state), c.expected);
    }
}

TEST(BrushCursor, SizeFollowsTheToolsBrushAndZoom) {
    CDidudTool tool;
    CDidudControl control;
    // The two brushes get different sizes so that reading the wrong one would show up in the
    // result.
    control.normalBrush.size = 10;
    control.eraserBrush.size = 30;
    tool.SetBrushNormal();
    TBrushCursor c = BrushCursorFor(tool, control, 2.5, true, {});
    EXPECT_TRUE(c.shown);
    // The outline is the brush size times the zoom: 10 * 2.5 = 25 here, and 30 * 0.5 = 15 for the
    // eraser below. The partial flag follows the fourth argument, true here and false there.
    EXPECT_EQ(c.size, 25);
    EXPECT_TRUE(c.partial);
    tool.SetBrushEraser();
    EXPECT_EQ(BrushCursorFor(tool, control, 0.5, false, {}).size, 15);
    EXPECT_FALSE(BrushCursorFor(tool, control, 0.5, false, {}).partial);
    // A fill has no brush, so no outline is shown whatever the zoom.
    tool.SetFillRect();
    EXPECT_FALSE(BrushCursorFor(tool, control, 1, true, {}).shown);
}

TEST(BrushCursor, CloneStampShowsItsSourceOnceAnchored) {
    CDidudTool tool;
    CDidudControl control;
    tool.SetBrushStamp();
    TStampState stamp;
    stamp.picked = true;
    stamp.srcX = 40;
    stamp.srcY = 10;
    // A picked source is not enough. Without an anchor there is no fixed offset between source and
    // brush, so the second outline stays off.
    EXPECT_FALSE(BrushCursorFor(tool, control, 1, true, stamp).second);
    stamp.anchored = true;
    stamp.anchorX = 100;
    stamp.anchorY = 30;
    const TBrushCursor c = BrushCursorFor(tool, control, 1, true, stamp);
    EXPECT_TRUE(c.second);
    // The offset is source minus anchor: 40 - 100 = -60 across and 10 - 30 = -20 down, so the
    // second outline lies up and to the left of the brush.
    EXPECT_EQ(c.dx, -60);
    EXPECT_EQ(c.dy, -20);
    // The stamp state is still picked and anchored, so the mode alone has to suppress the second
    // outline.
    control.stampMode = 1;
    EXPECT_FALSE(BrushCursorFor(tool, control, 1, true, stamp).second);
}

}  // namespace
}  // namespace vuvo
