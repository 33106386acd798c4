/*
 * Turns the offsets and angles that pile up during a drag into finished edits with an undo step.
 * Each commit finds its target through MoveTarget, reads the pending values, clears them and then
 * records and applies the change according to the layer's type. The pending values must be read
 * before they are cleared, and the undo step is pushed before the commit changes pixels or object
 * positions. Folders and linked layers move as a group, each layer by its own offset. The floating
 * selection has its own path, which also moves the selection mask after a cut.
 */
#include "operations/move/layer_move.h"

#include <cmath>
#include <vector>

#include "core/blit/blt_info.h"
#include "engine/geometry/layer_geometry.h"
#include "engine/settings/system.h"
#include "engine/undo/after.h"
#include "operations/frame/operation_frame.h"
#include "vector/object/vector_object.h"
#include "view/floating/floating.h"

namespace vuvo {

namespace {

// The frame without the edit lock: these commits run also while it is set.
bool MoveTarget(const COperationContext& context, TOperationTarget* t) {
    if (context.engine == nullptr || context.undo == nullptr) return false;
    CDidudEngine& doc = *context.engine;
    t->engine = &doc;
    t->undo = context.undo;
    t->layerIndex = doc.ActiveIndex();
    t->layer = doc.LayerAt(t->layerIndex);
    t->selectIndex = doc.selects.count > 0 ? doc.selects.current : -1;
    t->select = doc.SelectAt(t->selectIndex);
    // True means that document and undo exist; the layer may still be null. EventLayerMoveMove
    // tests for that itself, the other commits pass the layer to LayerEditable first.
    return true;
}

// Covers every layer, folders included, because a group drag leaves offsets on more layers than
// the active one.
void ClearMoving(CDidudEngine& doc) {
    for (int i = 0; i < doc.layers.count; ++i)
        if (CDidudLayer* l = doc.LayerAt(i)) LayerSetMoving(l, 0.0, 0.0);
}

// The current object of a vector layer, or null.
CVectorObject* CurrentObject(const CDidudLayer* layer) {
    if (layer == nullptr || !layer->TypeVector()) return nullptr;
    return layer->Vector(layer->vectors.current);
}

// The layer must not be null; the callers have already got an object out of it through
// CurrentObject.
bool AnySelected(const CDidudLayer* layer) {
    for (int i = 0; i < layer->vectors.count; ++i)
        if (layer->vectors.selected(i)) return true;
    return false;
}

// Objects of other classes than CDidudVector are left where they are. Without system settings the
// snap runs with a null grid.
void Snap(CDidudEngine& doc, CVectorObject* object) {
    auto* v = dynamic_cast<CDidudVector*>(object);
    if (v == nullptr) return;
    CDidudGrid* grid = doc.system != nullptr ? &doc.system->grid : nullptr;
    v->SnapOffset(doc.align, grid, doc.Dpi());
}

// What finishes an edit of a vector layer's objects: its canvas image, the view, the edit marks.
void VectorEdit(const COperationContext& context, const TOperationTarget& t) {
    ViewServices& view = OperationViews(context);
    view.UpdateCanvas(t.layerIndex);
    view.AddDirty();
    t.layer->Edit();
    t.engine->Edit();
}

// With selectedOnly, hidden objects stay in place even when they are selected; without it the
// whole list moves, as a group move needs. Recording and redrawing the layer are left to the
// caller.
void MoveObjects(CDidudLayer* layer, int dx, int dy, bool selectedOnly) {
    for (int i = 0; i < layer->vectors.count; ++i) {
        CVectorObject* o = layer->Vector(i);
        if (o == nullptr) continue;
        if (selectedOnly && (!layer->vectors.selected(i) || !o->Visible())) continue;
        o->MoveOffset(dx, dy);
        o->UpdateThumb();
    }
}

// The layers that carry an offset of their own (folders aside).
std::vector<int> GroupToMove(const CDidudEngine& doc) {
    std::vector<int> moving;
    for (int i = 0; i < doc.layers.count; ++i) {
        const CDidudLayer* l = doc.LayerAt(i);
        if (l == nullptr || l->TypeFolder()) continue;
        // The rounded step decides, not the raw offset: a layer dragged by 0.4 pixels in both
        // directions has step 0 and stays out of the undo record.
        if (MoveStep(LayerMovingX(*l)) != 0 || MoveStep(LayerMovingY(*l)) != 0) moving.push_back(i);
    }
    return moving;
}

// Moves the layers GroupToMove names, each by its own step.
void MoveGroup(const COperationContext& context, CDidudEngine& doc, const std::vector<int>& moving) {
    for (int i : moving) {
        CDidudLayer* l = doc.LayerAt(i);
        // The offsets are read again here, so ClearMoving may run only after this loop; cleared
        // earlier, every step would be 0.
        const int ldx = MoveStep(LayerMovingX(*l)), ldy = MoveStep(LayerMovingY(*l));
        if (l->TypeVector()) {
            MoveObjects(l, ldx, ldy, false);
            OperationViews(context).UpdateCanvas(i);
        } else if (l->type == kLayerText) {
            LayerMove(l, ldx, ldy);
        } else if (l->TypeBitmap()) {
            LayerMove(l, ldx, ldy);
            CDidudAfter::LayerEdit(context.view, doc, l);
        }
    }
}

template <class TTile>
void ShiftMask(TTile* mask, int dx, int dy) {
    // The mask is redrawn from a copy, since source and target overlap when it shifts by less than
    // its own size. If the copy fails, the mask stays as it was.
    TTile copy;
    if (!copy.Copy(*mask)) return;
    mask->Clear();
    CBltInfo<typename TTile::PixelType> info;
    info.operation = kBltAdd;
    info.opacity = 255;
    mask->Blt(&info, dx, dy, &copy, 0, 0, copy.width, copy.height);
    const NRECT whole(0, 0, mask->width, mask->height);
    mask->Optimize(&whole);
}

}  // namespace

// Halves go up for both signs: 2.5 gives 3, -2.5 gives -2 and -0.5 gives 0. A plain cast would cut
// toward zero instead and treat left and right drags differently.
int MoveStep(double v) { return static_cast<int>(std::floor(v + 0.5)); }

void EventLayerMoveReset(const COperationContext& context) {
    if (context.engine != nullptr) ClearMoving(*context.engine);
}

int EventLayerMove(const COperationContext& context, bool snap) {
    // The commit can return early with offsets still pending, for example when the active layer's
    // step is 0, so the reset follows whatever it answers.
    const int r = EventLayerMoveMove(context, snap);
    EventLayerMoveReset(context);
    return r;
}

int EventLayerMoveMove(const COperationContext& context, bool snap) {
    TOperationTarget t;
    if (!MoveTarget(context, &t) || t.layer == nullptr) return 0;
    CDidudEngine& doc = *t.engine;
    CDidudLayer* layer = t.layer;
    // The active layer's step decides whether there is anything to commit, for a group too. It is
    // kept in locals because ClearMoving wipes the offsets before a single layer is moved.
    const int dx = MoveStep(LayerMovingX(*layer)), dy = MoveStep(LayerMovingY(*layer));
    if (dx == 0 && dy == 0) return 0;

    // A folder, or a layer with a group number other than -1, takes the group path. There each
    // layer moves by its own offset, not by dx and dy.
    if (layer->TypeFolder() || layer->group != -1) {
        // Recorded before the layers move, so that the step keeps where their images lay.
        const std::vector<int> moving = GroupToMove(doc);
        if (!moving.empty()) t.undo->PushUndoLayerMoveMany(moving, dx, dy, "Move Layers", &doc);
        MoveGroup(context, doc, moving);
        ClearMoving(doc);
        if (!moving.empty()) CDidudAfter::LayerEdit(context.view, doc, layer);
        return kMoveFlags;
    }

    // Cleared before the tests below, so a refused move does not leave the layer displaced by its
    // drag offset.
    ClearMoving(doc);
    if (!LayerEditable(layer)) return 0;
    if (layer->TypeVector()) {
        CVectorObject* current = CurrentObject(layer);
        if (current == nullptr) return kMoveFlags;
        if (!layer->Movable()) return 0;
        if (AnySelected(layer)) {
            // The step holds the distance, not the objects' shapes, and is pushed before the first
            // object moves.
            t.undo->PushUndoVectorMoves(layer, t.layerIndex, dx, dy, "Move Vector");
            for (int i = 0; i < layer->vectors.count; ++i) {
                CVectorObject* o = layer->Vector(i);
                if (o == nullptr || !layer->vectors.selected(i) || !o->Visible()) continue;
                o->MoveOffset(dx, dy);
                // Snapping starts from the moved position, so it has to follow MoveOffset, and the
                // thumbnail is refreshed after both.
                if (snap) Snap(doc, o);
                o->UpdateThumb();
            }
        }
        VectorEdit(context, t);
        return kMoveFlags;
    }
    if (layer->TypeBitmap()) {
        if (!layer->Movable()) return kMoveFlags;
        t.undo->PushUndoLayerMove(layer, t.layerIndex, dx, dy, "Move Layer");
        LayerMove(layer, dx, dy);
        CDidudAfter::LayerEdit(context.view, doc, layer);
    } else if (layer->type == kLayerText) {
        t.undo->PushUndoLayerMove(layer, t.layerIndex, dx, dy, "Move Text");
        LayerMove(layer, dx, dy);
        CDidudAfter::LayerEdit(context.view, doc, layer);
    }
    return kMoveFlags;
}

int EventLayerMovePart(const COperationContext& context, CDidudViewFloating* floating) {
    TOperationTarget t;
    if (floating == nullptr || !MoveTarget(context, &t) || !LayerEditable(t.layer)) return 0;
    CDidudLayer* layer = t.layer;
    if (layer->TypeVector()) return 0;
    CDidudEngine& doc = *t.engine;
    const bool shift = doc.IsShiftKeyDown();
    // The offsets are read before RestoreFloating and EndMovePart touch the floating state, and
    // the same Shift state is used for them and for the range below.
    const double ox = floating->MovePartOfsX(shift), oy = floating->MovePartOfsY(shift);
    floating->RestoreFloating(layer);
    const int dx = MoveStep(ox), dy = MoveStep(oy);
    // A drag that rounds to no step ends the floating selection without an undo step.
    if (dx == 0 && dy == 0) {
        floating->EndMovePart();
        CDidudAfter::LayerEdit(context.view, doc, layer);
        return kMoveFlags;
    }
    // Range and cut mode are taken while the move is still open; the undo record and the mask
    // shift below depend on them.
    const NRECT range = floating->RangeMovePart(layer, shift);
    const bool cut = floating->Cut();
    const char* label = cut ? "Move Selected" : "Copy Selected";
    int first = -1, last = -1;
    if (layer->TypeFolder()) {
        // The folder's layers are stamped each: the record must hold all of them (and the mask it moves).
        if (!cut && doc.FolderRange(t.layerIndex, &first, &last))
            t.undo->PushUndoRange(doc, first, last, label);
        else
            t.undo->PushUndoCore(doc, label);
    } else if (cut) {
        t.undo->PushUndoLayerMovePart(layer, t.layerIndex, t.select, &range, label);
    } else {
        t.undo->PushUndoLayerMovePartCopy(layer, t.layerIndex, &range, label);
    }
    // Must come after the undo push, which has to see the layer as it was before the move ends.
    floating->EndMovePart();
    // After a cut the selection follows its pixels by the same rounded step. After a copy the mask
    // stays where it was.
    if (cut && t.select != nullptr) {
        ShiftMask(&t.select->mask, dx, dy);
        SelectChangedNew(context, t, t.select->selectType, t.select->mask.AllocatedRect());
    }
    CDidudAfter::LayerEdit(context.view, doc, layer);
    return kMoveFlags;
}

int EventLayerRotate(const COperationContext& context, double cx, double cy) {
    TOperationTarget t;
    if (!MoveTarget(context, &t) || !LayerEditable(t.layer)) return 0;
    CDidudLayer* layer = t.layer;
    CVectorObject* current = CurrentObject(layer);
    if (current == nullptr) return kMoveFlags;
    // Read before the sums are reset, as it is the one source for the recorded angle. The exact
    // test against 0 below means that no turn has piled up.
    const double angle = current->RotationSum();
    // Every selected object turned with the drag: all their sums start again from 0, not only the
    // current object's, or the next commit would record a stale turn.
    current->SetRotationSum(0.0);
    for (int i = 0; i < layer->vectors.count; ++i)
        if (layer->vectors.selected(i))
            if (CVectorObject* o = layer->Vector(i)) o->SetRotationSum(0.0);
    if (angle == 0.0) return 0;
    if (AnySelected(layer)) {
        if (!layer->Rotable()) return 0;
        // The drag has already turned the objects, so the angle and centre are recorded and
        // nothing is turned again here; the loop merely snaps and refreshes them.
        t.undo->PushUndoVectorRotates(layer, t.layerIndex, angle, cx, cy, "Rotate Layer");
        for (int i = 0; i < layer->vectors.count; ++i) {
            CVectorObject* o = layer->Vector(i);
            if (o == nullptr || !layer->vectors.selected(i)) continue;
            Snap(*t.engine, o);
            o->UpdateThumb();
        }
    }
    VectorEdit(context, t);
    return kMoveFlags;
}

int EventLayerCenter(const COperationContext& context) {
    TOperationTarget t;
    if (!MoveTarget(context, &t) || !LayerEditable(t.layer)) return 0;
    CDidudLayer* layer = t.layer;
    if (CurrentObject(layer) == nullptr) return kMoveFlags;
    if (AnySelected(layer)) {
        double sx = 0.0, sy = 0.0;
        int n = 0;
        for (int i = 0; i < layer->vectors.count; ++i) {
            const CVectorObject* o = layer->Vector(i);
            if (o == nullptr || !layer->vectors.selected(i)) continue;
            double x = 0.0, y = 0.0;
            o->RegionCenter(&x, &y);
            sx += x;
            sy += y;
            ++n;
        }
        // The selection flags can be set on entries without an object; this keeps the mean from
        // dividing by zero.
        if (n == 0) return 0;
        // With a canvas width of 1000 and two selected objects centred at 200 and 400, the mean is
        // 300 and dx is 500 - 300 = 200. All objects shift by the same amount, so their spacing is
        // kept.
        const double dx = static_cast<double>(t.engine->width / 2) - sx / n;
        const double dy = static_cast<double>(t.engine->height / 2) - sy / n;
        t.undo->PushUndoVectorMoves(layer, t.layerIndex, dx, dy, "Vector Centering");
        MoveObjects(layer, static_cast<int>(dx), static_cast<int>(dy), true);
    }
    VectorEdit(context, t);
    return kMoveFlags;
}

}  // namespace vuvo
