// Mirror (left to right) and flip (upside down) of the active layer or of its selected part, from the layer
// window. A free-form selection moves the selected pixels and the mask together; another selection mirrors
// the pixels inside its bounds in place; without a selection the whole layer image turns about its centre.
// Vector layers turn their selected objects (the caller records the layer first). One undo step each;
// the update flags, or 0 for a locked layer, which is left as it is.
#pragma once

#include "core/geometry/rect.h"
#include "operations/frame/operation_context.h"
#include "tiles/tile/image_tile.h"

namespace vuvo {

int EventLayerMirror(const COperationContext& context);
int EventLayerUpsideDown(const COperationContext& context);

// The part of the layer image under the mask, inside rect (canvas), mirrored (or flipped, mirror false) in
// place: cut out of the layer, turned, and laid back. The mask's origin lies at (ox, oy) in the layer.
void MirrorSelected32(CImageTile32* image, CImageTile8* mask, const NRECT& rect, int ox, int oy, bool mirror);
void MirrorSelected8(CImageTile8* image, CImageTile8* mask, const NRECT& rect, int ox, int oy, bool mirror);
void MirrorSelected1(CImageTile1* image, CImageTile8* mask, const NRECT& rect, int ox, int oy, bool mirror);

}  // namespace vuvo
