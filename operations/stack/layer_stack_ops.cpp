/*
 * Carries out structural edits of the layer stack and pushes an undo record for them. The stack is
 * one flat list from bottom to top: a folder's contents lie directly below the folder, and nesting
 * is held in parentId alone, so a step can change a layer's position, its parent or both. Guards
 * run before the record is pushed. Removing, merging, converting and reordering push it before the
 * change, while adding, and copying a single layer, push it afterwards because the new layer's
 * index is needed. Layer pointers stay usable across a reorder where indexes do not, hence the
 * lookups by pointer at the end of a step.
 */
#include "operations/stack/layer_stack_ops.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/document/engine.h"
#include "engine/services/view_services.h"
#include "engine/undo/undo.h"
#include "operations/frame/operation_frame.h"
#include "threed/object3d.h"
#include "vector/object/vector_object.h"
#include "view/view.h"

namespace vuvo {

namespace {

bool Ready(const COperationContext& context) { return context.engine != nullptr && context.undo != nullptr; }

int IndexOf(const CDidudEngine& doc, const CDidudLayer* layer) {
    for (int i = 0; i < doc.layers.count; ++i)
        if (doc.LayerAt(i) == layer) return i;
    return -1;
}

// Answers the folder around the given folder, which is where a layer lands when it leaves its
// parent by one level. An id that finds no layer gives -1, the root.
int ParentOf(const CDidudEngine& doc, int parentId) {
    const CDidudLayer* p = doc.FindLayerByID(parentId);
    return p != nullptr ? p->parentId : -1;
}

// A 3D scene with its stage and one box, 640 x 480 around the centre of view clamped into the canvas.
void Fill3D(CDidudEngine& doc, CDidudLayer* layer, const CDidudView* view) {
    CVectorObject* object = doc.AddVector(layer, 0);
    auto* v = dynamic_cast<CDidudVector*>(object);
    // The cast gives null both for a missing object and for one of another class; the new layer
    // then stays without a scene.
    if (v == nullptr) return;
    v->SetParent(&doc);
    v->Set3D(u"3D");
    int index = 0;
    if (CObject3D* stage = v->objects3d->Add(&index)) {
        stage->SetPlaneXZ(364, 273, 1, 1);
        stage->color = CObject3D::ColorStage();
        stage->color.c |= 0xFF000000u;
        stage->name = u"Stage";
        stage->divlong = 4;
        stage->divshort = 3;
        stage->SetBottom(0);
        stage->stage = true;
    }
    if (CObject3D* box = v->objects3d->Add(&index)) {
        box->SetBox(100, 100, 100);
        box->color = CObject3D::ColorDefault();
        box->color.c |= 0xFF000000u;
        box->name = u"Box1";
        box->SetBottom(0);
    }
    // Integer halves of the canvas are the fallback centre; a view overwrites both values with the
    // canvas point under the middle of its client area.
    double ix = doc.width / 2, iy = doc.height / 2;
    if (view != nullptr) view->ClientToImage(view->ClientWidth() / 2, view->ClientHeight() / 2, &ix, &iy);
    // The clamp holds the centre on the canvas, not the whole frame: a centre at x = 0 still gives
    // a frame starting at -320. On a 1000 x 800 canvas without a view the centre is 500, 400 and
    // the frame starts at 180, 160.
    const int cx = std::clamp(static_cast<int>(ix), 0, doc.width);
    const int cy = std::clamp(static_cast<int>(iy), 0, doc.height);
    v->rect.Set(cx - 320, cy - 240, 640, 480);
}

// An unknown kind answers null and leaves label unset, so the caller must test the result before
// using the label. The 3D kind yields an ordinary vector layer that Fill3D turns into a scene. The
// index written by the engine is dropped; callers read ActiveIndex instead.
CDidudLayer* AddOfKind(CDidudEngine& doc, int kind, const char** label) {
    int index = 0;
    switch (kind) {
        case kAddFolder: *label = "Layer Add (Folder)"; return doc.AddLayerFolder(&index, true);
        case kAdd1: *label = "Layer Add (1bpp)"; return doc.AddLayer1(&index, true);
        case kAdd8: *label = "Layer Add (8bpp)"; return doc.AddLayer8(&index, true);
        case kAdd32: *label = "Layer Add (32bpp)"; return doc.AddLayer32(&index, true, false);
        case kAddVector: *label = "Layer Add (Vector)"; return doc.AddLayerVector(&index, true);
        case kAddText: *label = "Layer Add (Text)"; return doc.AddLayerText(&index, true);
        case kAdd3D: *label = "Layer Add (3D)"; return doc.AddLayerVector(&index, true);
        default: return nullptr;
    }
}

// Moves the run of n layers from first so that it stands before the layer that was at to.
void MoveRun(CDidudEngine& doc, int first, int n, int to) { doc.MoveLayerRun(to, first, n); }

}  // namespace

void EventLayerAdd(const COperationContext& context, int kind, const CDidudView* view) {
    if (!Ready(context)) return;
    CDidudEngine& doc = *context.engine;
    // Read before the add, which shifts the indexes. The new layer lands between the active layer
    // and this one, so if this one is clipped the new layer must be clipped too, or it would break
    // the clipping run.
    const CDidudLayer* above = doc.LayerAt(doc.layers.count > 0 ? doc.ActiveIndex() + 1 : 0);
    const bool clipped = above != nullptr && above->clipping;
    const char* label = nullptr;
    CDidudLayer* layer = AddOfKind(doc, kind, &label);
    if (layer == nullptr) return;
    if (kind == kAdd3D) Fill3D(doc, layer, view);
    if (clipped) layer->clipping = true;
    // Relies on the add having made the new layer the active one, so that ActiveIndex is its
    // position.
    context.undo->PushUndoLayerAdd(doc.ActiveIndex(), label);
    doc.SetActive(doc.ActiveIndex());
    doc.Edit();
}

void EventLayerDuplicate(const COperationContext& context) {
    if (!Ready(context)) return;
    CDidudEngine& doc = *context.engine;
    // A folder with contents needs a free slot for each layer of its run.
    if (!doc.CanDuplicateLayer()) return;
    int index = 0;
    // Where a simple copy is not enough, the record is taken from the document before the copy. A
    // simple copy is recorded afterwards as an added layer, and not at all if the engine returned
    // none.
    if (!doc.SimpleDuplicate()) {
        context.undo->PushUndoCore(doc, "Folder (Copy)");
        doc.AddLayerCopy(&index);
    } else if (doc.AddLayerCopy(&index) != nullptr) {
        context.undo->PushUndoLayerAdd(doc.ActiveIndex(), "Layer (Copy)");
        doc.SetActive(doc.ActiveIndex());
    }
    doc.Edit();
}

void EventLayerRemove(const COperationContext& context) {
    if (!Ready(context)) return;
    CDidudEngine& doc = *context.engine;
    if (!doc.CanRemoveLayer()) return;
    const int index = doc.ActiveIndex();
    CDidudLayer* layer = doc.LayerAt(index);
    // Both records must be pushed while the layer is still in the stack. A folder needs the
    // broader record, since its removal concerns more than one layer.
    if (layer->TypeFolder())
        context.undo->PushUndoCore(doc, "Layer (Deletes)");
    else
        context.undo->PushUndoLayerDelete(layer, index, "Layer (Delete)");
    doc.RemoveLayer(index);
    OperationViews(context).AddDirty();
}

void EventLayerMergeDown(const COperationContext& context) {
    if (!Ready(context)) return;
    CDidudEngine& doc = *context.engine;
    const int index = doc.ActiveIndex();
    // Index 0 is the bottom layer, with nothing beneath it to merge into.
    if (index <= 0) return;
    CDidudLayer* upper = doc.LayerAt(index);
    CDidudLayer* lower = doc.LayerAt(index - 1);
    // A pair the engine would refuse must not leave a record behind.
    if (upper == nullptr || lower == nullptr || !doc.CanCombineLayer()) return;
    context.undo->PushUndoLayerMerge(upper, index, lower, index - 1, false, "Merge Down");
    doc.CombineLower(index);
    OperationViews(context).AddDirty();
}

void EventLayerMergeFolder(const COperationContext& context) {
    if (!Ready(context)) return;
    CDidudEngine& doc = *context.engine;
    if (!doc.CanCombineFolder()) return;
    context.undo->PushUndoCore(doc, "Merge Folder");
    doc.CombineFolder();
    OperationViews(context).AddDirty();
}

namespace {

// The shared frame of the three conversions: the active layer is recorded before convert runs,
// because the conversion replaces the pixels the undo step has to bring back.
template <class Convert>
void ConvertActive(const COperationContext& context, const char* label, Convert convert) {
    if (!Ready(context)) return;
    CDidudEngine& doc = *context.engine;
    const int index = doc.ActiveIndex();
    CDidudLayer* layer = doc.LayerAt(index);
    if (layer == nullptr) return;
    context.undo->PushUndoLayer(layer, index, label);
    convert(doc, layer);
    doc.Edit();
    OperationViews(context).AddDirty();
}

}  // namespace

void EventLayerConvert1(const COperationContext& context) {
    ConvertActive(context, "Layer (to 1bpp)",
                  [](CDidudEngine& doc, CDidudLayer* l) { doc.ConvertLayerTo1bpp(l, nullptr); });
}

void EventLayerConvert8(const COperationContext& context, bool applyColor) {
    ConvertActive(context, "Layer (to 8bpp)",
                  [applyColor](CDidudEngine& doc, CDidudLayer* l) { doc.ConvertLayerTo8bpp(l, applyColor, nullptr); });
}

void EventLayerConvert32(const COperationContext& context) {
    ConvertActive(context, "Layer (to 32bpp)",
                  [](CDidudEngine& doc, CDidudLayer* l) { doc.ConvertLayerTo32bpp(l, nullptr); });
}

namespace {

// The order of the stack and every layer's parent: a drop that leaves both as they were moved nothing.
struct TDropStackShape {
    // Both lists run from bottom to top, and parents[i] belongs to ids[i].
    std::vector<int32_t> ids;
    std::vector<int32_t> parents;
    bool operator==(const TDropStackShape&) const = default;
};

TDropStackShape DropStackShape(const CDidudEngine& doc) {
    TDropStackShape shape;
    for (int i = 0; i < doc.layers.count; ++i) {
        shape.ids.push_back(doc.LayerAt(i)->id);
        shape.parents.push_back(doc.LayerAt(i)->parentId);
    }
    return shape;
}

// The order has to be restored first: parents are stored by position, so they fit the right layers
// only once the ids stand as they were captured. The stack must hold the same layers as at the
// capture.
void RestoreDropStackShape(CDidudEngine& doc, const TDropStackShape& shape) {
    doc.OrderLayers(shape.ids);
    for (int i = 0; i < doc.layers.count; ++i) doc.LayerAt(i)->parentId = shape.parents[static_cast<size_t>(i)];
}

}  // namespace

int EventLayerInsert(const COperationContext& context, int target, int source, int parent) {
    if (!Ready(context)) return 0;
    CDidudEngine& doc = *context.engine;
    CDidudLayer* s = doc.LayerAt(source);
    // target may equal the count, which means on top of the stack; source must name an existing
    // layer.
    if (s == nullptr || target < 0 || target > doc.layers.count) return 0;
    if (parent != -1) {
        const CDidudLayer* p = doc.FindLayerByID(parent);
        if (p == nullptr || !p->TypeFolder() || p == s) return 0;
    }
    const bool folder = s->TypeFolder();
    if (folder) {
        const CDidudLayer* below = target > 0 ? doc.LayerAt(target - 1) : nullptr;
        // Directly above one of its own children: refused, but the list redraws as after any drop.
        if (below != nullptr && below->parentId == s->id) return kInsertFlags;
        // Anywhere inside its own run would put the folder into itself.
        const int n = static_cast<int>(doc.BelongLayers(source).size());
        // A folder at 5 with three layers inside fills 2 to 5, so targets 3, 4 and 5 are refused
        // here. Target 2 (just below the run) and 6 (just above it) go on to the trial move.
        // Places directly above a direct child were already answered, leaving those above deeper
        // contents.
        if (target > source - n && target <= source) return 0;
        // The folder dropped onto may itself lie inside the dragged folder, which would make a
        // cycle of parents.
        if (parent != -1 && doc.BelongFolder(doc.FindIndexByID(parent), s->id)) return 0;
    }
    // The engine refuses a place that would break a folder's run, and a drop onto the layer's own place
    // under its own parent changes nothing; neither may leave a record. So the move is tried first, and
    // only one that changed the stack is put back, recorded and made again.
    const TDropStackShape before = DropStackShape(doc);
    const int active = doc.ActiveIndex();
    if (!doc.MoveLayer(source, target, parent) || DropStackShape(doc) == before) {
        RestoreDropStackShape(doc, before);
        if (doc.ActiveIndex() != active) doc.SetActive(active);
        return 0;
    }
    RestoreDropStackShape(doc, before);
    // Recorded from the restored stack. For a single layer the landing index is needed: taking it
    // out from below the target lowers the rest by one, so source 2 to target 5 ends at 4, while
    // source 5 to target 2 ends at 2.
    if (folder)
        context.undo->PushUndoLayerInserts(doc, "Layer (Inserts)");
    else
        context.undo->PushUndoLayerInsert(doc, source < target ? target - 1 : target, source, "Layer (Insert)");
    // Same arguments on the same stack as the trial that succeeded, so the answer is not tested
    // again.
    doc.MoveLayer(source, target, parent);
    // A folder's contents are drawn in a new place too.
    OperationViews(context).AddDirty();
    return kInsertFlags;
}

void EventLayerInsertUpper(const COperationContext& context) {
    if (!Ready(context)) return;
    CDidudEngine& doc = *context.engine;
    const int m = doc.ActiveIndex();
    // The top layer has nothing above it to step over or into.
    if (doc.layers.count < 2 || m < 0 || m >= doc.layers.count - 1) return;
    CDidudLayer* a = doc.LayerAt(m);
    CDidudLayer* b = doc.LayerAt(m + 1);
    context.undo->PushUndoLayerInserts(doc, "Layer (Inserts)");
    if (a->TypeFolder()) {
        const int n = static_cast<int>(doc.BelongLayers(m).size());
        if (b->TypeFolder() || b->parentId == a->parentId) {
            // With two layers inside and the folder at 3, the run 1 to 3 goes before the layer at
            // 5, and b drops from 4 to 1. If b is the folder's own parent, this takes it out by
            // one level.
            MoveRun(doc, m - n, n + 1, m + 2);
            a->parentId = b->parentId;
        } else {
            // b is the lowest layer of another folder whose contents begin right above, so a new
            // parent is enough to enter it; no position changes.
            a->parentId = b->parentId;
        }
    } else if (b->TypeFolder() && b->id == a->parentId) {
        // The layer is the topmost one in folder b. It takes b's parent and trades places with b,
        // since staying below would still put it among b's contents.
        a->parentId = b->parentId;
        doc.MoveLayerSlot(m + 1, m);
    } else if (b->TypeFolder()) {
        // A folder directly above that is not the parent has no contents, as they would lie in
        // between. The layer already stands where b's contents belong.
        a->parentId = b->id;
    } else if (b->parentId == a->parentId) {
        doc.MoveLayerSlot(m + 1, m);
    } else {
        a->parentId = b->parentId;
    }
    doc.SetActive(IndexOf(doc, a));
    OperationViews(context).AddDirty();
}

void EventLayerInsertLower(const COperationContext& context) {
    if (!Ready(context)) return;
    CDidudEngine& doc = *context.engine;
    const int m = doc.ActiveIndex();
    if (doc.layers.count < 2 || m < 0) return;
    CDidudLayer* a = doc.LayerAt(m);
    if (m == 0) {
        // At the bottom slot the sole step left is out of the folder, one level per call; at the
        // root there is none, and nothing is recorded.
        if (a->parentId == -1) return;
        context.undo->PushUndoLayerInserts(doc, "Layer (Inserts)");
        a->parentId = ParentOf(doc, a->parentId);
    } else if (a->TypeFolder()) {
        const int n = static_cast<int>(doc.BelongLayers(m).size());
        const int first = m - n;
        // A root folder whose run already starts at the bottom has nowhere to go.
        if (first <= 0 && a->parentId == -1) return;
        context.undo->PushUndoLayerInserts(doc, "Layer (Inserts)");
        if (first <= 0) {
            if (a->parentId != -1) a->parentId = ParentOf(doc, a->parentId);
        } else {
            // Fetched before the move, which shifts the indexes. With the run at 3 to 5, d is at
            // 2; afterwards the run fills 2 to 4 and d stands at 5.
            CDidudLayer* d = doc.LayerAt(first - 1);
            MoveRun(doc, first, n + 1, first - 1);
            // The run now lies directly below d: if d is a folder, that is the top of its
            // contents, otherwise the run joins d's own folder.
            a->parentId = d->TypeFolder() ? d->id : d->parentId;
        }
    } else {
        context.undo->PushUndoLayerInserts(doc, "Layer (Inserts)");
        CDidudLayer* c = doc.LayerAt(m - 1);
        if (c->TypeFolder()) {
            // Entering the folder beneath makes the layer its topmost member, so it must also move
            // below the folder.
            a->parentId = c->id;
            doc.MoveLayerSlot(m - 1, m);
        } else if (c->parentId == a->parentId) {
            doc.MoveLayerSlot(m - 1, m);
        } else {
            // The layer is the lowest of its folder and c lies outside, so changing the parent
            // takes it out without a move.
            a->parentId = c->parentId;
        }
    }
    doc.SetActive(IndexOf(doc, a));
    OperationViews(context).AddDirty();
}

}  // namespace vuvo
