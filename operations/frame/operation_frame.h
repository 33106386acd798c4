// The steps every operation shares: the edit lock, the active layer and current selection by index, the
// layer guard, and the bookkeeping of a changed selection mask.
#pragma once

#include "engine/document/engine.h"
#include "engine/selection/select.h"
#include "engine/undo/undo.h"
#include "operations/frame/operation_context.h"

namespace vuvo {

struct TOperationTarget {
    CDidudEngine* engine = nullptr;
    CDidudUndo* undo = nullptr;
    int layerIndex = -1;
    CDidudLayer* layer = nullptr;
    int selectIndex = -1;
    CDidudSelect* select = nullptr;
};

// The target of an operation, or false when the edit lock is set or the context has no document or
// history: the operation then does nothing at all.
bool OperationTarget(const COperationContext& context, TOperationTarget* target);

// The redraw marks of the context: the view it names, else its document's own view services.
ViewServices& OperationViews(const COperationContext& context);

// A layer whose pixels an operation may change: present, visible and not locked.
bool LayerEditable(const CDidudLayer* layer);

// Pushes the whole mask of the current selection with its kind.
void PushSelectRecord(const TOperationTarget& t, const char* label);

// After a mask change: rebuilds the outline (a rectangle's directly), stores the kind, then refreshes the
// selection's levels over r, the engine's working copy, the view and the edit stamp.
void SelectChanged(const COperationContext& context, const TOperationTarget& t, int32_t kind, const NRECT& r);
void SelectChangedRect(const COperationContext& context, const TOperationTarget& t, const NRECT& rect);
// The same for a mask built anew (the whole working copy refreshed).
void SelectChangedNew(const COperationContext& context, const TOperationTarget& t, int32_t kind, const NRECT& r);

}  // namespace vuvo
