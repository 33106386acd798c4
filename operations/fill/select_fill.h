// Painting and erasing the active bitmap layer through the current selection: fill the selected pixels,
// fill a band along the selection's border, clear the selected pixels. Each is one undo step of the
// layer's pixels and answers the update flags, or 0 when it refused (edit lock set, layer hidden or
// locked, a mouse button held on the canvas for fill and clear, no selection for the border).
#pragma once

#include "core/dialog/progress.h"
#include "core/pixel/pixel.h"
#include "tiles/tile/image_tile.h"
#include "operations/frame/operation_context.h"

namespace vuvo {

enum TBorderPosition : int { kBorderInside = 0, kBorderOutside = 1, kBorderLine = 2 };

int EventFillSelect(const COperationContext& context, TBpp32 colour);
// With the foreground colour of the current settings.
int EventFillSelect(const COperationContext& context);
int EventFillSelectBorder(const COperationContext& context, TBpp32 colour, int position, int width, bool rounded,
                          TProgressCallback progress);
int EventClearSelect(const COperationContext& context);

}  // namespace vuvo
