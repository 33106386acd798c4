/*
 * Picks one cursor value by testing the strongest condition first and returning at the first
 * match. DidudCursor goes through the busy state, the hand and zoom modes, a floating transform,
 * ruler placement, the other key modes and the refusal on a layer that cannot change; only then
 * does the tool's kind choose a helper. The functions read what they are given and keep nothing,
 * so the order of the tests is the rule itself: moving one changes which cursor wins.
 */
#include "input/cursor/tool_cursor.h"

#include "engine/tool/didud_control.h"
#include "engine/tool/didud_tool.h"

namespace vuvo {

namespace {

// Relies on related forms being consecutive in the enum: CurRope 37 with op 1 gives CurRopePlus
// 38, with op 2 CurRopeMinus 39. Renumbering one form breaks its family.
TToolCursor Offset(TToolCursor base, int by) { return static_cast<TToolCursor>(base + by); }

TToolCursor BrushCursor(const CDidudTool& tool, const CDidudControl& control, const TCursorState& s) {
    const bool rasterOnly = tool.IsBrushErase() || tool.IsBrushStamp();
    // A vector layer refuses only the eraser and the stamp, while text and folder layers refuse
    // every brush, whatever the ruler or stamp state.
    if (!s.brushEnabled || s.layer == TCursorLayer::Text || s.layer == TCursorLayer::Folder ||
        (s.layer == TCursorLayer::Vector && rasterOnly))
        return CurBrushDisabled;
    if (tool.IsBrushErase()) return CurEraser;
    if (tool.IsBrushStamp()) {
        if (control.stampMode != 0) return CurStampPattern;
        return s.stampPicked ? CurStamp : CurStampGet;
    }
    return s.brushRuler ? CurBrushRuler : CurBrush;
}

TToolCursor PathCursor(const TCursorState& s, const CDidudTool& tool) {
    // Ctrl with Alt must be tested before Ctrl alone, which would give the minus form below. The
    // three early returns have no material form.
    if (s.keys.ctrl && s.keys.alt) return CurPathWidth;
    if (s.pathHover == TPathHover::HandleLeftRight) return CurPathLR;
    if (s.pathHover == TPathHover::HandleUpDown) return CurPathUD;
    // The material forms sit 5 above the object forms.
    const int materials = s.layer == TCursorLayer::Raster && s.layerMaterials ? CurPath2 - CurPath : 0;
    TToolCursor c = CurPath;
    // Add beats delete: with Shift and Ctrl both held the result is plus, and over layer materials
    // CurPathPlus 48 becomes 53.
    if (tool.IsPathAdd() || s.keys.shift) c = CurPathPlus;
    else if (tool.IsPathDelete() || s.keys.ctrl) c = CurPathMinus;
    else if (s.pathHover == TPathHover::SelectedObject) c = CurPathMove;
    return Offset(c, materials);
}

TToolCursor SelectCursor(const CDidudTool& tool, const TCursorState& s) {
    const int op = SelectOpFor(tool, s.keys);
    const bool drags = tool.IsSelectRect() || tool.IsSelectEllipse() || tool.IsSelectRope();
    // The move form needs all keys up, since Shift or Ctrl would change the selection operation;
    // the polygon, the wand and the pen do not show it.
    if (drags && s.overSelection && s.keys.None()) return CurSelectMove;
    switch (tool.selectMode) {
        case smRect: return Offset(CurSelect, op);
        case smEllipse: return Offset(CurSelectEllipse, op);
        case smPolygon: return Offset(CurSelectPolygon, op);
        case smRope: return Offset(CurRope, op);
        case smWand: return Offset(CurWand, op);
        default: return CurBrush;  // the selection pen
    }
}

TToolCursor MoveCursor(const CDidudTool& tool, const CDidudControl& control, const TCursorState& s) {
    if (tool.IsMoveRot()) return CurRotate;
    if (control.moveActive) return CurLayerActive;
    if (s.selectionPixels && s.layer == TCursorLayer::Raster && !s.layerLocked)
        return s.keys.ctrl ? CurMoveSelectCopy : CurMoveSelect;
    return s.layerGroup ? CurMoveLink : CurMove;
}

TToolCursor ViewCursor(const CDidudTool& tool) {
    switch (tool.viewMode) {
        case vmMove: return CurHandMove;
        case vmRotate: return CurHandRot;
        case vmSpoit: return CurSpoit;
        case vmZoomIn: return CurZoomIn;
        case vmZoomOut: return CurZoomOut;
        case vmRuler: return CurRuler;
        default: return CurDefault;
    }
}

TToolCursor FillCursor(const CDidudTool& tool) { return tool.IsFillBucket() ? CurBucket : CurCross; }

}  // namespace

int SelectOpFor(const CDidudTool& tool, const THeldKeys& keys) {
    // The keys and the tool's own setting are joined by "or", so Shift with selectOp 2 still gives
    // 2.
    if (keys.ctrl || tool.selectOp == 2) return 2;
    if (keys.shift || tool.selectOp == 1) return 1;
    return 0;
}

TToolCursor DidudCursor(const CDidudTool& tool, const CDidudControl& control, const TCursorState& s) {
    if (s.busy) return CurHourGlass;
    if (s.handMode == HandMove || s.keyMode == KeyHand) return CurHandMove;
    if (s.handMode == HandRotate || s.keyMode == KeyHandRot) return CurHandRot;
    if (s.keyMode == KeyZoomIn) return CurZoomIn;
    if (s.keyMode == KeyZoomOut) return CurZoomOut;
    // All five hits return, so while a transform runs neither the tool nor the remaining key modes
    // reach the cursor.
    if (s.transform) {
        switch (s.transformHit) {
            case TTransformHit::Corner: return CurCross2;
            case TTransformHit::EdgeTopBottom: return CurPathUD;
            case TTransformHit::EdgeLeftRight: return CurPathLR;
            case TTransformHit::Inside: return CurMove;
            case TTransformHit::Outside: return CurRotate;
        }
    }
    if (s.rulerSetup && tool.BrushSnappable()) return CurCross2;
    switch (s.keyMode) {
        case KeySpoit: return CurSpoit;
        case KeyBrushSize: return CurBrushSize;
        case KeyBasePoint: return CurCross;
        case KeyStampPick: return CurStampGet;
        case KeyStraight: return CurBrushStraight;
        default: break;
    }
    // Editing tools are refused on a layer that cannot change; the selections change only the mask.
    if (tool.TypeEdit() && (s.layer == TCursorLayer::None || s.layerLocked || s.layerHidden)) return CurNo;
    switch (tool.kind) {
        case tkBrush: return BrushCursor(tool, control, s);
        case tkFill: return FillCursor(tool);
        case tkGrad: return CurGradation;
        case tkDiv: return CurCross2;
        case tkText: return s.canAddText ? CurIBeam : CurNo;
        case tkPath: return PathCursor(s, tool);
        case tkSelect: return SelectCursor(tool, s);
        case tkMove: return MoveCursor(tool, control, s);
        case tkView: return ViewCursor(tool);
        default: return CurDefault;
    }
}

}  // namespace vuvo
