// Committing the transform set up on the floating selection (rotate and scale, free four-corner warp, mesh
// warp) to the active layer, or to every raster layer inside the active folder: the layer is put back as it
// was before the lift, one undo step is recorded, the source area emptied and the lifted pixels mapped in.
#pragma once

#include <vector>

#include "operations/frame/operation_context.h"
#include "tiles/transform/texture_map.h"

namespace vuvo {

class CDidudViewFloating;

// sampling: 0 nearest neighbour, 1 bilinear, 2 bicubic (1-bit layers always use 0). Answers 0x123 when the
// transform was committed; 0 when nothing changed (a transform that moves nothing, or no document).
int EventLayerTransform(const COperationContext& context, CDidudViewFloating* floating, int sampling);

// The four free corners as mapper vertices over a source of width x height, top-left first, clockwise.
void EventGetFreeVertex(CTexMapVertex& out, const CDidudViewFloating* floating, int width, int height);
// The mesh as rows of vertices over a source of width x height.
void EventGetMeshVertex(std::vector<std::vector<TTexMapVertex>>& out, const CDidudViewFloating* floating,
                        int width, int height);

// The reduced level a mapping at zoom z reads: 0 for the full source, else n in 1 .. 6 (the source reduced
// 2^n-fold, zooms then multiplied by 2^n).
int TransformLevel(double zoom);
// The cells per side of the grid a free warp of a width x height source is drawn with.
int FreeGridCount(int width, int height);

}  // namespace vuvo
