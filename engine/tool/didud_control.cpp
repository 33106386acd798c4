/*
 * Gives the eraser and pattern brushes their starting settings, points brushNormal and the stroke
 * at the control's own normalBrush, and handles the two colours.
 */
#include "engine/tool/didud_control.h"

#include <utility>

namespace vuvo {

CDidudControl::CDidudControl() : brushNormal(&normalBrush) {
    stroke.SetInfo(&normalBrush);
    eraserBrush.SetErase();
    eraserBrush.minR = 0.0;
    patternBrush.SetPattern();
    patternBrush.size = 30.0;
}

void CDidudControl::SwapColor() { std::swap(color, colorBG); }

void CDidudControl::InitColor() {
    color = TBpp32{0xFF000000u};
    colorBG = TBpp32{0xFFFFFFFFu};
}

}  // namespace vuvo
