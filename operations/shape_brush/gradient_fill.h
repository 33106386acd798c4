// The gradient and texture fills of the active raster layer (1-, 8- or 32-bit), through the selection when
// it holds a tile, else over the whole layer. Each is one undo step of the changed rectangle and does
// nothing while the edit lock is set or when the layer is hidden or locked.
#pragma once

#include "algorithms/effect/texture_fill.h"
#include "core/dialog/progress.h"
#include "operations/frame/operation_context.h"
#include "tiles/tile/image_tile.h"

namespace vuvo {

// From the foreground colour at (x0, y0) to the background colour at (x1, y1) (canvas pixels), by the
// gradient options of the current settings; 1-bit layers take it as dots of the dither screen. Holds the
// edit lock; equal points do nothing; a cancel through the progress callback leaves layer and history as
// they were. "Gradation".
void EventFillGrad(const COperationContext& context, int x0, int y0, int x1, int y1, TProgressCallback progress);

// Paints each texture given (any may be null) placed by info, whose mask offset this sets to the layer's
// offset. "Fill (Texture)".
void EventFillTexture(const COperationContext& context, const CImageTile32* texture32, const CImageTile8* texture8,
                      const CImageTile1* texture1, CFilterTextureInfo* info);

}  // namespace vuvo
