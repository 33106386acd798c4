// The bracket that makes a filter run on the active layer's pixels one undoable step: the caller asks
// EventFilterBefore, runs the filter on the layer's image of its depth over FilterArea through the
// selection, then calls EventFilterAfter, whatever the filter answered (a cancelled filter keeps its record,
// so undo restores the area). Neither tests the edit lock or repaints; the caller does both as it needs.
#pragma once

#include <string>

#include "core/geometry/rect.h"
#include "operations/frame/operation_context.h"

namespace vuvo {

// What a filter of the active layer may change, in layer coordinates: the selection's allocated cells
// moved by minus the layer's offset when the selection holds a tile, else the layer's whole image of its
// depth. False (area null) for no layer or a vector, text or folder layer.
bool FilterArea(const COperationContext& context, NRECT* area);

// Records the filter area under the label. False, recording nothing, when the filter must not run: no
// bitmap layer, or the layer is locked.
bool EventFilterBefore(const COperationContext& context, const std::string& label);
// Uniform tiles become fills; the layer's levels, thumbnail, working copy, dirty area and edit marks follow
// the filtered area. Nothing for a layer the bracket refused.
void EventFilterAfter(const COperationContext& context);

}  // namespace vuvo
