// The temporary key modes: while Space, Shift, Ctrl or Alt is held, a press does something other than the
// current tool (move or turn the view, zoom, take a colour, change the brush size, set the base point, pick the
// clone source, draw a straight line). The mode is computed from the held keys and the tool; a drag keeps the
// mode it started with, so the dispatcher latches the value at the press.
#pragma once

#include <cstdint>

namespace vuvo {

class CDidudTool;
class CDidudControl;
class CDidudAlign;

enum TKeyMode : int {
    KeyNone = 0,
    KeyHand = 1,        // Space: move the view
    KeyHandRot = 2,     // Space + Shift: turn the view
    KeyZoomIn = 3,      // Space + Ctrl
    KeyZoomOut = 4,     // Space + Alt
    KeySpoit = 5,       // Alt: eyedropper
    KeyBrushSize = 6,   // Ctrl + Alt: brush-size drag
    KeyBasePoint = 7,   // Ctrl with a brush that draws from a base point
    KeyStampPick = 8,   // Alt with the stamp in copy mode: pick the clone source
    KeyStraight = 10,   // Shift: straight line from the end of the last stroke
};

// The keys the modes depend on; left and right variants are folded together.
struct THeldKeys {
    bool space = false;
    bool shift = false;
    bool ctrl = false;
    bool alt = false;

    bool None() const { return !space && !shift && !ctrl && !alt; }
    friend bool operator==(const THeldKeys&, const THeldKeys&) = default;
};

// Virtual-key numbers of the keys above, the dispatcher's key vocabulary.
inline constexpr uint16_t kVkShift = 0x10;
inline constexpr uint16_t kVkControl = 0x11;
inline constexpr uint16_t kVkMenu = 0x12;  // Alt
inline constexpr uint16_t kVkSpace = 0x20;

// The mode for the held keys with the current tool. Space wins over the other keys; a combination that no mode
// takes gives KeyNone, so the tool reads the keys itself (selection add/subtract, square shapes, ...).
TKeyMode KeyModeFor(const CDidudTool& tool, const CDidudControl& control, const THeldKeys& keys);

enum THandMode : int { HandNone = 0, HandMove = 1, HandRotate = 2 };

// What a drag does to the view: a drag started in the Space modes, with the view tool's hand or rotation, or
// with the middle button moves (1) or turns (2) the view; any other drag leaves it (0). latched is the mode
// taken at the press.
THandMode HandModeFor(const CDidudTool& tool, TKeyMode latched, bool middleButton);

// After any key event: the view shows the base-point marker while Ctrl is held. *mark is the view's flag;
// answers RefreshChildView when it changed while a base point is set, so the marker appears or goes.
int UpdateBrushSnapMark(bool* mark, bool ctrlHeld, const CDidudAlign& align);

}  // namespace vuvo
