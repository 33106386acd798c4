/*
 * Chooses what the held keys make of a press and what a drag then does to the view. KeyModeFor
 * starts with Space and asks the tool and the control whether a combination means anything to
 * them. Its answer, latched at the press, is what HandModeFor weighs against the middle button and
 * the view tools. UpdateBrushSnapMark stands apart and keeps a flag in step with Ctrl.
 */
#include "input/key_mode.h"

#include "engine/snap/align.h"
#include "engine/tool/didud_control.h"
#include "engine/tool/didud_tool.h"
#include "engine/update_flags.h"

namespace vuvo {

namespace {

bool StampCopies(const CDidudTool& tool, const CDidudControl& control) {
    return tool.IsBrushStamp() && control.stampMode == 0;
}

// Tools whose press may take a colour instead: everything that paints with the foreground colour.
bool TakesSpoit(const CDidudTool& tool, const CDidudControl& control) {
    if (tool.IsBrush()) return !StampCopies(tool, control);
    return tool.IsSelectPen() || tool.IsFill() || tool.IsGrad() || tool.IsText();
}

}  // namespace

TKeyMode KeyModeFor(const CDidudTool& tool, const CDidudControl& control, const THeldKeys& keys) {
    if (keys.space) {
        // Shift is asked first, so Space + Shift + Ctrl turns the view instead of zooming.
        if (keys.shift) return KeyHandRot;
        if (keys.ctrl) return KeyZoomIn;
        if (keys.alt) return KeyZoomOut;
        return KeyHand;
    }
    const bool brushLike = tool.IsBrush() || tool.IsSelectPen();
    // From here on a mode needs its exact combination: Ctrl + Shift matches none and ends at
    // KeyNone.
    if (keys.ctrl && keys.alt && !keys.shift) return brushLike ? KeyBrushSize : KeyNone;
    if (keys.alt && !keys.ctrl && !keys.shift) {
        if (StampCopies(tool, control)) return KeyStampPick;
        return TakesSpoit(tool, control) ? KeySpoit : KeyNone;
    }
    if (keys.ctrl && !keys.alt && !keys.shift) {
        const CBrushInfo* brush = control.BrushNormal();
        return tool.IsBrushBrush() && brush != nullptr && brush->useBase ? KeyBasePoint : KeyNone;
    }
    // The straight line goes through the shape fill of the layer, which the selection pen must not touch.
    if (keys.shift && !keys.ctrl && !keys.alt)
        return tool.IsBrush() && control.lineMode == lmFreehand ? KeyStraight : KeyNone;
    return KeyNone;
}

THandMode HandModeFor(const CDidudTool& tool, TKeyMode latched, bool middleButton) {
    if (middleButton || latched == KeyHand) return HandMove;
    if (latched == KeyHandRot) return HandRotate;
    // Any other latched mode overrides the view tools: KeyZoomIn keeps the rotate tool from
    // turning the view.
    if (latched != KeyNone) return HandNone;
    if (tool.IsViewMove()) return HandMove;
    if (tool.IsViewRot()) return HandRotate;
    return HandNone;
}

int UpdateBrushSnapMark(bool* mark, bool ctrlHeld, const CDidudAlign& align) {
    if (*mark == ctrlHeld) return 0;
    *mark = ctrlHeld;
    const TAlignPoint base = align.marks[0];
    // Both coordinates at -1.0 mean that no base point is set; (-1, 40) still counts as set.
    return base.x != -1.0 || base.y != -1.0 ? RefreshChildView : 0;
}

}  // namespace vuvo
