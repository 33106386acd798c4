// The canvas limits shared by the document, its layers and its selections.
#pragma once

#include <algorithm>

namespace vuvo {

// Canvas sides are kept within 1 .. kCanvasMaxSide.
inline constexpr int kCanvasMaxSide = 32760;

// A side clamped to 1 .. kCanvasMaxSide.
inline int ClampCanvasSide(int side) { return std::clamp(side, 1, kCanvasMaxSide); }

}  // namespace vuvo
