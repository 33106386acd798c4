// Undo of the layer stack: whole layers restored, layers added, removed and reordered, properties, merges,
// moves by whole pixels and link groups.
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "engine/geometry/layer_geometry.h"
#include "engine/layer/layer_kind.h"
#include "engine/material/material.h"
#include "engine/undo/after.h"
#include "engine/undo/undo_step.h"

namespace vuvo {

namespace {

bool IdUnused(const CDidudEngine& doc, int id) { return id >= 0 && doc.FindIndexByID(id) < 0; }

bool RemovableAlone(const CDidudEngine& doc, int index) {
    const CDidudLayer* l = doc.LayerAt(index);
    if (l == nullptr) return false;
    if (!l->TypeFolder()) return true;
    for (int i = 0; i < doc.layers.count; ++i)
        if (doc.LayerAt(i)->parentId == l->id) return false;
    return true;
}

bool ParentsValid(const CDidudEngine& doc, const std::vector<int32_t>& parents) {
    if (static_cast<int>(parents.size()) != doc.layers.count) return false;
    for (int32_t p : parents) {
        if (p == -1) continue;
        const CDidudLayer* f = doc.FindLayerByID(p);
        if (f == nullptr || !f->TypeFolder()) return false;
    }
    return true;
}

// A snapshot that can come back in place of the layer now at index.
bool SnapshotOf(const CDidudLayerPacked* s, const CDidudLayer* layer) {
    return layer && s && !s->Empty() && SnapshotId(s) == layer->id;
}

// A snapshot that can come back as a layer of its own.
bool SnapshotInsertable(const CDidudEngine& doc, const CDidudLayerPacked* s, int index) {
    return s && IdUnused(doc, SnapshotId(s)) && index >= 0 && index <= doc.layers.count && !doc.layers.full();
}

// The layers a move record names (kind 22: its one layer; kind 25: its list, names of no layer skipped
// when applied), in the order of its placements.
std::vector<int> MovedLayers(const TUndoData& d) {
    if (d.type == kUndoLayerMove) return {StepLayer(d)};
    return std::vector<int>(d.list.begin(), d.list.end());
}

// A copy of a bitmap layer to be moved: its properties, its pixels and its materials. Its derived images are
// left to the move, which rebuilds them; no packing. Null when memory ran out.
template <class TTiles>
bool CopiedTiles(TTiles& into, const TTiles& from) {
    return into.Copy(from) && into.width == from.width && into.height == from.height;
}

std::unique_ptr<CDidudLayer> MovableCopy(const CDidudLayer& layer, CDidudEngine& doc) {
    std::unique_ptr<CDidudLayer> copy(new (std::nothrow) CDidudLayer());
    if (!copy) return nullptr;
    copy->CopyProp(&layer, &doc);
    bool ok = true;
    if (!DispatchByLayerKind(layer, [&](auto kind) { ok = CopiedTiles(kind.Image(*copy), kind.Image(layer)); }))
        return nullptr;
    if (ok && layer.materials && layer.materials->Exists()) {
        copy->materials.reset(new (std::nothrow) CDidudLayerOverlay());
        ok = copy->materials != nullptr;
        if (ok) copy->materials->Copy(*layer.materials);
    }
    if (!ok) return nullptr;
    return copy;
}

// A bitmap layer is moved as a copy that replaces it only once every move has gone through, so that a move
// that runs out of memory leaves all layers as they were. A recorded placement gives the copy back the image
// the layer had when the record was made.
bool MoveLayersBy(CDidudEngine& doc, ViewServices& view, const TUndoData& d, int dx, int dy) {
    const std::vector<int> indexes = MovedLayers(d);
    const bool placed = d.placements.size() == indexes.size();
    std::vector<std::unique_ptr<CDidudLayer>> moved(indexes.size());
    for (size_t k = 0; k < indexes.size(); ++k) {
        CDidudLayer* layer = doc.LayerAt(indexes[k]);
        if (layer == nullptr || !layer->TypeBitmap()) continue;
        moved[k] = MovableCopy(*layer, doc);
        if (!moved[k]) return false;
        if (placed && !d.placements[k].IsNull()) {
            // Placed where it already lies, the copy still needs its derived images.
            const bool unchanged = dx == 0 && dy == 0 && LayerPlacement(*moved[k]) == d.placements[k];
            if (!LayerPlace(moved[k].get(), d.placements[k], dx, dy)) return false;
            if (unchanged) moved[k]->OnUpdate();
        } else {
            // An empty layer is re-sized by the move without a refresh.
            const bool empty = !layer->PixelExists();
            if (!LayerMove(moved[k].get(), dx, dy)) return false;
            if (empty) moved[k]->OnUpdate();
        }
        moved[k]->UpdateHistogram();
    }
    for (size_t k = 0; k < indexes.size(); ++k) {
        const int index = indexes[k];
        if (doc.LayerAt(index) == nullptr) continue;
        if (moved[k]) {
            doc.RestoreLayer(index, *moved[k]);
        } else if (CDidudLayer* layer = doc.LayerAt(index); layer->TypeVector()) {
            for (int j = 0; j < layer->vectors.count; ++j)
                if (layer->vectors.items[j]->object) layer->vectors.items[j]->object->MoveOffset(dx, dy);
            layer->OnUpdate();
        } else if (layer->type == kLayerText) {
            LayerMove(layer, dx, dy);
        }
    }
    ActivateCurrent(doc);
    for (const int index : indexes)
        if (CDidudLayer* layer = doc.LayerAt(index)) CDidudAfter::LayerEdit(&view, doc, layer, index == doc.ActiveIndex());
    return true;
}

// Restores a snapshot into the layer at index, in place.
bool RestoreSnapshot(CDidudEngine& doc, const CDidudLayerPacked* snapshot, int index) {
    auto fresh = FreshLayer(snapshot, doc);
    if (!fresh) return false;
    fresh->UpdateHistogram();
    return doc.RestoreLayer(index, *fresh);
}

// Only what the change needs is rebuilt: a rename, an opacity or a visibility leave every derived image
// as it is.
void ApplyProperties(CDidudLayer* l, const TDidudLayerProp& p) {
    const bool refresh = LayerPropRefreshNeeded(l->type, l->Prop(), p);
    l->Prop() = p;
    if (!refresh) return;
    if (l->type == kLayer8) l->SetHalftone();
    l->OnUpdate();
}

}  // namespace

bool StackStepValid(const CDidudEngine& doc, const TUndoData& d, bool redo) {
    const int index = StepLayer(d);
    switch (d.type) {
        case kUndoLayer:
        case kUndoLayerSelect:
            return SnapshotOf(d.layerSnapshot.get(), NamedLayer(doc, index, d.layerId)) &&
                   (d.type == kUndoLayer || (doc.ActiveSelect() && d.packed8));
        case kUndoLayerAdd:
        case kUndoLayerDelete:
            // Removed the way it was added, added back the way it was removed.
            if ((d.type == kUndoLayerAdd) != redo) return RemovableAlone(doc, index);
            return SnapshotInsertable(doc, d.layerSnapshot.get(), index);
        case kUndoLayerInsert:
            return doc.LayerAt(StackMoveTo(d)) && doc.LayerAt(StackMoveFrom(d)) && ParentsValid(doc, d.list);
        case kUndoLayerInserts: {
            if (static_cast<int>(d.idList.size()) != doc.layers.count) return false;
            std::vector<bool> seen(static_cast<size_t>(doc.layers.count), false);
            for (int32_t id : d.idList) {
                const int at = doc.FindIndexByID(id);
                if (at < 0 || seen[static_cast<size_t>(at)]) return false;
                seen[static_cast<size_t>(at)] = true;
            }
            return ParentsValid(doc, d.list);
        }
        case kUndoLayerProp:
        case kUndoLayerMove: return NamedLayer(doc, index, d.layerId) != nullptr;
        case kUndoLayerMerge: {
            const CDidudLayer* lower = NamedLayer(doc, StepLayer2(d), d.layerId2);
            if (lower == nullptr || index != StepLayer2(d) + 1) return false;
            if (redo) return NamedLayer(doc, index, d.layerId) != nullptr;
            return d.layerSnapshot && d.layerSnapshot2 && IdUnused(doc, SnapshotId(d.layerSnapshot.get())) &&
                   SnapshotId(d.layerSnapshot2.get()) == lower->id && !doc.layers.full();
        }
        case kUndoLayerMoveMany:
        case kUndoGroup: return true;
        case kUndoLayer2: {
            const CDidudLayer* a = NamedLayer(doc, index, d.layerId);
            const CDidudLayer* b = NamedLayer(doc, StepLayer2(d), d.layerId2);
            return a && b && index != StepLayer2(d) && SnapshotId(d.layerSnapshot.get()) == a->id &&
                   SnapshotId(d.layerSnapshot2.get()) == b->id;
        }
        default: return false;
    }
}

bool StackStepCapture(const TUndoStep& step, const TUndoData& from, TUndoData* into) {
    CDidudEngine& doc = step.doc;
    const TUndoPacking& pack = step.packing;
    const int index = StepLayer(from);
    switch (from.type) {
        case kUndoLayer:
        case kUndoLayerAdd:
            into->layerSnapshot = pack.Layer(doc.LayerAt(index), doc);
            return into->layerSnapshot != nullptr;
        case kUndoLayerDelete: return true;
        case kUndoLayerInsert:
        case kUndoLayerInserts:
            into->list.clear();
            for (int i = 0; i < doc.layers.count; ++i) {
                into->list.push_back(doc.LayerAt(i)->parentId);
                if (from.type == kUndoLayerInserts) into->idList.push_back(doc.LayerAt(i)->id);
            }
            return true;
        case kUndoLayerSelect: {
            into->layerSnapshot = pack.Layer(doc.LayerAt(index), doc);
            const CDidudSelect* sel = doc.ActiveSelect();
            if (sel) into->selectType = sel->selectType;
            return into->layerSnapshot && sel && pack.Rect(into->packed8, sel->mask, nullptr);
        }
        case kUndoLayerProp: into->layerProp = TDidudLayerProp::Of(*doc.LayerAt(index)); return true;
        case kUndoLayerMove:
        case kUndoLayerMoveMany:
            // Where the images lie now, for the redo to put them back exactly there.
            if (!from.placements.empty()) {
                for (int moved : MovedLayers(from)) {
                    const CDidudLayer* l = doc.LayerAt(moved);
                    into->placements.push_back(l ? LayerPlacement(*l) : NRECT());
                }
            }
            return true;
        case kUndoLayerMerge: return true;
        case kUndoLayer2:
            into->layerSnapshot = pack.Layer(doc.LayerAt(index), doc);
            into->layerSnapshot2 = pack.Layer(doc.LayerAt(StepLayer2(from)), doc);
            return into->layerSnapshot && into->layerSnapshot2;
        case kUndoGroup:
            into->list.clear();
            for (int i = 0; i < doc.layers.count; ++i) into->list.push_back(doc.LayerAt(i)->group);
            return true;
        default: return false;
    }
}

bool StackStepApply(const TUndoStep& step, const TUndoData& d, bool redo) {
    CDidudEngine& doc = step.doc;
    const int index = StepLayer(d);
    const int sign = redo ? 1 : -1;
    switch (d.type) {
        case kUndoLayer:
            if (!RestoreSnapshot(doc, d.layerSnapshot.get(), index)) return false;
            ActivateCurrent(doc);
            return true;
        case kUndoLayerAdd:
        case kUndoLayerDelete: {
            if ((d.type == kUndoLayerAdd) != redo) {
                doc.EraseLayerAt(index);
            } else {
                auto fresh = FreshLayer(d.layerSnapshot.get(), doc);
                if (!fresh) return false;
                fresh->UpdateHistogram();
                if (!doc.InsertLayerAt(index, std::move(fresh))) return false;
            }
            ActivateCurrent(doc);
            return true;
        }
        case kUndoLayerInsert: {
            if (redo)
                doc.MoveLayerSlot(StackMoveTo(d), StackMoveFrom(d));
            else
                doc.MoveLayerSlot(StackMoveFrom(d), StackMoveTo(d));
            for (int i = 0; i < doc.layers.count; ++i) doc.LayerAt(i)->parentId = d.list[static_cast<size_t>(i)];
            ActivateCurrent(doc);
            return true;
        }
        case kUndoLayerInserts: {
            const CDidudLayer* active = doc.ActiveLayer();
            if (!doc.OrderLayers(d.idList)) return false;
            for (int i = 0; i < doc.layers.count; ++i) {
                doc.LayerAt(i)->parentId = d.list[static_cast<size_t>(i)];
                if (doc.LayerAt(i) == active) doc.layers.current = i;
            }
            ActivateCurrent(doc);
            return true;
        }
        case kUndoLayerSelect: {
            CDidudSelect* sel = doc.ActiveSelect();
            auto fresh = FreshLayer(d.layerSnapshot.get(), doc);
            if (!fresh) return false;
            CImageTile8 mask;
            if (!mask.Resize(sel->mask.width, sel->mask.height) || !d.packed8->Deflate(mask)) return false;
            fresh->UpdateHistogram();
            doc.RestoreLayer(index, *fresh);
            sel->mask = std::move(mask);
            sel->selectType = d.selectType;  // kept with the mask, so that type and mask agree
            sel->ants.segments.clear();
            sel->ants.GetRegion(&sel->mask);
            sel->OnUpdate();
            ActivateCurrent(doc);
            return true;
        }
        case kUndoLayerProp: ApplyProperties(doc.LayerAt(index), d.layerProp); return true;
        case kUndoLayerMerge: {
            if (redo) return doc.CombineLower(index);
            auto upper = FreshLayer(d.layerSnapshot.get(), doc);
            auto lower = FreshLayer(d.layerSnapshot2.get(), doc);
            if (!upper || !lower || doc.layers.full()) return false;
            doc.RestoreLayer(StepLayer2(d), *lower);
            doc.InsertLayerAt(index, std::move(upper));
            doc.SetActive(index);
            return true;
        }
        case kUndoLayerMove:
        case kUndoLayerMoveMany: return MoveLayersBy(doc, step.view, d, sign * MoveDx(d), sign * MoveDy(d));
        case kUndoLayer2: {
            auto a = FreshLayer(d.layerSnapshot.get(), doc);
            auto b = FreshLayer(d.layerSnapshot2.get(), doc);
            if (!a || !b) return false;
            a->UpdateHistogram();
            b->UpdateHistogram();
            doc.RestoreLayer(index, *a);
            doc.RestoreLayer(StepLayer2(d), *b);
            ActivateCurrent(doc);
            return true;
        }
        case kUndoGroup:
            for (int j = 0; j < static_cast<int>(d.list.size()) && j < doc.layers.count; ++j)
                doc.LayerAt(j)->group = d.list[static_cast<size_t>(j)];
            return true;
        default: return false;
    }
}

}  // namespace vuvo
