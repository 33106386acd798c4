// The small types of the canvas input: buttons, commands, key modes, drag kinds and the key codes the
// dispatcher speaks (the Windows virtual-key numbers, kept as its key vocabulary).
#pragma once

#include <cstdint>

#include "input/key_mode.h"

namespace vuvo {

enum TButtonType : int { ButtonLeft = 1, ButtonRight = 2, ButtonMiddle = 4 };
enum TDidudEvent : int {
    EvSelectAll = 0, EvSelectInverse = 1, EvSelectClear = 2, EvClearSelected = 3, EvFillSelected = 4, EvCut = 5,
    EvCopy = 6
};
enum class TDragKind {
    None, Stroke, PendingErase, Rubber, Polygon, SelectMove, Move, MovePart, Rotate, Transform, Anchor, Material,
    Hand, HandRot, Zoom, Spoit, BrushSize, Ruler, RulerSetup, CurveEdit, MaterialRotate, CurveRuler
};

inline constexpr uint16_t kVkBack = 0x08;
inline constexpr uint16_t kVkReturn = 0x0D;
inline constexpr uint16_t kVkEscape = 0x1B;

}  // namespace vuvo
