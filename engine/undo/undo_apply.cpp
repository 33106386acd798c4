// The step driver: fetches a step, checks and captures it, and hands it to its family
// (engine/undo/undo_step.h).
#include "engine/undo/undo_apply.h"

#include <memory>
#include <new>
#include <utility>

#include "engine/undo/undo_step.h"
#include "platform/wait_cursor.h"

namespace vuvo {

// Run copies this value into the result's mask only after a step has been applied, and UndoRedoAct
// returns nothing but the mask. A kind missing from this switch would therefore look to the caller
// like a step that was not applied, since both give 0.
int UndoKindMask(TUndoType kind) {
    switch (kind) {
        case kUndoRect32:
        case kUndoRect8:
        case kUndoRect1:
        case kUndoLayerMove:
        case kUndoLayerMovePart:
        case kUndoLayerMovePartCopy: return 0x11;
        case kUndoSelectRect: return 0x100;
        case kUndoLayer:
        case kUndoLayerAdd:
        case kUndoLayerDelete:
        case kUndoLayerSelect:
        case kUndoLayerProp:
        case kUndoLayer2: return 0x8A0;
        case kUndoLayerInsert:
        case kUndoLayerInserts:
        case kUndoLayerMerge: return 0x820;
        case kUndoLayerMoveMany: return 0x91;
        case kUndoGroup: return 0x800;
        case kUndoVector:
        case kUndoVectorProp:
        case kUndoVectorInsert:
        case kUndoVectorMoves:
        case kUndoVectorRotates: return 0x80A1;
        case kUndoVectorAdd:
        case kUndoVectorDelete: return 0x8081;
        case kUndoRotate: return 0xA1;
        case kUndoCore: return 0xAA0;
        case kUndoRange: return 0xA20;
        case kUndoDpi: return 0x200;
        case kUndoBG: return 0x220;
        case kUndoMatAdd:
        case kUndoMatDelete:
        case kUndoMatInsert: return 0x21;
        case kUndoMatMove: return 0x20;
        default: return 0;
    }
}

// A right turn and a left turn undo each other, so their two codes swap with the direction:
// redoing a right turn gives 0, undoing it gives 1. The half turn and the two flips are their own
// inverse and keep one code both ways. DocumentStepValid refuses the -1 before ApplyRotate could
// use it.
int UndoRotateCode(TUndoRotType rot, bool redo) {
    switch (rot) {
        case kUndoRotRight: return redo ? 0 : 1;
        case kUndoRotLeft: return redo ? 1 : 0;
        case kUndo180: return 4;
        case kUndoMirror: return 2;
        case kUndoUpsideDown: return 3;
        default: return -1;
    }
}

void RecordLayerIds(const CDidudEngine& doc, TUndoData* d) {
    // An index without a layer gives -1, which NamedLayer later takes as "no id recorded" and does
    // not compare.
    auto idAt = [&doc](int index) {
        const CDidudLayer* l = doc.LayerAt(index);
        return l ? l->id : -1;
    };
    switch (d->type) {
        case kUndoRect32:
        case kUndoRect8:
        case kUndoRect1:
        case kUndoLayer:
        case kUndoLayerDelete:
        case kUndoLayerSelect:
        case kUndoLayerProp:
        case kUndoLayerMove:
        case kUndoLayerMovePart:
        case kUndoLayerMovePartCopy:
        case kUndoVector:
        case kUndoVectorAdd:
        case kUndoVectorDelete:
        case kUndoVectorProp:
        case kUndoVectorInsert:
        case kUndoVectorMoves:
        case kUndoVectorRotates:
        case kUndoMatAdd:
        case kUndoMatDelete:
        case kUndoMatMove:
        case kUndoMatInsert: d->layerId = idAt(d->i0); break;
        // These two kinds involve a second layer, named by i1, so both ids are recorded. Kinds
        // that fall to the default keep the ids they came with.
        case kUndoLayerMerge:
        case kUndoLayer2:
            d->layerId = idAt(d->i0);
            d->layerId2 = idAt(d->i1);
            break;
        default: break;
    }
}

// Valid, Capture and Apply all dispatch through this one table, so a step cannot be checked by one
// family and applied by another. A kind left out gets kNone, which Valid refuses. Note that
// kUndoLayerMove belongs to the stack, while the two part moves are handled as pixels.
TUndoFamily UndoFamilyOf(TUndoType kind) {
    switch (kind) {
        case kUndoRect32:
        case kUndoRect8:
        case kUndoRect1:
        case kUndoSelectRect:
        case kUndoLayerMovePart:
        case kUndoLayerMovePartCopy: return TUndoFamily::kPixels;
        case kUndoLayer:
        case kUndoLayerAdd:
        case kUndoLayerDelete:
        case kUndoLayerInsert:
        case kUndoLayerInserts:
        case kUndoLayerSelect:
        case kUndoLayerProp:
        case kUndoLayerMerge:
        case kUndoLayerMove:
        case kUndoLayerMoveMany:
        case kUndoLayer2:
        case kUndoGroup: return TUndoFamily::kStack;
        case kUndoRotate:
        case kUndoCore:
        case kUndoRange:
        case kUndoDpi:
        case kUndoBG: return TUndoFamily::kDocument;
        case kUndoVector:
        case kUndoVectorAdd:
        case kUndoVectorDelete:
        case kUndoVectorProp:
        case kUndoVectorInsert:
        case kUndoVectorMoves:
        case kUndoVectorRotates: return TUndoFamily::kVector;
        case kUndoMatAdd:
        case kUndoMatDelete:
        case kUndoMatMove:
        case kUndoMatInsert: return TUndoFamily::kMaterial;
        default: return TUndoFamily::kNone;
    }
}

// ---- Shared by the families ---------------------------------------------------------------------------------

std::unique_ptr<CDidudLayerPacked> TUndoPacking::Layer(const CDidudLayer* layer, CDidudEngine& doc) const {
    // Inflate fills a snapshot from a live layer and Deflate writes it back out. The pool is set
    // before Inflate so that the packing can use it. The answer is null when allocation fails, the
    // layer is null or packing fails, so callers need only one test.
    std::unique_ptr<CDidudLayerPacked> p(new (std::nothrow) CDidudLayerPacked());
    if (p) p->pool = pool;
    if (p && (layer == nullptr || !p->Inflate(layer, &doc))) p.reset();
    return p;
}

// The snapshot comes back empty, with only its pool set. The caller fills it with Inflate or
// InflateRange, as DocumentStepCapture does, and has to test for null first.
std::unique_ptr<CDidudEnginePacked> TUndoPacking::Document() const {
    std::unique_ptr<CDidudEnginePacked> p(new (std::nothrow) CDidudEnginePacked());
    if (p) p->pool = pool;
    return p;
}

// The restored layer is not yet part of the document. ApplyRange relies on this: it builds every
// layer first and touches the document only when none of them came back null.
std::unique_ptr<CDidudLayer> FreshLayer(const CDidudLayerPacked* snapshot, CDidudEngine& doc) {
    if (snapshot == nullptr || snapshot->Empty()) return nullptr;
    std::unique_ptr<CDidudLayer> layer(new (std::nothrow) CDidudLayer());
    if (!layer || !snapshot->Deflate(layer.get(), &doc)) return nullptr;
    return layer;
}

// DocumentStepValid compares this with the live layer's id, so a snapshot without a shell answers
// -1 instead of being dereferenced.
int SnapshotId(const CDidudLayerPacked* s) { return s && s->shell ? s->shell->id : -1; }

CDidudLayer* NamedLayer(const CDidudEngine& doc, int index, int32_t id) {
    CDidudLayer* l = doc.LayerAt(index);
    // A negative id switches the comparison off and leaves the index alone to decide. With index 2
    // and id 7, a layer 2 whose id is 9 is refused; with id -1 it is accepted.
    if (l == nullptr || (id >= 0 && l->id != id)) return nullptr;
    return l;
}

void ActivateCurrent(CDidudEngine& doc) {
    if (doc.layers.count > 0) doc.SetActive(doc.layers.current);
}

// ---- The step driver -------------------------------------------------------------------------------------

class CUndoApply {
public:
    CUndoApply(CDidudEngine& d, ViewServices& v) : doc(d), view(v) {}

