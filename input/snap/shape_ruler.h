// The shape ruler applied to the press, drag and vertex points of the shape tools (fills, path, division,
// move, text, gradation and the selections other than the pen). With the ruler off the points stay exact.
#pragma once

#include "engine/snap/align.h"

namespace vuvo {

class CDidudTool;

// p snapped for the tool; align or grid null, a tool that does not snap, or shape kind off: p itself.
TAlignPoint SnapShapePoint(const CDidudTool& tool, const CDidudAlign* align, const CDidudGrid* grid, int dpi,
                           TAlignPoint p);

}  // namespace vuvo
