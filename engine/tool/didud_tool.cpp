/*
 * Holds the program's single tool object and answers questions about it. SetMode and GetMode find
 * the field to use through ModeField, while the remaining tests sort kinds and sub-modes into
 * groups by how they are operated or snapped. The groups overlap, so a new kind or sub-mode has to
 * be considered for each of them.
 */
#include "engine/tool/didud_tool.h"

#include "engine/tool/didud_control.h"

namespace vuvo {

CDidudTool& DidudTool() {
    static CDidudTool tool;
    return tool;
}

void CDidudTool::Copy(const CDidudTool* o) {
    kind = o->kind;
    brushMode = o->brushMode;
    fillMode = o->fillMode;
    selectMode = o->selectMode;
    pathMode = o->pathMode;
    moveMode = o->moveMode;
    viewMode = o->viewMode;
    extId = o->extId;
    selectOp = o->selectOp;
}

void CDidudTool::SetMode(int32_t m) {
    if (int32_t* field = ModeField(*this, kind)) *field = m;
}

int32_t CDidudTool::GetMode(int32_t ofKind) const {
    const int32_t* field = ModeField(*this, ofKind);
    return field ? *field : 0;
}

bool CDidudTool::UIPolygon(const CDidudControl* control) const {
    // 2 and 3 are lmPolyline and lmPolygon. For a brush the answer ends here, so the fill and
    // selection modes play no part.
    if (IsBrush()) return control && (control->lineMode == 2 || control->lineMode == 3);
    return IsSelectPolygon() || IsFillPolygon() || IsFillLine() || IsFillFrame();
}

bool CDidudTool::UICurve(const CDidudControl* control) const {
    return IsBrush() && control && control->lineMode == 6;
}

bool CDidudTool::UIRect() const {
    return IsSelectRect() || IsSelectEllipse() || IsFillRect() || IsFillEllipse() || IsFillFrameRect();
}

bool CDidudTool::UIShiftSnap() const { return IsGrad() || IsDiv() || IsViewRuler(); }

bool CDidudTool::TypeEdit() const {
    return kind == tkBrush || kind == tkFill || kind == tkPath || kind == tkMove || kind == tkText ||
           kind == tkGrad;
}

// The dot brush is the one brush sub-mode left out.
bool CDidudTool::TypeBrush() const {
    return IsBrushBrush() || IsBrushStamp() || IsBrushErase() || IsSelectPen();
}

bool CDidudTool::TypeBrushScript() const { return IsBrushBrush() || IsSelectPen(); }

bool CDidudTool::BrushSnappable() const { return IsBrush() || IsSelectPen(); }

bool CDidudTool::ShapeSnappable() const {
    switch (kind) {
        case tkFill:
        case tkPath:
        case tkDiv:
        case tkMove:
        case tkText:
        case tkGrad: return true;
        // The selection pen is left to BrushSnappable, which accepts it.
        case tkSelect: return selectMode != smPen;
        default: return false;
    }
}

}  // namespace vuvo
