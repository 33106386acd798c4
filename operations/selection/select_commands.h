// The commands that work on the selection mask alone. Each is one undo step holding the whole mask and its
// kind; each does nothing while the edit lock is set. None repaints: the caller redraws the window.
#pragma once

#include "core/dialog/progress.h"
#include "operations/frame/operation_context.h"

namespace vuvo {

void EventSelectClear(const COperationContext& context);
void EventSelectAll(const COperationContext& context);
void EventSelectInverse(const COperationContext& context);
// Grows or shrinks by a pixel count: a disc when rounded, a square otherwise.
void EventSelectExtend(const COperationContext& context, int pixels, bool rounded, TProgressCallback progress);
void EventSelectShrink(const COperationContext& context, int pixels, bool rounded, TProgressCallback progress);
void EventSelectGauss(const COperationContext& context, int radius, TProgressCallback progress);
// Replaces the selection by the bounding rectangle of its selected pixels.
void EventSelectRectize(const COperationContext& context, TProgressCallback progress);
// Moves the mask by whole pixels; what leaves the canvas is lost.
void EventSelectMove(const COperationContext& context, int dx, int dy);

}  // namespace vuvo
