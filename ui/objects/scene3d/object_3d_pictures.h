// The 3D editor's small pictures, drawn in code: the X, Y and Z letters the scene puts beside the active
// object's axes, and the select, move and rotate icons of the tool strip (24 x 20 each).
#pragma once

#include "core/image/image32.h"

namespace vuvo {

inline constexpr int kObject3DToolIconWidth = 24;
inline constexpr int kObject3DToolIconHeight = 20;

// axis 0 X, 1 Y, 2 Z: a dark letter on transparent pixels.
CImage32 DrawObject3DAxisLetter(int axis);
// tool 0 select, 1 move, 2 rotate.
CImage32 DrawObject3DToolIcon(int tool);

}  // namespace vuvo
