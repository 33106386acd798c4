#include "operations/filter_bracket/filter_bracket.h"

#include "engine/undo/after.h"
#include "operations/fill/select_fill.h"
#include "operations/frame/operation_frame.h"

namespace vuvo {

namespace {

// The bracket's own target: the document and its history, with no edit-lock test.
bool Target(const COperationContext& context, CDidudLayer** layer, int* index) {
    if (context.engine == nullptr || context.undo == nullptr) return false;
    CDidudEngine& doc = *context.engine;
    *index = doc.ActiveIndex();
    *layer = doc.LayerAt(*index);
    return *layer != nullptr && (*layer)->TypeBitmap();
}

}  // namespace

bool FilterArea(const COperationContext& context, NRECT* area) {
    *area = NRECT();
    CDidudLayer* layer = nullptr;
    int index = -1;
    if (!Target(context, &layer, &index)) return false;
    const CDidudSelect* select = context.engine->ActiveSelect();
    if (select != nullptr && select->mask.HasAnyTile()) {
        const NRECT r = select->mask.AllocatedRect();
        *area = NRECT(r.x - layer->ofsx, r.y - layer->ofsy, r.w, r.h);
        return true;
    }
    switch (layer->type) {
        case kLayer32: *area = NRECT(0, 0, layer->image32.width, layer->image32.height); break;
        case kLayer8: *area = NRECT(0, 0, layer->image8.width, layer->image8.height); break;
        default: *area = NRECT(0, 0, layer->image1.width, layer->image1.height); break;
    }
    return true;
}

bool EventFilterBefore(const COperationContext& context, const std::string& label) {
    CDidudLayer* layer = nullptr;
    int index = -1;
    NRECT area;
    if (!Target(context, &layer, &index) || layer->locked || !FilterArea(context, &area)) return false;
    CDidudUndo& undo = *context.undo;
    switch (layer->type) {
        case kLayer32: undo.PushUndoRect(layer->image32, &area, index, label); break;
        case kLayer8: undo.PushUndoRect(layer->image8, &area, index, label); break;
        default: undo.PushUndoRect(layer->image1, &area, index, label); break;
    }
    return true;
}

void EventFilterAfter(const COperationContext& context) {
    CDidudLayer* layer = nullptr;
    int index = -1;
    NRECT area;
    if (!Target(context, &layer, &index) || layer->locked || !FilterArea(context, &area)) return;
    switch (layer->type) {
        case kLayer32: {
            const NRECT whole(0, 0, layer->image32.width, layer->image32.height);
            layer->image32.Optimize(&whole);
            break;
        }
        case kLayer8: {
            const NRECT whole(0, 0, layer->image8.width, layer->image8.height);
            layer->image8.Optimize(&whole);
            break;
        }
        default: {
            const NRECT whole(0, 0, layer->image1.width, layer->image1.height);
            layer->image1.Optimize(&whole);
            break;
        }
    }
    CDidudAfter::LayerEdit(context.view, *context.engine, layer, area);
}

}  // namespace vuvo