    TUndoApplied Run(int mode, CDidudUndo& undo);

private:
    bool Valid(const TUndoData& d, bool redo) const;
    bool Capture(const TUndoStep& step, const TUndoData& from, TUndoData* into) const;
    static bool Apply(const TUndoStep& step, const TUndoData& d, bool redo);

    CDidudEngine& doc;
    ViewServices& view;
};

// Passing this check is what lets the families' Capture and Apply use layers and snapshots without
// testing them again, so it has to run first, against the same document state.
bool CUndoApply::Valid(const TUndoData& d, bool redo) const {
    if (d.incomplete) return false;
    switch (UndoFamilyOf(d.type)) {
        case TUndoFamily::kPixels: return PixelStepValid(doc, d, redo);
        case TUndoFamily::kStack: return StackStepValid(doc, d, redo);
        case TUndoFamily::kDocument: return DocumentStepValid(doc, d, redo);
        case TUndoFamily::kVector: return VectorStepValid(doc, d, redo);
        case TUndoFamily::kMaterial: return MaterialStepValid(doc, d, redo);
        default: return false;
    }
}

// Copies the fields that describe the step, then lets the family add or overwrite what depends on
// its kind. Images, snapshots, colour and points are not copied here, so a family that needs them
// for redo must store them itself. A canvas turn needs nothing more than the copied rotType.
bool CUndoApply::Capture(const TUndoStep& step, const TUndoData& from, TUndoData* into) const {
    CDidudUndo::InitUndoData(into);
    into->type = from.type;
    into->label = from.label;
    into->layerId = from.layerId;
    into->layerId2 = from.layerId2;
    into->rect = from.rect;
    into->i0 = from.i0;
    into->i1 = from.i1;
    into->i2 = from.i2;
    into->i3 = from.i3;
    into->d0 = from.d0;
    into->d1 = from.d1;
    into->d2 = from.d2;
    into->d3 = from.d3;
    into->d4 = from.d4;
    into->list = from.list;
    into->rotType = from.rotType;
    switch (UndoFamilyOf(from.type)) {
        case TUndoFamily::kPixels: return PixelStepCapture(step, from, into);
        case TUndoFamily::kStack: return StackStepCapture(step, from, into);
        case TUndoFamily::kDocument: return DocumentStepCapture(step, from, into);
        case TUndoFamily::kVector: return VectorStepCapture(step, from, into);
        case TUndoFamily::kMaterial: return MaterialStepCapture(step, from, into);
        default: return false;
    }
}

bool CUndoApply::Apply(const TUndoStep& step, const TUndoData& d, bool redo) {
    switch (UndoFamilyOf(d.type)) {
        case TUndoFamily::kPixels: return PixelStepApply(step, d, redo);
        case TUndoFamily::kStack: return StackStepApply(step, d, redo);
        case TUndoFamily::kDocument: return DocumentStepApply(step, d, redo);
        case TUndoFamily::kVector: return VectorStepApply(step, d, redo);
        case TUndoFamily::kMaterial: return MaterialStepApply(step, d, redo);
        default: return false;
    }
}

TUndoApplied CUndoApply::Run(int mode, CDidudUndo& u) {
    TUndoApplied out;
    if (!u.CanUndo() && !u.CanRedo()) return out;
    CWaitCursor wait;
    const bool redo = mode == kUndoModeRedo;
    // A mode that is neither undo nor redo ends up false here and is treated like a direction with
    // no steps left.
    const bool can = mode == kUndoModeUndo ? u.CanUndo() : (redo && u.CanRedo());
    // The stroke buffers are emptied before the step is checked, so they are cleared even when it
    // is then refused.
    doc.strokeDensity1.Clear();
    doc.strokeDensity2.Clear();
    doc.strokeWork32.Clear();
    if (!can) {
        view.AddDirty();
        return out;
    }
    // Undo takes the slot just below position + undone and redo the slot at it. With position 5
    // and undone 3, undo asks Wrap for 7; undone then drops to 2, so the next redo asks for 7
    // again and finds the record captured there.
    const int slot = CDidudUndo::Wrap(redo ? u.position + u.undone : u.position + u.undone - 1);
    const TUndoData& record = redo ? u.redoRecords[slot] : u.undoRecords[slot];
    // Set before the check, so a refused step still reports its kind, with applied false and mask
    // 0.
    out.kind = record.type;
    if (!Valid(record, redo)) return out;
    // New records take their memory through the history's pool, like every push.
    TUndoPacking packing;
    packing.packMode = u.packMode;
    packing.pool = u.pool_;
    const TUndoStep step{doc, view, packing};
    if (!redo) {
        TUndoData captured;
        // Capture must come before Apply, because it reads the state that the undo is about to
        // replace. The result stays in a local until Apply succeeds, so a failed step leaves the
        // redo slot and the counters unchanged.
        if (!Capture(step, record, &captured)) return out;
        if (!Apply(step, record, false)) return out;
        u.redoRecords[slot] = std::move(captured);
        --u.undone;
        --u.modifiedCount;
    } else {
        // Redo captures nothing: the undo record is still in its slot and serves the next undo.
        if (!Apply(step, record, true)) return out;
        ++u.undone;
        ++u.modifiedCount;
    }
    // Unlike the two counters, serial grows in both directions, so an undo followed by a redo
    // still leaves it changed.
    ++u.serial;
    out.applied = true;
    out.mask = UndoKindMask(out.kind);
    // Rectangle steps stop here, with the mask already set, and so skip both the cut state reset
    // and the AddDirty call below.
    if (out.kind == kUndoRect32 || out.kind == kUndoRect8 || out.kind == kUndoRect1) return out;
    doc.InitCutState();
    view.AddDirty();
    return out;
}

TUndoApplied UndoRedoApply(int mode, CDidudEngine& doc, CDidudUndo& undo, ViewServices* view) {
    CUndoApply apply(doc, doc.Views(view));
    return apply.Run(mode, undo);
}

int UndoRedoAct(int mode, HWND /*window*/, CDidudEngine* doc, ViewServices* view, CDidudUndo* undo, int* kind) {
    // Set first, so that the early return for a null document or history also leaves a defined
    // value.
    if (kind) *kind = -1;
    if (doc == nullptr || undo == nullptr) return 0;
    const TUndoApplied r = UndoRedoApply(mode, *doc, *undo, view);
    if (kind) *kind = r.kind;
    return r.mask;
}

}  // namespace vuvo
