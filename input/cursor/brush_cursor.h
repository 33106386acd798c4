// The brush cursor: the circle the view draws around the pointer while a brush tool hovers over the canvas,
// sized to the brush at full pressure, and for the clone stamp a faint second circle where it copies from.
// The dispatcher hands the result to the view (UpdateBrushCursor, DisplayBrushSize).
#pragma once

#include <cstdint>

namespace vuvo {

class CDidudTool;
class CDidudControl;
class CBrushInfo;

// The clone stamp's state: the source picked with Alt and the anchor of the stroke that copies from it.
struct TStampState {
    bool picked = false;
    int32_t srcX = 0;
    int32_t srcY = 0;
    bool anchored = false;
    int32_t anchorX = 0;
    int32_t anchorY = 0;
};

struct TBrushCursor {
    bool shown = false;   // a brush tool or the selection pen is current
    int size = 0;         // diameter in window pixels
    bool partial = false; // repaint only around the cursor: no key held, so no marker changes with it
    bool second = false;  // draw the clone source circle at the offset below
    int dx = 0;
    int dy = 0;

    friend bool operator==(const TBrushCursor&, const TBrushCursor&) = default;
};

// The brush record the tool draws with: the eraser, the pattern brush for the stamp, else the brush list's.
const CBrushInfo* ToolBrush(const CDidudTool& tool, const CDidudControl& control);

// The cursor for a hover (no drag) at the view's zoom; noKeydown tells that no key is held.
TBrushCursor BrushCursorFor(const CDidudTool& tool, const CDidudControl& control, double zoom, bool noKeydown,
                            const TStampState& stamp);

}  // namespace vuvo
