// Changes to the structure of the layer stack, one undo step each: adding a layer of a kind, duplicating,
// removing, merging down, merging a folder, converting a layer's depth, and reordering (a drop in the layer
// list, one step up or down). The engine does the structural work; these choose the call, guard it, push
// the record and keep the active layer valid. None tests the edit lock.
#pragma once

#include "operations/frame/operation_context.h"

namespace vuvo {

class CDidudView;

// Kinds of EventLayerAdd.
enum TLayerAddKind : int {
    kAddFolder = 0,
    kAdd1 = 1,
    kAdd8 = 8,
    kAdd32 = 32,
    kAddVector = -1,
    kAddText = -2,
    kAdd3D = -3,
};

// The flags of a drop in the layer list.
inline constexpr int kInsertFlags = 0x920;

// The new layer goes directly above the active one (into an open active folder, else into the active
// layer's folder) and is clipped when the layer above the active one is. A 3D layer is placed at the
// centre of view (the canvas centre without one). Other kinds and a full stack do nothing.
void EventLayerAdd(const COperationContext& context, int kind, const CDidudView* view = nullptr);
void EventLayerDuplicate(const COperationContext& context);
void EventLayerRemove(const COperationContext& context);
void EventLayerMergeDown(const COperationContext& context);
void EventLayerMergeFolder(const COperationContext& context);
void EventLayerConvert1(const COperationContext& context);
void EventLayerConvert8(const COperationContext& context, bool applyColor);
void EventLayerConvert32(const COperationContext& context);
// The layer at source (a folder with its contents) goes directly below the layer now at target (on top for
// target = count); parent is the id of the folder it was dropped onto, or -1. Answers kInsertFlags after a
// move, and for a folder dropped directly above one of its own children, which changes nothing; any other
// drop that is refused or leaves the stack as it was answers 0. A refused drop records nothing.
int EventLayerInsert(const COperationContext& context, int target, int source, int parent);
// One step up or down for the active layer, entering and leaving folders on the way.
void EventLayerInsertUpper(const COperationContext& context);
void EventLayerInsertLower(const COperationContext& context);

}  // namespace vuvo
