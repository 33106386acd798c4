// The placed curve ruler on the canvas: presses on the controls the overlay drew with it move, turn, scale,
// flip and reshape it; the 3D ruler's set-up press picks its scene.
#pragma once

#include "engine/snap/align.h"

namespace vuvo {

class CDidudTool;

// The curve ruler takes presses on its controls: chosen, its set-up done, two points or more, and a tool
// whose strokes follow the brush rulers.
bool CurveRulerEditable(const CDidudAlign& align, const CDidudTool& tool);

}  // namespace vuvo
