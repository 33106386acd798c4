/*
 * Runs the commands that reshape the whole document: turning, cropping to the selection,
 * flattening all but the text layers, and deleting draft layers. Each checks its conditions first
 * and answers 0 with the document unchanged when they fail, otherwise the update flags for the
 * windows to redraw. Turning, flattening and draft deletion push their record before changing
 * anything, because it has to capture the old document. Only cropping asks for the edit lock.
 */
#include "operations/mirror/canvas_commands.h"

#include <memory>
#include <vector>

#include "engine/composite/raster.h"
#include "engine/selection/select.h"
#include "engine/settings/progress_glue.h"
#include "engine/settings/system.h"
#include "engine/undo/after.h"
#include "engine/update_flags.h"
#include "engine/working/edit_lock.h"
#include "operations/frame/operation_frame.h"
#include "platform/wait_cursor.h"

namespace vuvo {

namespace {

// 0xAA0: the document window, the navigator, the object window and the layer window, rebuilt.
constexpr int kDocumentFlags = RefreshNaviResize | RefreshObjectResize | RefreshChildResize | RefreshLayerResize;
constexpr int kTrimFlags = RefreshLayerView | RefreshNaviView;  // 0x11

// One way of turning, under the label shown for it, the value the history stores and the number
// the engine's Rotate takes.
struct TRotation {
    const char* label;
    TUndoRotType recorded;
    int engineKind;
};

// Indexed directly by the command argument, so the rows must stay in the order of the values from
// kRotateRight to kRotate180.
constexpr TRotation kRotations[] = {
    {"Rotate (Right)", kUndoRotRight, 0},
    {"Rotate (Left)", kUndoRotLeft, 1},
    {"Rotate (Mirror)", kUndoMirror, 2},
    {"Rotate (Upside Down)", kUndoUpsideDown, 3},
    {"Rotate (180deg)", kUndo180, 4},
};

// Guards the table: both users index it only after this test.
bool ValidRotation(int argument) { return argument >= kRotateRight && argument <= kRotate180; }

}  // namespace

std::string RotateLabel(int argument) { return ValidRotation(argument) ? kRotations[argument].label : ""; }

int EventRotate(const COperationContext& context, int argument) {
    // An unknown argument turns nothing, so it neither marks the document edited nor asks for a redraw: an
    // unchanged document would otherwise ask to be saved.
    if (context.engine == nullptr || context.undo == nullptr || !ValidRotation(argument)) return 0;
    const CWaitCursor wait;
    const TRotation& r = kRotations[argument];
    context.undo->PushUndoRotate(kUndoRotate, r.recorded, r.label);
    context.engine->Rotate(r.engineKind, DidudCallback());
    context.engine->Edit();
    return kDocumentFlags;
}

int EventTrim(const COperationContext& context, TProgressCallback progress) {
    TOperationTarget t;
    if (!OperationTarget(context, &t)) return 0;
    // Taken after OperationTarget, which answers false while the lock is set.
    const CEditLock lock;
    if (!lock || !SelectHasContent(t.select)) return 0;
    CDidudSelect* select = t.select;
    const NRECT bounds = select->mask.AllocatedRectDetail();
    // Null, or the one-pixel answer for cells that hold no selected pixel: there is nothing to crop to.
    if (bounds.w <= 0 || bounds.h <= 0 || (bounds == NRECT(0, 0, 1, 1) && select->mask.PixelGet(0, 0).c == 0))
        return 0;
    // The bounds are a copy, so clearing the mask does not lose them. A rectangular selection
    // would merely cover the whole cropped canvas; selections of other kinds are still in place
    // when the crop runs.
    if (select->selectType == kSelectRect) select->Clear();
    t.engine->Trim(bounds, progress);
    return kTrimFlags;
}

int EventMergeWithoutTextLayer(const COperationContext& context) {
    if (context.engine == nullptr || context.undo == nullptr) return 0;
    CDidudEngine& doc = *context.engine;
    const CWaitCursor wait;
    CImageTile32 merged;
    // A failure here returns before anything is recorded or removed.
    if (!merged.Resize(doc.width, doc.height)) return 0;
    CRasterizeOption opt;
    opt.bgColor = Bpp32(0);
    opt.skipText = true;
    // Drawn while all layers still exist, over a background of colour value 0 and without the
    // text, which is kept as layers instead.
    doc.Raster()->Rasterize(&merged, &opt);
    // Deep enough copies are needed because the originals are removed below. They are gathered
    // from index 0 upwards, so the texts are added back in their old order.
    std::vector<std::unique_ptr<CDidudLayer>> texts;
    for (int i = 0; i < doc.layers.count; ++i) {
        const CDidudLayer* layer = doc.LayerAt(i);
        if (layer->type != kLayerText) continue;
        texts.push_back(std::make_unique<CDidudLayer>());
        texts.back()->Copy(layer, &doc);
    }
    // Pushed after the raster and the text copies are ready, and before the first layer goes.
    context.undo->PushUndoCore(doc, "Merge");
    while (doc.layers.count > 0) doc.RemoveLayer(doc.layers.count - 1);
    int index = 0;
    CDidudLayer* base = doc.AddLayer32(&index, false);
    if (base != nullptr) {
        base->image32.Copy(merged);
        base->OnUpdate();
    }
    for (const std::unique_ptr<CDidudLayer>& kept : texts) {
        CDidudLayer* text = doc.AddLayerText(&index, false);
        if (text == nullptr) break;
        // The copy keeps the new layer's place in this stack: its id, and the root as its parent.
        const int32_t id = text->id;
        text->Copy(kept.get(), &doc);
        text->id = id;
        text->parentId = -1;
        text->OnUpdate();
    }
    doc.SetActive(doc.layers.count - 1);
    doc.UpdateCopy();
    doc.Edit();
    return kDocumentFlags;
}

// The two tests differ: the first reads the layer's own flag, the second asks the document's
// LayerDraft about the index. A document where no layer would survive answers false, so deletion
// cannot leave it empty.
bool CanDraftDelete(const COperationContext& context) {
    if (context.engine == nullptr) return false;
    const CDidudEngine& doc = *context.engine;
    bool draft = false, survivor = false;
    for (int i = 0; i < doc.layers.count; ++i) {
        if (doc.LayerAt(i)->draft) draft = true;
        if (!doc.LayerDraft(i)) survivor = true;
    }
    return draft && survivor;
}

int EventDraftDelete(const COperationContext& context) {
    if (context.undo == nullptr || !CanDraftDelete(context)) return 0;
    CDidudEngine& doc = *context.engine;
    const CWaitCursor wait;
    context.undo->PushUndoCore(doc, "Delete Draft");
    // The ant timer draws nothing while layers disappear.
    bool* ants = doc.system != nullptr ? &doc.system->antsShown : nullptr;
    // The old state is remembered rather than assumed, so ants that were already hidden stay
    // hidden afterwards. Without a system both steps are skipped.
    const bool antsWere = ants != nullptr && *ants;
    if (ants != nullptr) *ants = false;
    // Removing a layer shifts those above it, so the search starts again from the bottom each
    // time: with drafts at 1 and 3, removing 1 brings the other down to 2. The starting count
    // bounds the number of rounds.
    for (int guard = doc.layers.count; guard > 0; --guard) {
        int lowest = -1;
        for (int i = 0; i < doc.layers.count && lowest < 0; ++i)
            if (doc.LayerAt(i)->draft) lowest = i;
        if (lowest < 0) break;
        doc.RemoveLayer(lowest);
    }
    doc.Edit();
    // The indexes have changed, so the top remaining layer becomes the active one.
    doc.SetActive(doc.layers.count - 1);
    if (ants != nullptr) *ants = antsWere;
    return kDocumentFlags;
}

}  // namespace vuvo
