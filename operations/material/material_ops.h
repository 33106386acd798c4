// The materials of a raster layer: pictures and panel frames pinned on it, kept as a list drawn in order
// (a higher index on top). Each operation is one step of the history on the active layer and marks the
// document edited; none waits for the edit lock.
#pragma once

#include <string>

#include "core/image/image32.h"
#include "operations/frame/operation_context.h"

namespace vuvo {

// Adds a copy of the picture at (x, y), in grey on a 1- or 8-bit layer; the caller's picture is left as it
// was. False when the active layer is not a raster layer, the list is full (1024) or memory runs out;
// nothing is recorded then.
bool EventAddMaterial(const COperationContext& context, const CImage32& picture, int x, int y);

// Adds a panel frame rectangle of frame width fw: in the foreground colour when useForeground, else opaque
// black; grey by the foreground's luminance on an 8-bit layer; black or white by whether the foreground
// counts as ink on a 1-bit layer. False as above.
bool EventAddMaterialKoma(const COperationContext& context, int x, int y, int w, int h, int fw, bool useForeground);

// Deletes the current material.
void EventDeleteMaterial(const COperationContext& context);

// Gives the current material back its natural scale and/or no rotation.
void EventResetMaterial(const COperationContext& context, bool resetScale, bool resetRotation,
                        const std::string& label);

// Moves the current material one place up (drawn later) or down; nothing at the end of the list.
void EventUpperMaterial(const COperationContext& context, const std::string& label);
void EventLowerMaterial(const COperationContext& context, const std::string& label);

// Draws every material into the layer's pixels where the canvas shows them, then deletes them all.
void EventMergeMaterial(const COperationContext& context, const std::string& label);

}  // namespace vuvo
