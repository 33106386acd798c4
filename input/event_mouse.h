// CDidudEventMouse: the press and drag state of the canvas input, its positions and the stamp tool's clone
// source.
#pragma once

#include <cstdint>

#include "input/event_types.h"

namespace vuvo {

class CDidudEventMouse {
public:
    // Everything of a press and its drag; the stamp source and the last positions stay.
    void Reset() {
        pressed = false;
        dragging = false;
        selectDrag = false;
        drag = TDragKind::None;
        handMode = 0;
        selMoveX = selMoveY = 0.0;
    }
    int HandMode() const { return handMode; }

    bool pressed = false;
    bool dragging = false;
    int button = 0;
    double lastImageX = 0.0, lastImageY = 0.0;
    double pressImageX = 0.0, pressImageY = 0.0;
    double divX = 0.0, divY = 0.0;
    double pressClientX = 0.0, pressClientY = 0.0;
    double lastClientX = 0.0, lastClientY = 0.0;
    bool selectDrag = false;
    bool stampPicked = false;
    int32_t stampSrcX = 0, stampSrcY = 0;
    bool stampPending = false;
    int32_t stampAnchorX = 0, stampAnchorY = 0;
    TDragKind drag = TDragKind::None;
    int latchedMode = KeyNone;
    int handMode = 0;
    double selMoveX = 0.0, selMoveY = 0.0;
};

}  // namespace vuvo
