/*
 * Resolves a context into the document, history, layer and selection an operation works on, and
 * carries a changed selection mask through to its outline, kind and refresh. A true answer from
 * OperationTarget promises a document and a history only, so the caller still tests the layer and
 * the selection for null. An operation on the mask pushes its record first, changes the mask, then
 * calls one of the SelectChanged functions.
 */
#include "operations/frame/operation_frame.h"

#include "engine/undo/after.h"
#include "engine/working/edit_lock.h"

namespace vuvo {

bool OperationTarget(const COperationContext& context, TOperationTarget* target) {
    if (EventLocked() || context.engine == nullptr || context.undo == nullptr) return false;
    CDidudEngine& doc = *context.engine;
    target->engine = &doc;
    target->undo = context.undo;
    // An empty list gives -1, whatever its current index still holds.
    target->layerIndex = doc.layers.count > 0 ? doc.layers.current : -1;
    target->layer = doc.LayerAt(target->layerIndex);
    target->selectIndex = doc.selects.count > 0 ? doc.selects.current : -1;
    target->select = doc.SelectAt(target->selectIndex);
    return true;
}

ViewServices& OperationViews(const COperationContext& context) {
    if (context.engine != nullptr) return context.engine->Views(context.view);
    return context.view != nullptr ? *context.view : CurrentViewServices();
}

bool LayerEditable(const CDidudLayer* layer) { return layer != nullptr && layer->visible && !layer->locked; }

void PushSelectRecord(const TOperationTarget& t, const char* label) {
    const NRECT whole(0, 0, t.engine->width, t.engine->height);
    // The kind is recorded as it stands, so this has to run before SelectChanged stores a new one.
    t.undo->PushUndoSelectRect(t.select->mask, &whole, t.selectIndex, t.select->selectType, label);
}

void SelectChanged(const COperationContext& context, const TOperationTarget& t, int32_t kind, const NRECT& r) {
    CDidudSelect* s = t.select;
    // The outline is derived from the mask, so the mask must be final by now.
    s->ants.GetRegion(&s->mask);
    s->selectType = kind;
    CDidudAfter::SelectEdit(context.view, *t.engine, s, r.x, r.y, r.w, r.h);
}

void SelectChangedRect(const COperationContext& context, const TOperationTarget& t, const NRECT& rect) {
    CDidudSelect* s = t.select;
    s->ants.GetRegionRect(&s->mask, rect.x, rect.y, rect.w, rect.h);
    s->selectType = kSelectRect;
    CDidudAfter::SelectEdit(context.view, *t.engine, s, rect.x, rect.y, rect.w, rect.h);
}

void SelectChangedNew(const COperationContext& context, const TOperationTarget& t, int32_t kind, const NRECT& r) {
    CDidudSelect* s = t.select;
    s->ants.GetRegion(&s->mask);
    s->selectType = kind;
    CDidudAfter::SelectEditNew(context.view, *t.engine, s, r.x, r.y, r.w, r.h);
}

}  // namespace vuvo
