/*
 * Chooses the brush record for the current tool and derives the hover circle from it as a plain
 * value, keeping no state between calls.
 */
#include "input/cursor/brush_cursor.h"

#include "engine/tool/didud_control.h"
#include "engine/tool/didud_tool.h"

namespace vuvo {

const CBrushInfo* ToolBrush(const CDidudTool& tool, const CDidudControl& control) {
    if (tool.IsBrushErase()) return &control.eraserBrush;
    if (tool.IsBrushStamp()) return &control.patternBrush;
    return control.BrushNormal();
}

TBrushCursor BrushCursorFor(const CDidudTool& tool, const CDidudControl& control, double zoom, bool noKeydown,
                            const TStampState& stamp) {
    TBrushCursor cursor;
    const CBrushInfo* brush = ToolBrush(tool, control);
    if (!(tool.IsBrush() || tool.IsSelectPen()) || brush == nullptr) return cursor;
    cursor.shown = true;
    // The cast truncates: a width of 7.5 at zoom 1.5 is 11.25 and gives 11.
    cursor.size = static_cast<int>(brush->Width(1.0) * zoom);
    cursor.partial = noKeydown;
    if (tool.IsBrushStamp() && control.stampMode == 0 && stamp.picked && stamp.anchored) {
        cursor.second = true;
        // Source (100, 40) with anchor (130, 50) gives the offset (-30, -10).
        cursor.dx = stamp.srcX - stamp.anchorX;
        cursor.dy = stamp.srcY - stamp.anchorY;
    }
    return cursor;
}

}  // namespace vuvo
