/*
 * Works out which part of the active bitmap layer a filter may change, records it for undo before
 * the filter runs, and compacts and refreshes the layer afterwards. Both ends of the bracket
 * compute the area afresh from the selection and the layer offset, so the active layer, its offset
 * and the selection must stay the same between the two calls, or the refreshed area would differ
 * from the recorded one.
 */
#include "operations/filter_bracket/filter_bracket.h"

#include "engine/layer/layer_kind.h"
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
        // Mask cells are in canvas coordinates: with ofsx 100, a cell starting at canvas x 256
        // starts at layer x 156. The result is not clipped, so it can be negative or reach past
        // the image.
        const NRECT r = select->mask.AllocatedRect();
        *area = NRECT(r.x - layer->ofsx, r.y - layer->ofsy, r.w, r.h);
        return true;
    }
    // When the dispatch answers false, the size comes from the 1-bit image; the recording and the
    // compacting below fall back in the same way.
    const auto whole = [&](auto kind) { *area = NRECT(0, 0, kind.Image(*layer).width, kind.Image(*layer).height); };
    if (!DispatchByLayerKind(*layer, whole)) whole(TLayerKind1{});
    return true;
}

bool EventFilterBefore(const COperationContext& context, const std::string& label) {
    CDidudLayer* layer = nullptr;
    int index = -1;
    NRECT area;
    if (!Target(context, &layer, &index) || layer->locked || !FilterArea(context, &area)) return false;
    CDidudUndo& undo = *context.undo;
    const auto record = [&](auto kind) { undo.PushUndoRect(kind.Image(*layer), &area, index, label); };
    if (!DispatchByLayerKind(*layer, record)) record(TLayerKind1{});
    return true;
}

void EventFilterAfter(const COperationContext& context) {
    CDidudLayer* layer = nullptr;
    int index = -1;
    NRECT area;
    if (!Target(context, &layer, &index) || layer->locked || !FilterArea(context, &area)) return;
    const auto optimize = [&](auto kind) {
        auto& image = kind.Image(*layer);
        // The compacting covers the whole image, while the refresh below is limited to the filter
        // area.
        const NRECT whole(0, 0, image.width, image.height);
        image.Optimize(&whole);
    };
    if (!DispatchByLayerKind(*layer, optimize)) optimize(TLayerKind1{});
    CDidudAfter::LayerEdit(context.view, *context.engine, layer, area);
}

}  // namespace vuvo
