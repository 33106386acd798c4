// The layer window's commands on the painted area of a 1-bit or 8-bit layer: grow or shrink it by n pixels
// (a disc when rounded, else a square), and give every painted pixel of an 8-bit layer one density. With a
// selection only the selected part changes (1-bit where the mask is at least 128, 8-bit blended by the mask
// value). Each is one undo step, holds the edit lock for its run and does nothing while it is set, and
// leaves a locked layer alone. Other layer kinds get only the refresh.
#pragma once

#include <cstdint>

#include "core/dialog/progress.h"
#include "operations/frame/operation_context.h"

namespace vuvo {

void EventLayerExtend(const COperationContext& context, int n, bool rounded, TProgressCallback progress);
void EventLayerShrink(const COperationContext& context, int n, bool rounded, TProgressCallback progress);
void EventLayerHomogen(const COperationContext& context, uint8_t density, TProgressCallback progress);

}  // namespace vuvo
