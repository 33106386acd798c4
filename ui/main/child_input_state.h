// What the document window remembers of its pointer and keys between events: the last press (which button,
// where, and when for the middle button, whose quick release opens a pop-up), the last tool key, and
// whether the pointer is over the canvas.
#pragma once

#include <cstdint>

#include "input/event_types.h"

namespace vuvo {

struct TChildInputState {
    int PressButton = ButtonLeft;
    uint64_t MiddlePressTick = 0;
    // When the last key went down or up; a lone Alt released soon after is the window's, not the menu's.
    uint64_t KeyTick = 0;
    int PressX = 0;
    int PressY = 0;
    bool CursorInside = false;
};

}  // namespace vuvo
