/*
 * Holds one document's undo history as a ring of record pairs and fills an undo record before an
 * edit. A push opens a slot with BeforePushed, stores what its kind needs in the shared fields and
 * closes the slot with AfterPushed, which counts the step and cuts the history to the byte budget.
 * position is the next slot to write, count includes undone steps, and undone is zero or the
 * negative number of steps taken back. Packed tiles take their blocks from pool_, and dropped
 * records hand them back. A push whose packing fails still makes a step, marked incomplete.
 */
#include "engine/undo/undo.h"

#include "engine/undo/undo_apply.h"

#include <algorithm>
#include <new>

#include "core/blit/blt_info.h"
#include "engine/geometry/layer_geometry.h"
#include "engine/layer/layer_kind.h"
#include "engine/material/material.h"
#include "engine/services/vector_services.h"
#include "tiles/tile/tile_blit.h"

namespace vuvo {

namespace {

// Counts allocated tiles rather than the image's dimensions, so a large but mostly empty image
// weighs little. A null image weighs 0.
template <class TTiles>
uint64_t TileBytes(const std::unique_ptr<TTiles>& img, uint64_t perTile) {
    return img ? static_cast<uint64_t>(img->AllocatedTileCount()) * perTile : 0;
}

template <class TPacker>
uint64_t UndoReserved(const std::unique_ptr<TPacker>& p) {
    return p ? p->Size() : 0;
}

// Packs r, or the whole image when r is null. ok is only ever set to false, so one flag can gather
// several calls, and the caller must start it at true. After a failure the result is null or a
// packer that holds nothing.
template <class TPacker, class TTiles>
std::unique_ptr<TPacker> Pack(const TTiles& tiles, const NRECT* r, int64_t mode, const std::shared_ptr<CPackPool>& pool,
                              bool* ok) {
    std::unique_ptr<TPacker> p(new (std::nothrow) TPacker(mode, pool));
    if (!p || !p->Inflate(tiles, r)) *ok = false;
    return p;
}

// An unpacked copy of rectangle r of a tiled image, the copy's origin at r's corner.
template <class TTiles>
std::unique_ptr<TTiles> CopyRect(const TTiles& src, const NRECT& r, bool* ok) {
    std::unique_ptr<TTiles> out(new (std::nothrow) TTiles());
    // An empty rectangle still gets a 1 x 1 image, so Resize is never asked for a zero size. A
    // caller can get back null or an image without its size, and must look at ok.
    if (!out || !out->Resize(std::max(r.w, 1), std::max(r.h, 1))) {
        *ok = false;
        return out;
    }
    CBltInfo<typename TTiles::PixelType> info;
    info.operation = kBltCopy;
    // The copy is addressed from 0: the pixel at (r.x + 3, r.y) of src lands at (3, 0). Writing it
    // back therefore needs r's corner too, which the record holds in rect.
    BltTT(&info, out.get(), 0, 0, const_cast<TTiles*>(&src), r.x, r.y, r.w, r.h);
    return out;
}

}  // namespace

// A failed allocation leaves pool_ null instead of failing the construction, so code that calls
// into the pool must test it first, as Clear and TrimPool do.
CDidudUndo::CDidudUndo() {
    try {
        pool_ = std::make_shared<CPackPool>();
    } catch (const std::bad_alloc&) {
        // Without a store every snapshot takes new memory, as it would anyway.
    }
}

// Gives null when memory runs out, which the pushes turn into an incomplete step. The pool is
// attached here so that it is in place before the caller starts to pack.
std::unique_ptr<CDidudEnginePacked> CDidudUndo::NewDocumentSnapshot() const {
    std::unique_ptr<CDidudEnginePacked> p(new (std::nothrow) CDidudEnginePacked());
    if (p) p->pool = pool_;
    return p;
}

CDidudUndo::~CDidudUndo() { Clear(); }

// ---- Records -----------------------------------------------------------------------------------------------

void CDidudUndo::Clear(TUndoData* d) {
    // Only the owned buffers go; the type, the rectangle, the numbers and the lists keep their
    // values. Packers give their blocks back to the pool as they are destroyed.
    d->image32.reset();
    d->image8.reset();
    d->selectionCopy.reset();
    d->image1.reset();
    d->packed32.reset();
    d->packed8.reset();
    d->packed1.reset();
    d->documentSnapshot.reset();
    d->layerSnapshot.reset();
    d->layerSnapshot2.reset();
    d->vectorCopy.reset();
    d->vectorProp.reset();
}

// Readies a slot for reuse without blanking it: i0 to i3, d0 to d4, rect, list, idList, points and
// selectType survive from the step that last used it. A push must set the fields its kind relies
// on and clear a list before appending to it; placements is emptied here and can be appended to
// directly.
void CDidudUndo::InitUndoData(TUndoData* d) {
    d->label.clear();
    Clear(d);
    d->incomplete = false;
    d->layerId = d->layerId2 = -1;
    d->placements.clear();
}

void CDidudUndo::Clear() {
    for (TUndoData& d : undoRecords) InitUndoData(&d);
    for (TUndoData& d : redoRecords) InitUndoData(&d);
    count = position = undone = modifiedCount = 0;
    // Has to follow the loops: emptying the records hands their blocks to the pool, and trimming
    // first would leave those blocks held.
    if (pool_) pool_->Trim(0);
    ++serial;
}

uint64_t CDidudUndo::Size(const TUndoData* d) {
    // A tile is 128 x 128 pixels: 65536 bytes at 4 bytes a pixel, 16384 at one byte and 2048 at
    // one bit. Labels, lists, points and vector copies are not counted, so a step made of those
    // alone weighs 0 against the budget.
    uint64_t bytes = TileBytes(d->image32, 65536) + TileBytes(d->image8, 16384) + TileBytes(d->selectionCopy, 16384) +
                     TileBytes(d->image1, 2048);
    bytes += UndoReserved(d->packed32) + UndoReserved(d->packed8) + UndoReserved(d->packed1);
    if (d->documentSnapshot) bytes += d->documentSnapshot->Size();
    if (d->layerSnapshot) bytes += d->layerSnapshot->Size();
    if (d->layerSnapshot2) bytes += d->layerSnapshot2->Size();
    return bytes;
}

uint64_t CDidudUndo::Size() const {
    uint64_t bytes = 0;
    // Sums all slots of both arrays, whatever count says; an emptied slot adds 0.
    for (int i = 0; i < kUndoSteps; ++i) bytes += Size(&undoRecords[i]) + Size(&redoRecords[i]);
    return bytes;
}

// ---- The ring --------------------------------------------------------------------------------------------

TUndoData* CDidudUndo::BeforePushed(TUndoType type, const std::string& label) {
    // A push after undos gives up the undone steps. With position 10, count 10 and undone -3, the
    // new step takes slot 7 and count becomes 7 until AfterPushed adds it.
    if (undone != 0) {
        position = Wrap(position + undone);
        count += undone;
        undone = 0;
    }
    // In a full ring position names the oldest step, which is dropped here. Its redo record must
    // go as well, or it would be paired with the new step.
    InitUndoData(&undoRecords[position]);
    InitUndoData(&redoRecords[position]);
    TUndoData* d = &undoRecords[position];
    d->type = type;
    d->label = label;
    // The slot is open but not yet part of the history: count and position move in AfterPushed,
    // which must run before another push begins.
    return d;
}

void CDidudUndo::DropRedo() {
    // The records are emptied while position still lies past the undone steps. With position 10
    // and undone -2 this clears slots 9 and 8, after which position becomes 8.
    for (int k = 0; k < -undone; ++k) {
        InitUndoData(&undoRecords[Wrap(position - 1 - k)]);
        InitUndoData(&redoRecords[Wrap(position - 1 - k)]);
    }
    if (undone != 0) {
        position = Wrap(position + undone);
        count += undone;
        undone = 0;
    }
    TrimPool();
}

void CDidudUndo::AfterPushed() {
    // Needs the record filled in and position not yet advanced, since it works on the slot that is
    // still open.
    if (document) RecordLayerIds(*document, &undoRecords[position]);
    // At 128 steps count stays put while position goes on round the ring, so a further push
    // replaces the oldest step.
    count = std::min(count + 1, kUndoSteps);
    position = Wrap(position + 1);
    CutBySize();
    ++modifiedCount;
    ++serial;
}

void CDidudUndo::CutBySize() {
    uint64_t sum = 0;
    // A negative cutSize becomes a budget of 0; cast directly to unsigned it would turn into an
    // enormous one.
    const uint64_t budget = cutSize > 0 ? static_cast<uint64_t>(cutSize) : 0;
    // Walks from the newest step back, weighing both records of each. When step i takes the sum
    // past the budget, the i newer steps are kept, or the newest alone when i is 0.
    for (int i = 0; i < count; ++i) {
        const int slot = Wrap(position - 1 - i);
        sum += Size(&undoRecords[slot]) + Size(&redoRecords[slot]);
        if (sum > budget) {
            count = std::max(i, 1);
            // Empties every slot outside the kept steps, from position round the ring. With
            // position 5 and count cut to 3, slots 2 to 4 stay and the 125 slots from 5 round to 1
            // are cleared.
            for (int k = 0; k < kUndoSteps - count; ++k) {
                InitUndoData(&undoRecords[Wrap(position + k)]);
                InitUndoData(&redoRecords[Wrap(position + k)]);
            }
            break;
        }
    }
    TrimPool();
}

void CDidudUndo::TrimPool() {
    if (!pool_) return;
    // The dropped steps' memory kept for the next push: no more than the budget leaves free, plus what
    // the newest step holds, so the history never holds more than it did at the peak of a push.
    const uint64_t budget = cutSize > 0 ? static_cast<uint64_t>(cutSize) : 0;
    const uint64_t held = Size();
    const int newest = Wrap(position - 1);
    const uint64_t last = count > 0 ? Size(&undoRecords[newest]) + Size(&redoRecords[newest]) : 0;
    // The comparison keeps the unsigned difference from wrapping when the history is over budget.
    // With a budget of 64 MiB, 60 held and 10 in the newest step, the pool may keep 14 MiB; with
    // 70 held it may keep 10.
    pool_->Trim((budget > held ? budget - held : 0) + last);
}

const TUndoData* CDidudUndo::NextUndo() const {
    // position + undone is the oldest undone step, and the slot before it is the next to undo.
    // With position 5 and undone -2, undo takes slot 2 and redo slot 3. Wrap also covers the -1
    // that arises when the sum is 0 in a ring that has gone round.
    return CanUndo() ? &undoRecords[Wrap(position + undone - 1)] : nullptr;
}

const TUndoData* CDidudUndo::NextRedo() const { return CanRedo() ? &redoRecords[Wrap(position + undone)] : nullptr; }

// ---- Pushes ------------------------------------------------------------------------------------------------

template <class TTiles, class TPacker>
void CDidudUndo::PushRect(const TTiles& tiles, const NRECT* r, int layer, TUndoType kind,
                          std::unique_ptr<TPacker> TUndoData::*field, const std::string& label) {
    // Must come before BeforePushed, which would give up the redo steps and use a slot for an edit
    // that touches nothing.
    if (r == nullptr || r->IsNull()) return;
    TUndoData* d = BeforePushed(kind, label);
    d->i0 = layer;
    d->rect = *r;
    bool ok = true;
    // The member pointer selects the packer field that fits the tile type, so the three overloads
    // share this one body.
    d->*field = Pack<TPacker>(tiles, r, packMode, pool_, &ok);
    d->incomplete = !ok;
    AfterPushed();
}

void CDidudUndo::PushUndoRect(const CImageTile32& tiles, const NRECT* r, int layer, const std::string& label) {
    PushRect(tiles, r, layer, kUndoRect32, &TUndoData::packed32, label);
}
void CDidudUndo::PushUndoRect(const CImageTile8& tiles, const NRECT* r, int layer, const std::string& label) {
    PushRect(tiles, r, layer, kUndoRect8, &TUndoData::packed8, label);
}
void CDidudUndo::PushUndoRect(const CImageTile1& tiles, const NRECT* r, int layer, const std::string& label) {
    PushRect(tiles, r, layer, kUndoRect1, &TUndoData::packed1, label);
}

void CDidudUndo::PushUndoSelectRect(const CImageTile8& mask, const NRECT* r, int selection, int32_t selectType,
                                    const std::string& label) {
    TUndoData* d = BeforePushed(kUndoSelectRect, label);
    d->i0 = selection;
    // Unlike PushRect, this makes a step even for a null or empty r. Null packs the whole mask and
    // leaves rect at its default, so rect alone does not tell how much was packed.
    d->rect = r ? *r : NRECT();
    d->selectType = selectType;
    bool ok = true;
    d->packed8 = Pack<CTilePacker8>(mask, r, packMode, pool_, &ok);
    d->incomplete = !ok;
    AfterPushed();
}

namespace {

// A null layer is treated like a lack of memory: the step is still recorded, but as incomplete.
// The pool is set before Inflate so that it is there while the layer is packed.
std::unique_ptr<CDidudLayerPacked> PackLayer(const CDidudLayer* layer, const std::shared_ptr<CPackPool>& pool,
                                             bool* ok) {
    std::unique_ptr<CDidudLayerPacked> p(new (std::nothrow) CDidudLayerPacked());
    if (p) p->pool = pool;
    if (!p || layer == nullptr || !p->Inflate(layer, layer->engine)) *ok = false;
    return p;
}

}  // namespace

void CDidudUndo::PushUndoLayer(const CDidudLayer* layer, int index, const std::string& label) {
    TUndoData* d = BeforePushed(kUndoLayer, label);
    d->i0 = index;
    bool ok = true;
    d->layerSnapshot = PackLayer(layer, pool_, &ok);
    d->incomplete = !ok;
    AfterPushed();
}

void CDidudUndo::PushUndoLayerAdd(int index, const std::string& label) {
    TUndoData* d = BeforePushed(kUndoLayerAdd, label);
    d->i0 = index;
    AfterPushed();
}

void CDidudUndo::PushUndoLayerDelete(const CDidudLayer* layer, int index, const std::string& label) {
    TUndoData* d = BeforePushed(kUndoLayerDelete, label);
    d->i0 = index;
    bool ok = true;
    d->layerSnapshot = PackLayer(layer, pool_, &ok);
    d->incomplete = !ok;
    AfterPushed();
}

void CDidudUndo::PushUndoLayerInsert(const CDidudEngine& doc, int to, int from, const std::string& label) {
    TUndoData* d = BeforePushed(kUndoLayerInsert, label);
    d->i0 = to;
    d->i1 = from;
    d->list.clear();
    // One entry per layer in layer order, so list[i] is the parent of the layer that stood at
    // index i when the step was pushed.
    for (int i = 0; i < doc.layers.count; ++i) d->list.push_back(doc.LayerAt(i)->parentId);
    AfterPushed();
}

void CDidudUndo::PushUndoLayerInserts(const CDidudEngine& doc, const std::string& label) {
    TUndoData* d = BeforePushed(kUndoLayerInserts, label);
    d->list.clear();
    d->idList.clear();
    for (int i = 0; i < doc.layers.count; ++i) {
        // The two lists run in parallel: idList[i] and list[i] describe the same layer, so a
        // parent can be matched to its layer by id after the order has changed.
        d->idList.push_back(doc.LayerAt(i)->id);
        d->list.push_back(doc.LayerAt(i)->parentId);
    }
    AfterPushed();
}

void CDidudUndo::PushUndoLayerSelect(const CDidudLayer* layer, int index, const CDidudSelect* sel,
                                     const std::string& label) {
    TUndoData* d = BeforePushed(kUndoLayerSelect, label);
    d->i0 = index;
    bool ok = true;
    d->layerSnapshot = PackLayer(layer, pool_, &ok);
    if (sel) {
        // The null rectangle packs the whole mask. The flag is shared with the layer, so a failure
        // of either marks the step incomplete. Without sel, packed8 stays null, and that, not
        // selectType, shows that no selection was stored.
        d->packed8 = Pack<CTilePacker8>(sel->mask, nullptr, packMode, pool_, &ok);
        d->selectType = sel->selectType;
    }
    d->incomplete = !ok;
    AfterPushed();
}

void CDidudUndo::PushUndoLayerProp(int index, const TDidudLayerProp& prop, const std::string& label) {
    TUndoData* d = BeforePushed(kUndoLayerProp, label);
    d->i0 = index;
    d->layerProp = prop;
    AfterPushed();
}

void CDidudUndo::PushUndoLayerMerge(const CDidudLayer* upper, int upperIndex, const CDidudLayer* lower,
                                    int lowerIndex, bool flag, const std::string& label) {
    TUndoData* d = BeforePushed(kUndoLayerMerge, label);
    d->i0 = upperIndex;
    d->i1 = lowerIndex;
    d->i2 = flag ? 1 : 0;
    bool ok = true;
    d->layerSnapshot = PackLayer(upper, pool_, &ok);
    d->layerSnapshot2 = PackLayer(lower, pool_, &ok);
    d->incomplete = !ok;
    AfterPushed();
}

void CDidudUndo::PushUndoLayerMove(const CDidudLayer* layer, int index, int dx, int dy, const std::string& label) {
    TUndoData* d = BeforePushed(kUndoLayerMove, label);
    d->i0 = index;
    d->i1 = dx;
    d->i2 = dy;
    if (layer != nullptr) d->placements.push_back(LayerPlacement(*layer));
    AfterPushed();
}

void CDidudUndo::PushUndoLayerMove(int index, int dx, int dy, const std::string& label) {
    // With no bound document the layer is null, and the step is recorded without a placement.
    PushUndoLayerMove(document ? document->LayerAt(index) : nullptr, index, dx, dy, label);
}

void CDidudUndo::PushUndoLayerMovePartCopy(const CDidudLayer* layer, int index, const NRECT* r,
                                           const std::string& label) {
    TUndoData* d = BeforePushed(kUndoLayerMovePartCopy, label);
    d->i0 = index;
    d->rect = r ? *r : NRECT();
    bool ok = true;
    if (layer && r) {
        // The kind object picks the image on both sides, so the copy lands in the record field
        // that matches the layer's pixels. Without a layer or a rectangle nothing is copied, and
        // the step is not marked incomplete.
        DispatchByLayerKind(*layer, [&](auto kind) { kind.Image(*d) = CopyRect(kind.Image(*layer), *r, &ok); });
    }
    d->incomplete = !ok;
    AfterPushed();
}

void CDidudUndo::PushUndoLayerMovePart(const CDidudLayer* layer, int index, const CDidudSelect* sel, const NRECT* r,
                                       const std::string& label) {
    PushUndoLayerMovePartCopy(layer, index, r, label);
    // AfterPushed has already moved position on, so the record just made lies one slot back.
    TUndoData* d = &undoRecords[Wrap(position - 1)];
    d->type = kUndoLayerMovePart;
    if (sel) {
        d->selectType = sel->selectType;
        d->selectionCopy.reset(new (std::nothrow) CImageTile8());
        // Sets the flag only on failure, so a failed pixel copy noted by the push above is not
        // lost.
        if (!d->selectionCopy || !d->selectionCopy->Copy(sel->mask)) d->incomplete = true;
        // AfterPushed weighed the step before the selection copy existed, so the budget has to be
        // applied again with those bytes included.
        CutBySize();
    }
}

void CDidudUndo::PushUndoLayerMoveMany(const std::vector<int>& layers, int dx, int dy, const std::string& label,
                                       const CDidudEngine* doc) {
    if (doc == nullptr) doc = document;
    TUndoData* d = BeforePushed(kUndoLayerMoveMany, label);
    d->list.assign(layers.begin(), layers.end());
    d->i1 = dx;
    d->i2 = dy;
    if (doc) {
        for (int index : layers) {
            const CDidudLayer* l = doc->LayerAt(index);
            // A layer that is not found still gets an entry, an empty rectangle, so that
            // placements[i] keeps belonging to list[i].
            d->placements.push_back(l ? LayerPlacement(*l) : NRECT());
        }
    }
    AfterPushed();
}

void CDidudUndo::PushUndoLayer2(const CDidudLayer* a, const CDidudLayer* b, int ia, int ib,
                                const std::string& label) {
    TUndoData* d = BeforePushed(kUndoLayer2, label);
    d->i0 = ia;
    d->i1 = ib;
    bool ok = true;
    d->layerSnapshot = PackLayer(a, pool_, &ok);
    d->layerSnapshot2 = PackLayer(b, pool_, &ok);
    d->incomplete = !ok;
    AfterPushed();
}

void CDidudUndo::PushUndoGroup(const CDidudEngine& doc, const std::string& label) {
    TUndoData* d = BeforePushed(kUndoGroup, label);
    d->list.clear();
    for (int i = 0; i < doc.layers.count; ++i) d->list.push_back(doc.LayerAt(i)->group);
    AfterPushed();
}

void CDidudUndo::PushUndoVector(const CVectorObject* v, int layer, int object, const std::string& label) {
    TUndoData* d = BeforePushed(kUndoVector, label);
    d->i0 = layer;
    d->i1 = object;
    // The record gets an object of its own rather than a pointer to the live one, which is about
    // to be edited. With v null the step is still made, with vectorCopy left null.
    if (v) {
        d->vectorCopy = CurrentVectorServices().NewObject();
        d->vectorCopy->Copy(*v, nullptr);
    }
    AfterPushed();
}

void CDidudUndo::PushUndoVectorAdd(int layer, int object, const std::string& label) {
    TUndoData* d = BeforePushed(kUndoVectorAdd, label);
    d->i0 = layer;
    d->i1 = object;
    AfterPushed();
}

void CDidudUndo::PushUndoVectorDelete(const CVectorObject* v, int layer, int object, const std::string& label) {
    PushUndoVector(v, layer, object, label);
    // The kind changes only after the push is complete, so RecordLayerIds has seen this record as
    // kUndoVector.
    undoRecords[Wrap(position - 1)].type = kUndoVectorDelete;
}

void CDidudUndo::PushUndoVectorProp(const CVectorProp& prop, int layer, int object, const std::string& label) {
    TUndoData* d = BeforePushed(kUndoVectorProp, label);
    d->i0 = layer;
    d->i1 = object;
    d->vectorProp = prop.Clone();
    d->incomplete = d->vectorProp == nullptr;
    AfterPushed();
}

void CDidudUndo::PushUndoVectorInsert(int layer, int to, int from, const std::string& label) {
    TUndoData* d = BeforePushed(kUndoVectorInsert, label);
    d->i0 = layer;
    d->i1 = to;
    d->i2 = from;
    AfterPushed();
}

namespace {

// Gives the indices, in ascending order, of objects that are both selected and visible; a null
// layer gives an empty list. Clearing out first matters because it is the list of a reused record.
void SelectedVisibleObjects(const CDidudLayer* layer, std::vector<int32_t>* out) {
    out->clear();
    if (!layer) return;
    for (int i = 0; i < layer->vectors.count; ++i)
        if (layer->vectors.selected(i) && layer->vectors.items[i]->object->Visible()) out->push_back(i);
}

}  // namespace

void CDidudUndo::PushUndoVectorMoves(const CDidudLayer* layer, int index, double dx, double dy,
                                     const std::string& label) {
    TUndoData* d = BeforePushed(kUndoVectorMoves, label);
    d->i0 = index;
    d->d0 = dx;
    d->d1 = dy;
    // The indices are settled at push time, so the step goes on naming the same objects when the
    // selection changes later.
    SelectedVisibleObjects(layer, &d->list);
    AfterPushed();
}

void CDidudUndo::PushUndoVectorRotates(const CDidudLayer* layer, int index, double angle, double cx, double cy,
                                       const std::string& label) {
    TUndoData* d = BeforePushed(kUndoVectorRotates, label);
    d->i0 = index;
    d->d0 = angle;
    d->d1 = cx;
    d->d2 = cy;
    SelectedVisibleObjects(layer, &d->list);
    AfterPushed();
}

void CDidudUndo::PushUndoRotate(TUndoType kind, TUndoRotType rot, const std::string& label) {
    TUndoData* d = BeforePushed(kind, label);
    d->rotType = rot;
    AfterPushed();
}

void CDidudUndo::PushUndoCore(const CDidudEngine& doc, const std::string& label) {
    TUndoData* d = BeforePushed(kUndoCore, label);
    d->documentSnapshot = NewDocumentSnapshot();
    // The null test comes first, so Inflate is called only on a snapshot that exists. Either
    // failure leaves the step in the ring, marked incomplete.
    d->incomplete = !d->documentSnapshot || !d->documentSnapshot->Inflate(&doc);
    AfterPushed();
}

void CDidudUndo::PushUndoRange(const CDidudEngine& doc, int first, int last, const std::string& label) {
    TUndoData* d = BeforePushed(kUndoRange, label);
    d->i0 = first;
    d->i1 = last;
    d->documentSnapshot = NewDocumentSnapshot();
    d->incomplete = !d->documentSnapshot || !d->documentSnapshot->InflateRange(&doc, first, last);
    AfterPushed();
}

void CDidudUndo::PushUndoDpi(int oldDpi, int newDpi, const std::string& label) {
    TUndoData* d = BeforePushed(kUndoDpi, label);
    d->i0 = oldDpi;
    d->i1 = newDpi;
    AfterPushed();
}

void CDidudUndo::PushUndoBG(const CDidudEngine& doc, const std::string& label) {
    TUndoData* d = BeforePushed(kUndoBG, label);
    d->i0 = doc.checkerBG ? 1 : 0;
    d->i1 = doc.bgColor.R();
    d->i2 = doc.bgColor.G();
    d->i3 = doc.bgColor.B();
    AfterPushed();
}

// Describes the layer's current material in a record the caller has opened and will close. The
// meaning of d0 to d4 depends on the kind stored in i2: d4 is rot for an image but fw for a frame
// rectangle.
void CDidudUndo::MaterialRecord(TUndoData* d, const CDidudLayer* layer, int index, bool withImage) {
    d->i0 = index;
    const CDidudLayerOverlay* list = layer ? layer->materials.get() : nullptr;
    const CDidudLayerOverlayData* m =
        list && list->Exists() ? list->materials.get(list->materials.current) : nullptr;
    // -1 stands for no current material. The fields below are then not written and may hold an
    // older step's values, so i1 has to be checked before they are used.
    d->i1 = m ? list->materials.current : -1;
    if (!m) return;
    d->i2 = m->kind;
    d->colour = m->color;
    switch (m->kind) {
        case kMaterialImage:
            d->d0 = m->x;
            d->d1 = m->y;
            d->d2 = m->mulx;
            d->d3 = m->muly;
            d->d4 = m->rot;
            break;
        case kMaterialFrameRect:
            d->d0 = m->x0;
            d->d1 = m->y0;
            d->d2 = m->x1;
            d->d3 = m->y1;
            d->d4 = m->fw;
            break;
        // The remaining kinds store their points and a single number; d1 to d4 are not set for
        // them.
        default:
            d->d0 = m->fw;
            d->points = m->points;
            break;
    }
    // Pixels are copied only for an image material and only on request. The copy is unpacked, so
    // it weighs its full tile size in the budget.
    if (withImage && m->kind == kMaterialImage) {
        d->image32.reset(new (std::nothrow) CImageTile32());
        if (!d->image32 || !d->image32->Copy(m->image)) d->incomplete = true;
    }
}

void CDidudUndo::PushUndoMatAdd(const CDidudLayer* layer, int index, const CImageTile32* image,
                                const std::string& label) {
    TUndoData* d = BeforePushed(kUndoMatAdd, label);
    // The pixels come from the image argument, so MaterialRecord is told not to copy those of the
    // current material, which would be replaced just below.
    MaterialRecord(d, layer, index, false);
    if (image) {
        d->image32.reset(new (std::nothrow) CImageTile32());
        if (!d->image32 || !d->image32->Copy(*image)) d->incomplete = true;
    }
    AfterPushed();
}

void CDidudUndo::PushUndoMatDelete(const CDidudLayer* layer, int index, const std::string& label) {
    TUndoData* d = BeforePushed(kUndoMatDelete, label);
    MaterialRecord(d, layer, index, true);
    AfterPushed();
}

void CDidudUndo::PushUndoMatMove(const CDidudLayer* layer, int index, const std::string& label) {
    TUndoData* d = BeforePushed(kUndoMatMove, label);
    // Leaves the pixels out, so a move step stores only numbers and points and weighs 0 bytes in
    // Size.
    MaterialRecord(d, layer, index, false);
    AfterPushed();
}

void CDidudUndo::PushUndoMatInsert(int index, int from, int to, const std::string& label) {
    TUndoData* d = BeforePushed(kUndoMatInsert, label);
    d->i0 = index;
    d->i1 = from;
    d->i2 = to;
    AfterPushed();
}

// ---- Undo and redo ---------------------------------------------------------------------------------------

bool CDidudUndo::PopUndo(CDidudEngine& doc) { return UndoRedoApply(kUndoModeUndo, doc, *this).applied; }

// Undo and redo share UndoRedoApply, and only its success is passed on. The ring methods above
// just bring undone back to 0; it goes below 0 through that call.
bool CDidudUndo::PopRedo(CDidudEngine& doc) { return UndoRedoApply(kUndoModeRedo, doc, *this).applied; }

}  // namespace vuvo
