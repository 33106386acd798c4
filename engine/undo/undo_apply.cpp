#include "engine/undo/undo_apply.h"

#include <algorithm>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "core/blit/blt_info.h"
#include "engine/geometry/layer_geometry.h"
#include "engine/material/material.h"
#include "engine/settings/progress_glue.h"
#include "engine/undo/after.h"
#include "platform/wait_cursor.h"

namespace vuvo {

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
        case kUndoLayerMerge:
        case kUndoLayer2:
            d->layerId = idAt(d->i0);
            d->layerId2 = idAt(d->i1);
            break;
        default: break;
    }
}

namespace {

// ---- Staging and committing cells --------------------------------------------------------------------------

template <class TTiles>
bool CellSpan(const TTiles& img, const NRECT& cells, int* c0, int* r0, int* c1, int* r1) {
    *c0 = std::max(cells.x / 128, 0);
    *r0 = std::max(cells.y / 128, 0);
    *c1 = std::min((cells.x + cells.w) / 128, img.TilesX()) - 1;
    *r1 = std::min((cells.y + cells.h) / 128, img.TilesY()) - 1;
    return *c0 <= *c1 && *r0 <= *r1;
}

// A scratch image of dst's size holding dst's cells inside `cells` (whole cells); false when memory ran out.
template <class TTiles>
bool StageCells(const TTiles& dst, const NRECT& cells, TTiles* staging) {
    if (!staging->Resize(std::max(dst.width, 1), std::max(dst.height, 1))) return false;
    int c0, r0, c1, r1;
    if (!CellSpan(dst, cells, &c0, &r0, &c1, &r1)) return true;
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) {
            staging->CopyTile(c, r, &dst);
            if (dst.Tile(c, r) != nullptr && staging->Tile(c, r) == nullptr) return false;
        }
    return true;
}

// Makes dst's cells inside `cells` identical to staging's. Every tile it needs is allocated first, so on
// failure dst is left exactly as it was.
template <class TTiles>
bool CommitCells(TTiles& dst, const TTiles& staging, const NRECT& cells) {
    if (staging.width != dst.width || staging.height != dst.height) return false;
    int c0, r0, c1, r1;
    if (!CellSpan(dst, cells, &c0, &r0, &c1, &r1)) return true;
    std::vector<int> made;
    made.reserve(static_cast<size_t>((c1 - c0 + 1) * (r1 - r0 + 1)));
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) {
            if (staging.Tile(c, r) == nullptr || dst.Tile(c, r) != nullptr) continue;
            if (dst.TileAlloc(c, r) == nullptr) {
                for (int cell : made) dst.TileFree(cell % dst.TilesX(), cell / dst.TilesX());
                return false;
            }
            made.push_back(c + r * dst.TilesX());
        }
    dst.Sync(&staging, &cells);
    return true;
}

NRECT Widened(const NRECT& r) {
    NRECT w = r;
    w.Align(128);
    return w;
}

// Unpacks a rectangle record into dst, all or nothing, dropping the uniform tiles it leaves.
template <class TTiles, class TPacker>
bool RestoreRect(TTiles& dst, const TPacker* packer, const NRECT& rect) {
    if (packer == nullptr || !packer->packed) return false;
    const NRECT cells = Widened(rect);
    TTiles staging;
    if (!StageCells(dst, cells, &staging)) return false;
    if (!packer->Deflate(staging)) return false;
    staging.Optimize(&cells);
    return CommitCells(dst, staging, cells);
}

// Blits a stored rectangle copy onto dst at (x, y), all or nothing.
template <class TTiles>
bool BlitBack(TTiles& dst, const TTiles& image, const NRECT& rect) {
    const NRECT cells = Widened(rect);
    TTiles staging;
    if (!StageCells(dst, cells, &staging)) return false;
    CBltInfo<typename TTiles::PixelType> info;
    info.operation = kBltCopy;
    if (!staging.Blt(&info, rect.x, rect.y, const_cast<TTiles*>(&image), 0, 0, rect.w, rect.h)) return false;
    for (int r = 0; r < staging.TilesY(); ++r)
        for (int c = 0; c < staging.TilesX(); ++c) staging.Optimize(c, r);
    return CommitCells(dst, staging, cells);
}

// ---- Layers --------------------------------------------------------------------------------------------

std::unique_ptr<CDidudLayer> FreshLayer(const CDidudLayerPacked* snapshot, CDidudEngine& doc) {
    if (snapshot == nullptr || snapshot->Empty()) return nullptr;
    std::unique_ptr<CDidudLayer> layer(new (std::nothrow) CDidudLayer());
    if (!layer || !snapshot->Deflate(layer.get(), &doc)) return nullptr;
    return layer;
}

int SnapshotId(const CDidudLayerPacked* s) { return s && s->shell ? s->shell->id : -1; }

bool IdUnused(const CDidudEngine& doc, int id) { return id >= 0 && doc.FindIndexByID(id) < 0; }

bool RemovableAlone(const CDidudEngine& doc, int index) {
    const CDidudLayer* l = doc.LayerAt(index);
    if (l == nullptr) return false;
    if (!l->TypeFolder()) return true;
    for (int i = 0; i < doc.layers.count; ++i)
        if (doc.LayerAt(i)->parentId == l->id) return false;
    return true;
}

// The layers a move record names (kind 22: its one layer; kind 25: its list, names of no layer skipped
// when applied), in the order of its placements.
std::vector<int> MovedLayers(const TUndoData& d) {
    if (d.type == kUndoLayerMove) return {d.i0};
    return std::vector<int>(d.list.begin(), d.list.end());
}

void ActivateCurrent(CDidudEngine& doc) {
    if (doc.layers.count > 0) doc.SetActive(doc.layers.current);
}

// A layer named by index whose recorded id (when known) still matches.
CDidudLayer* NamedLayer(const CDidudEngine& doc, int index, int32_t id) {
    CDidudLayer* l = doc.LayerAt(index);
    if (l == nullptr || (id >= 0 && l->id != id)) return nullptr;
    return l;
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

// ---- The whole document ----------------------------------------------------------------------------------

// doc takes scratch's properties, layers and selections, in place where it has them; scratch gets doc's
// old ones (and deletes them).
void AdoptDocument(CDidudEngine& doc, CDidudEngine& scratch) {
    doc.AdoptLayers(scratch);
    doc.CDidudCore::Copy(scratch);
    doc.OnResize(scratch.width, scratch.height);
}

// Restoring into a scratch document does not always notice an image it could not size (an empty layer or
// selection has no tiles to restore, so a failed sizing goes unseen): the images are checked against the
// snapshot before the scratch is used.
template <class TTiles>
bool SizedAs(const TTiles& image, int w, int h) {
    return image.width == std::max(w, 1) && image.height == std::max(h, 1);
}

bool ScratchIntact(const CDidudEngine& scratch, const CDidudEnginePacked& s) {
    if (!s.layers.empty() && static_cast<int>(s.layers.size()) != scratch.layers.count) return false;
    for (size_t i = 0; i < s.layers.size(); ++i) {
        const CDidudLayerPacked* p = s.layers[i].get();
        const CDidudLayer* l = scratch.LayerAt(static_cast<int>(i));
        if (p == nullptr || p->Empty() || l == nullptr) continue;
        switch (l->type) {
            case kLayer32:
            case kLayerText:
                if (!SizedAs(l->image32, p->width, p->height)) return false;
                break;
            case kLayer8:
                if (!SizedAs(l->image8, p->width, p->height)) return false;
                break;
            case kLayer1:
                if (!SizedAs(l->image1, p->width, p->height)) return false;
                break;
            default: break;
        }
    }
    const CDidudSelect* sel = scratch.ActiveSelect();
    return !s.selectionPacked || sel == nullptr || SizedAs(sel->mask, s.selectionWidth, s.selectionHeight);
}

// ---- Vector objects and materials -----------------------------------------------------------------------

template <class TList>
void SelectOnly(TList& list, int index) {
    for (int i = 0; i < list.flags.count; ++i) *list.flags.items[i] = false;
    if (index < 0 || index >= list.count) return;
    *list.flags.items[index] = true;
    list.current = list.flags.current = index;
}

// Removes entry i with its flag; the entry below it (when there is one) becomes current and only selected.
template <class TList>
void EraseEntry(TList& list, int index) {
    list.erase(index);
    list.flags.erase(index);
    if (list.count > 0 && index > 0) SelectOnly(list, index - 1);
}

template <class TList>
void MoveEntry(TList& list, int from, int to) {
    list.insert(to, from);
    list.flags.insert(to, from);
    SelectOnly(list, to);
}

void RefreshObject(CVectorObject* o) {
    o->ResizeThumb();
    o->UpdateThumb();
}

bool IndexesIn(const std::vector<int32_t>& list, int count) {
    for (int32_t i : list)
        if (i < 0 || i >= count) return false;
    return true;
}

CDidudLayerOverlayProp MaterialProp(const TUndoData& d) {
    CDidudLayerOverlayProp p;
    p.color = d.colour;
    switch (d.i2) {
        case kMaterialImage:
            p.x = d.d0;
            p.y = d.d1;
            p.mulx = d.d2;
            p.muly = d.d3;
            p.rot = d.d4;
            break;
        case kMaterialFrameRect:
            p.x0 = d.d0;
            p.y0 = d.d1;
            p.x1 = d.d2;
            p.y1 = d.d3;
            p.fw = static_cast<int32_t>(d.d4);
            break;
        default:
            p.points = d.points;
            p.fw = static_cast<int32_t>(d.d0);
            break;
    }
    return p;
}

// Adds the material a record describes at index (-1 appends); false when it could not be made.
bool AddMaterial(CDidudLayer* layer, const TUndoData& d, int index) {
    if (!layer->materials) layer->materials.reset(new (std::nothrow) CDidudLayerOverlay());
    CDidudLayerOverlay* m = layer->materials.get();
    if (m == nullptr || !m->CanAddMaterial()) return false;
    const CDidudLayerOverlayProp prop = MaterialProp(d);
    if (d.i2 != kMaterialImage) return m->AddFrame(index, prop, d.i2 == kMaterialFrameRect, true);
    if (!d.image32) return false;
    if (index < 0) return m->AddImg(*d.image32, prop, true);
    CImage32 plain;
    if (!plain.Resize(d.image32->width, d.image32->height)) return false;
    d.image32->Export(&plain);
    return m->AddImg(index, plain, prop, true);
}

void MaterialPlacement(const CDidudLayerOverlayData& m, TUndoData* d) {
    d->colour = m.color;
    switch (d->i2) {
        case kMaterialImage:
            d->d0 = m.x;
            d->d1 = m.y;
            d->d2 = m.mulx;
            d->d3 = m.muly;
            d->d4 = m.rot;
            break;
        case kMaterialFrameRect:
            d->d0 = m.x0;
            d->d1 = m.y0;
            d->d2 = m.x1;
            d->d3 = m.y1;
            d->d4 = m.fw;
            break;
        default:
            d->d0 = m.fw;
            d->points = m.points;
            break;
    }
}

}  // namespace

// ---- The step driver -------------------------------------------------------------------------------------

class CUndoApply {
public:
    CUndoApply(CDidudEngine& d, ViewServices& v) : doc(d), view(v) {}

    TUndoApplied Run(int mode, CDidudUndo& undo);

private:
    bool Valid(const TUndoData& d, bool redo) const;
    bool Capture(const CDidudUndo& u, const TUndoData& from, TUndoData* into) const;
    bool Apply(const TUndoData& d, bool redo);
    bool ApplyRect(const TUndoData& d);
    bool ApplySelect(const TUndoData& d);
    bool ApplyMovePart(const TUndoData& d);
    bool ApplyDocument(const TUndoData& d);
    bool ApplyRange(const TUndoData& d);
    bool MoveLayersBy(const TUndoData& d, int dx, int dy);
    bool ApplyRotate(int code);
    bool ApplyVector(const TUndoData& d, bool redo);
    bool ApplyMaterial(const TUndoData& d, bool redo);

    CDidudEngine& doc;
    ViewServices& view;
};

bool CUndoApply::Valid(const TUndoData& d, bool redo) const {
    if (d.incomplete) return false;
    switch (d.type) {
        case kUndoRect32: {
            const CDidudLayer* l = NamedLayer(doc, d.i0, d.layerId);
            return l && l->Type32() && d.packed32;
        }
        case kUndoRect8: {
            const CDidudLayer* l = NamedLayer(doc, d.i0, d.layerId);
            return l && l->type == kLayer8 && d.packed8;
        }
        case kUndoRect1: {
            const CDidudLayer* l = NamedLayer(doc, d.i0, d.layerId);
            return l && l->type == kLayer1 && d.packed1;
        }
        case kUndoSelectRect:
            return doc.SelectAt(d.i0) && (d.selectType == kSelectAll || d.selectType == kSelectNone || d.packed8);
        case kUndoLayer:
        case kUndoLayerSelect: {
            const CDidudLayer* l = NamedLayer(doc, d.i0, d.layerId);
            return l && d.layerSnapshot && !d.layerSnapshot->Empty() && SnapshotId(d.layerSnapshot.get()) == l->id &&
                   (d.type == kUndoLayer || (doc.ActiveSelect() && d.packed8));
        }
        case kUndoLayerAdd:
            if (!redo) return RemovableAlone(doc, d.i0);
            return d.layerSnapshot && IdUnused(doc, SnapshotId(d.layerSnapshot.get())) && d.i0 >= 0 &&
                   d.i0 <= doc.layers.count && !doc.layers.full();
        case kUndoLayerDelete:
            if (redo) return RemovableAlone(doc, d.i0);
            return d.layerSnapshot && IdUnused(doc, SnapshotId(d.layerSnapshot.get())) && d.i0 >= 0 &&
                   d.i0 <= doc.layers.count && !doc.layers.full();
        case kUndoLayerInsert:
            return doc.LayerAt(d.i0) && doc.LayerAt(d.i1) && ParentsValid(doc, d.list);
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
        case kUndoLayerProp: return NamedLayer(doc, d.i0, d.layerId) != nullptr;
        case kUndoLayerMerge: {
            const CDidudLayer* lower = NamedLayer(doc, d.i1, d.layerId2);
            if (lower == nullptr || d.i0 != d.i1 + 1) return false;
            if (redo) return NamedLayer(doc, d.i0, d.layerId) != nullptr;
            return d.layerSnapshot && d.layerSnapshot2 && IdUnused(doc, SnapshotId(d.layerSnapshot.get())) &&
                   SnapshotId(d.layerSnapshot2.get()) == lower->id && !doc.layers.full();
        }
        case kUndoLayerMove: return NamedLayer(doc, d.i0, d.layerId) != nullptr;
        case kUndoLayerMovePart:
        case kUndoLayerMovePartCopy: {
            const CDidudLayer* l = NamedLayer(doc, d.i0, d.layerId);
            if (l == nullptr) return false;
            if (d.type == kUndoLayerMovePart && (!d.selectionCopy || !doc.SelectAt(0))) return false;
            switch (l->type) {
                case kLayer32: return d.image32 != nullptr;
                case kLayer8: return d.image8 != nullptr;
                case kLayer1: return d.image1 != nullptr;
                default: return true;
            }
        }
        case kUndoLayerMoveMany: return true;
        case kUndoLayer2: {
            const CDidudLayer* a = NamedLayer(doc, d.i0, d.layerId);
            const CDidudLayer* b = NamedLayer(doc, d.i1, d.layerId2);
            return a && b && d.i0 != d.i1 && SnapshotId(d.layerSnapshot.get()) == a->id &&
                   SnapshotId(d.layerSnapshot2.get()) == b->id;
        }
        case kUndoGroup: return true;
        case kUndoRotate: return UndoRotateCode(d.rotType, redo) >= 0;
        case kUndoCore: return d.documentSnapshot && d.documentSnapshot->shell;
        case kUndoRange: {
            const CDidudEnginePacked* s = d.documentSnapshot.get();
            if (s == nullptr || d.i0 < 0 || d.i0 + static_cast<int>(s->layers.size()) > doc.layers.count) return false;
            for (size_t i = 0; i < s->layers.size(); ++i)
                if (!s->layers[i] || SnapshotId(s->layers[i].get()) != doc.LayerAt(d.i0 + static_cast<int>(i))->id)
                    return false;
            return true;
        }
        case kUndoDpi:
        case kUndoBG: return true;
        case kUndoVector:
        case kUndoVectorAdd:
        case kUndoVectorDelete:
        case kUndoVectorProp:
        case kUndoVectorInsert:
        case kUndoVectorMoves:
        case kUndoVectorRotates: {
            const CDidudLayer* l = NamedLayer(doc, d.i0, d.layerId);
            if (l == nullptr || !l->TypeVector()) return false;
            const int n = l->vectors.count;
            switch (d.type) {
                case kUndoVector: return d.i1 >= 0 && d.i1 < n && d.vectorCopy;
                case kUndoVectorProp: return d.i1 >= 0 && d.i1 < n && d.vectorProp;
                case kUndoVectorAdd:
                case kUndoVectorDelete:
                    if ((d.type == kUndoVectorAdd) != redo) return d.i1 >= 0 && d.i1 < n;
                    return d.i1 >= 0 && d.i1 <= n && d.vectorCopy && n < kLayerMaxVectors;
                case kUndoVectorInsert: return d.i1 >= 0 && d.i1 < n && d.i2 >= 0 && d.i2 < n;
                default: return IndexesIn(d.list, n);
            }
        }
        case kUndoMatAdd:
        case kUndoMatDelete:
        case kUndoMatMove:
        case kUndoMatInsert: {
            const CDidudLayer* l = NamedLayer(doc, d.i0, d.layerId);
            if (l == nullptr) return false;
            const int n = l->materials ? l->materials->materials.count : 0;
            switch (d.type) {
                case kUndoMatAdd:
                case kUndoMatDelete:
                    if ((d.type == kUndoMatAdd) != redo) return d.i1 >= 0 && d.i1 < n;
                    return d.i2 != kMaterialImage || d.image32 != nullptr;
                case kUndoMatMove: return d.i1 >= 0 && d.i1 < n;
                default: return d.i1 >= 0 && d.i1 < n && d.i2 >= 0 && d.i2 < n;
            }
        }
        default: return false;
    }
}

bool CUndoApply::Capture(const CDidudUndo& u, const TUndoData& from, TUndoData* into) const {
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
    // New records take their memory through the history's pool, like every push.
    auto packLayer = [&u](const CDidudLayer* l, CDidudEngine& d) {
        std::unique_ptr<CDidudLayerPacked> p(new (std::nothrow) CDidudLayerPacked());
        if (p) p->pool = u.pool_;
        if (p && (l == nullptr || !p->Inflate(l, &d))) p.reset();
        return p;
    };
    auto pack = [&u](auto& packer, const auto& tiles, const NRECT* r) {
        using TPacker = typename std::remove_reference_t<decltype(packer)>::element_type;
        packer.reset(new (std::nothrow) TPacker(u.packMode, u.pool_));
        return packer && packer->Inflate(tiles, r);
    };
    switch (from.type) {
        case kUndoRect32: return pack(into->packed32, doc.LayerAt(from.i0)->image32, &from.rect);
        case kUndoRect8: return pack(into->packed8, doc.LayerAt(from.i0)->image8, &from.rect);
        case kUndoRect1: return pack(into->packed1, doc.LayerAt(from.i0)->image1, &from.rect);
        case kUndoSelectRect: {
            const CDidudSelect* sel = doc.SelectAt(from.i0);
            // Judged by the mask alone: any content comes back as a shape from its packed cells (a redone
            // Select All too), no content as no selection.
            into->selectType = TileImageHasContent(sel->mask) ? kSelectShape : kSelectNone;
            return pack(into->packed8, sel->mask, &from.rect);
        }
        case kUndoLayer:
        case kUndoLayerAdd:
            into->layerSnapshot = packLayer(doc.LayerAt(from.i0), doc);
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
            into->layerSnapshot = packLayer(doc.LayerAt(from.i0), doc);
            const CDidudSelect* sel = doc.ActiveSelect();
            if (sel) into->selectType = sel->selectType;
            return into->layerSnapshot && sel && pack(into->packed8, sel->mask, nullptr);
        }
        case kUndoLayerProp: into->layerProp = TDidudLayerProp::Of(*doc.LayerAt(from.i0)); return true;
        case kUndoLayerMove:
        case kUndoLayerMoveMany:
            // Where the images lie now, for the redo to put them back exactly there.
            into->i0 = from.i0;
            if (!from.placements.empty()) {
                const std::vector<int> indexes = MovedLayers(from);
                for (int index : indexes) {
                    const CDidudLayer* l = doc.LayerAt(index);
                    into->placements.push_back(l ? LayerPlacement(*l) : NRECT());
                }
            }
            return true;
        case kUndoLayerMerge:
        case kUndoRotate:
        case kUndoDpi: into->i0 = from.type == kUndoDpi ? from.i1 : from.i0; return true;
        case kUndoLayerMovePart:
        case kUndoLayerMovePartCopy: {
            const CDidudLayer* l = doc.LayerAt(from.i0);
            auto copy = [&from](auto& out, const auto& tiles) {
                using TTiles = typename std::remove_reference_t<decltype(out)>::element_type;
                out.reset(new (std::nothrow) TTiles());
                if (!out || !out->Resize(std::max(from.rect.w, 1), std::max(from.rect.h, 1))) return false;
                CBltInfo<typename TTiles::PixelType> info;
                info.operation = kBltCopy;
                return out->Blt(&info, 0, 0, const_cast<TTiles*>(&tiles), from.rect.x, from.rect.y, from.rect.w,
                                from.rect.h);
            };
            bool ok = true;
            if (l->type == kLayer32) ok = copy(into->image32, l->image32);
            if (l->type == kLayer8) ok = copy(into->image8, l->image8);
            if (l->type == kLayer1) ok = copy(into->image1, l->image1);
            if (ok && from.type == kUndoLayerMovePart) {
                const CDidudSelect* sel = doc.SelectAt(0);
                // The selection's own type: judged by its tiles, a mask of whole uniform cells would come
                // back as no selection.
                into->selectType = sel->selectType;
                into->selectionCopy.reset(new (std::nothrow) CImageTile8());
                ok = into->selectionCopy && into->selectionCopy->Copy(sel->mask);
            }
            return ok;
        }
        case kUndoLayer2:
            into->layerSnapshot = packLayer(doc.LayerAt(from.i0), doc);
            into->layerSnapshot2 = packLayer(doc.LayerAt(from.i1), doc);
            return into->layerSnapshot && into->layerSnapshot2;
        case kUndoGroup:
            into->list.clear();
            for (int i = 0; i < doc.layers.count; ++i) into->list.push_back(doc.LayerAt(i)->group);
            return true;
        case kUndoCore:
            into->documentSnapshot = u.NewDocumentSnapshot();
            return into->documentSnapshot && into->documentSnapshot->Inflate(&doc);
        case kUndoRange:
            into->documentSnapshot = u.NewDocumentSnapshot();
            return into->documentSnapshot && into->documentSnapshot->InflateRange(&doc, from.i0, from.i1);
        case kUndoVector:
        case kUndoVectorAdd: {
            const CVectorObject* v = doc.LayerAt(from.i0)->Vector(from.i1);
            into->vectorCopy = CurrentVectorServices().NewObject();
            if (!into->vectorCopy || v == nullptr) return false;
            into->vectorCopy->Copy(*v, nullptr);
            return true;
        }
        case kUndoVectorProp: {
            const CVectorObject* v = doc.LayerAt(from.i0)->Vector(from.i1);
            if (v == nullptr) return false;
            into->vectorProp = v->CopyProp();
            return into->vectorProp != nullptr;
        }
        case kUndoVectorDelete:
        case kUndoVectorInsert:
        case kUndoVectorMoves:
        case kUndoVectorRotates:
        case kUndoMatInsert: return true;
        case kUndoMatAdd:
        case kUndoMatDelete:
            into->colour = from.colour;
            into->points = from.points;
            if (from.type == kUndoMatAdd && from.image32) {
                into->image32.reset(new (std::nothrow) CImageTile32());
                return into->image32 && into->image32->Copy(*from.image32);
            }
            return true;
        case kUndoMatMove: {
            const CDidudLayerOverlay* m = doc.LayerAt(from.i0)->materials.get();
            const CDidudLayerOverlayData* data = m ? m->materials.get(from.i1) : nullptr;
            if (data == nullptr) return false;
            MaterialPlacement(*data, into);
            return true;
        }
        case kUndoBG:
            into->i0 = doc.checkerBG ? 1 : 0;
            into->i1 = doc.bgColor.R();
            into->i2 = doc.bgColor.G();
            into->i3 = doc.bgColor.B();
            return true;
        default: return false;
    }
}

bool CUndoApply::ApplyRect(const TUndoData& d) {
    CDidudLayer* layer = doc.LayerAt(d.i0);
    bool ok = false;
    if (d.type == kUndoRect32) ok = RestoreRect(layer->image32, d.packed32.get(), d.rect);
    if (d.type == kUndoRect8) ok = RestoreRect(layer->image8, d.packed8.get(), d.rect);
    if (d.type == kUndoRect1) ok = RestoreRect(layer->image1, d.packed1.get(), d.rect);
    if (!ok) return false;
    const NRECT w = Widened(d.rect);
    CDidudAfter::LayerEdit(&view, doc, layer, w);
    view.AddDirty(w.x + layer->ofsx, w.y + layer->ofsy, w.w, w.h);
    doc.InitCutState();
    return true;
}

bool CUndoApply::ApplySelect(const TUndoData& d) {
    CDidudSelect* sel = doc.SelectAt(d.i0);
    // Recorded cells win over the type: a "whole canvas" selection whose mask no longer covers the canvas
    // (the canvas grew after Select All) must come back as it was, not as the whole canvas.
    if (d.packed8 && !RestoreRect(sel->mask, d.packed8.get(), d.rect)) return false;
    if (!d.packed8 && d.selectType == kSelectAll) {
        for (int r = 0; r < sel->mask.TilesY(); ++r)
            for (int c = 0; c < sel->mask.TilesX(); ++c) {
                sel->mask.TileFree(c, r);
                sel->mask.SetFillValue(c, r, TBpp8{255});
            }
        sel->ants.segments.clear();
        sel->ants.GetRegionRect(&sel->mask, 0, 0, doc.width, doc.height);
        sel->OnUpdateFill();
        doc.UpdateCopySelect();
    } else if (!d.packed8 || (d.selectType == kSelectNone && !TileImageHasContent(sel->mask))) {
        sel->Clear();
        sel->OnUpdateClear();
        doc.UpdateCopySelect();
    } else {
        if (d.rect.x == 0 && d.rect.y == 0 && d.rect.w == sel->mask.width && d.rect.h == sel->mask.height) {
            const NRECT a = sel->mask.AllocatedRect();
            sel->OnUpdateNew(a.x, a.y, a.w, a.h);
        } else {
            sel->OnUpdate(d.rect.x, d.rect.y, d.rect.w, d.rect.h);
        }
        sel->ants.segments.clear();
        sel->ants.GetRegion(&sel->mask);
        doc.UpdateCopySelect(d.rect.x, d.rect.y, d.rect.w, d.rect.h);
    }
    sel->selectType = d.selectType;
    sel->Edit();
    return true;
}

bool CUndoApply::ApplyMovePart(const TUndoData& d) {
    CDidudLayer* layer = doc.LayerAt(d.i0);
    CImageTile8 mask;
    if (d.type == kUndoLayerMovePart && !mask.Copy(*d.selectionCopy)) return false;
    bool ok = true;
    switch (layer->type) {
        case kLayer32: ok = BlitBack(layer->image32, *d.image32, d.rect); break;
        case kLayer8: ok = BlitBack(layer->image8, *d.image8, d.rect); break;
        case kLayer1: ok = BlitBack(layer->image1, *d.image1, d.rect); break;
        default: break;
    }
    if (!ok) return false;
    if (d.type == kUndoLayerMovePart) {
        CDidudSelect* sel = doc.SelectAt(0);
        if (sel->mask.width != mask.width || sel->mask.height != mask.height) sel->Initialize(mask.width, mask.height);
        sel->mask = std::move(mask);
        sel->selectType = d.selectType;
        const NRECT a = sel->mask.AllocatedRect();
        sel->OnUpdateNew(a.x, a.y, a.w, a.h);
        sel->ants.segments.clear();
        sel->ants.GetRegion(&sel->mask);
    }
    CDidudAfter::LayerEdit(&view, doc, layer, Widened(d.rect));
    return true;
}

bool CUndoApply::ApplyDocument(const TUndoData& d) {
    const int width = doc.width, height = doc.height;
    const CDidudEnginePacked* s = d.documentSnapshot.get();
    std::unique_ptr<CDidudEngine> scratch(new (std::nothrow) CDidudEngine(doc.align, doc.system));
    if (!scratch || !s->Deflate(scratch.get()) || !ScratchIntact(*scratch, *s)) return false;
    const int active = scratch->ActiveIndex();
    AdoptDocument(doc, *scratch);
    doc.edited = true;
    doc.SetActive(active);
    // A canvas of another size would otherwise be shown at the old one's offset.
    if (doc.width != width || doc.height != height) view.SetViewCenter();
    return true;
}

bool CUndoApply::ApplyRange(const TUndoData& d) {
    const CDidudEnginePacked* s = d.documentSnapshot.get();
    std::vector<std::unique_ptr<CDidudLayer>> fresh;
    for (const auto& packed : s->layers) {
        fresh.push_back(FreshLayer(packed.get(), doc));
        if (!fresh.back()) return false;
    }
    for (size_t i = 0; i < fresh.size(); ++i) doc.RestoreLayer(d.i0 + static_cast<int>(i), *fresh[i]);
    ActivateCurrent(doc);
    return true;
}

// The turn is made on a copy of the document, which takes the document's place only when every image of
// it could be allocated.
bool CUndoApply::ApplyRotate(int code) {
    CDidudEnginePacked packed;
    std::unique_ptr<CDidudEngine> scratch(new (std::nothrow) CDidudEngine(doc.align, doc.system));
    if (!scratch || !packed.Inflate(&doc) || !packed.Deflate(scratch.get()) || !ScratchIntact(*scratch, packed))
        return false;
    packed.Clear();
    BeforeProgress(false);
    const bool ok = scratch->Rotate(code, DidudCallback());
    AfterProgress();
    if (!ok) return false;
    const int active = scratch->ActiveIndex();
    AdoptDocument(doc, *scratch);
    doc.SetActive(active);
    return true;
}

// A bitmap layer is moved as a copy that replaces it only once every move has gone through, so that a move
// that runs out of memory leaves all layers as they were. A recorded placement gives the copy back the image
// the layer had when the record was made.
bool CUndoApply::MoveLayersBy(const TUndoData& d, int dx, int dy) {
    const std::vector<int> indexes = MovedLayers(d);
    const bool placed = d.placements.size() == indexes.size();
    std::vector<std::unique_ptr<CDidudLayer>> moved(indexes.size());
    for (size_t k = 0; k < indexes.size(); ++k) {
        CDidudLayer* layer = doc.LayerAt(indexes[k]);
        if (layer == nullptr || !layer->TypeBitmap()) continue;
        CDidudLayerPacked packed;
        if (!packed.Inflate(layer, &doc)) return false;
        moved[k] = FreshLayer(&packed, doc);
        if (!moved[k] || !LayerMove(moved[k].get(), dx, dy)) return false;
        if (placed && !d.placements[k].IsNull() && !LayerPlace(moved[k].get(), d.placements[k])) return false;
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

bool CUndoApply::ApplyVector(const TUndoData& d, bool redo) {
    CDidudLayer* layer = doc.LayerAt(d.i0);
    auto& list = layer->vectors;
    auto insertCopy = [&]() {
        CVectorObject* o = doc.AddVector(layer, d.i1);
        if (o == nullptr) return false;
        o->Copy(*d.vectorCopy, &doc);
        RefreshObject(o);
        return true;
    };
    switch (d.type) {
        case kUndoVector: {
            CVectorObject* o = layer->Vector(d.i1);
            o->Copy(*d.vectorCopy, &doc);
            RefreshObject(o);
            layer->OnUpdate();
            return true;
        }
        case kUndoVectorProp: {
            CVectorObject* o = layer->Vector(d.i1);
            // A record made by other services than the object's is refused before anything changes.
            if (!o->SetProp(*d.vectorProp)) return false;
            RefreshObject(o);
            layer->OnUpdate();
            return true;
        }
        case kUndoVectorAdd:
        case kUndoVectorDelete:
            if ((d.type == kUndoVectorAdd) != redo)
                EraseEntry(list, d.i1);
            else if (!insertCopy())
                return false;
            break;
        case kUndoVectorInsert:
            if (redo)
                MoveEntry(list, d.i2, d.i1);
            else
                MoveEntry(list, d.i1, d.i2);
            break;
        default: {
            const double sign = redo ? 1.0 : -1.0;
            for (int32_t i : d.list) {
                CVectorObject* o = layer->Vector(i);
                if (d.type == kUndoVectorMoves)
                    o->MoveOffset(static_cast<int>(sign * static_cast<int>(d.d0)),
                                  static_cast<int>(sign * static_cast<int>(d.d1)));
                else
                    o->AddRoting(sign * d.d0, d.d1, d.d2);
                o->UpdateThumb();
            }
            layer->VectorSelect(std::vector<int>(d.list.begin(), d.list.end()));
            layer->OnUpdate();
            return true;
        }
    }
    layer->OnUpdate();
    layer->Edit();
    return true;
}

bool CUndoApply::ApplyMaterial(const TUndoData& d, bool redo) {
    CDidudLayer* layer = doc.LayerAt(d.i0);
    switch (d.type) {
        case kUndoMatAdd:
        case kUndoMatDelete:
            if ((d.type == kUndoMatAdd) != redo) {
                EraseEntry(layer->materials->materials, d.i1);
            } else {
                if (d.type == kUndoMatAdd && layer->materials && layer->materials->Exists())
                    SelectOnly(layer->materials->materials, d.i1);
                if (!AddMaterial(layer, d, d.type == kUndoMatAdd ? -1 : d.i1)) return false;
            }
            break;
        case kUndoMatMove: {
            auto& list = layer->materials->materials;
            SelectOnly(list, d.i1);
            CDidudLayerOverlayData* m = list.get(d.i1);
            const CDidudLayerOverlayProp p = MaterialProp(d);
            if (d.i2 == kMaterialImage) {
                m->SetImagePos(p.x, p.y, p.mulx, p.muly, p.rot);
            } else if (d.i2 == kMaterialFrameRect) {
                m->SetFrameRectPos(p.x0, p.y0, p.x1, p.y1, p.fw);
                m->color = p.color;
            } else {
                m->SetFramePolyPos(p.points, p.fw);
                m->color = p.color;
            }
            break;
        }
        default:
            if (redo)
                MoveEntry(layer->materials->materials, d.i1, d.i2);
            else
                MoveEntry(layer->materials->materials, d.i2, d.i1);
            break;
    }
    if (layer->materials) layer->materials->Update();
    return true;
}

bool CUndoApply::Apply(const TUndoData& d, bool redo) {
    const int sign = redo ? 1 : -1;
    switch (d.type) {
        case kUndoRect32:
        case kUndoRect8:
        case kUndoRect1: return ApplyRect(d);
        case kUndoSelectRect: return ApplySelect(d);
        case kUndoLayer: {
            auto fresh = FreshLayer(d.layerSnapshot.get(), doc);
            if (!fresh) return false;
            fresh->UpdateHistogram();
            doc.RestoreLayer(d.i0, *fresh);
            ActivateCurrent(doc);
            return true;
        }
        case kUndoLayerAdd:
        case kUndoLayerDelete: {
            if ((d.type == kUndoLayerAdd) != redo) {
                doc.EraseLayerAt(d.i0);
            } else {
                auto fresh = FreshLayer(d.layerSnapshot.get(), doc);
                if (!fresh) return false;
                fresh->UpdateHistogram();
                if (!doc.InsertLayerAt(d.i0, std::move(fresh))) return false;
            }
            ActivateCurrent(doc);
            return true;
        }
        case kUndoLayerInsert: {
            if (redo)
                doc.MoveLayerSlot(d.i0, d.i1);
            else
                doc.MoveLayerSlot(d.i1, d.i0);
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
            doc.RestoreLayer(d.i0, *fresh);
            sel->mask = std::move(mask);
            sel->selectType = d.selectType;  // kept with the mask, so that type and mask agree
            sel->ants.segments.clear();
            sel->ants.GetRegion(&sel->mask);
            sel->OnUpdate();
            ActivateCurrent(doc);
            return true;
        }
        case kUndoLayerProp: {
            CDidudLayer* l = doc.LayerAt(d.i0);
            const TDidudLayerProp& p = d.layerProp;
            l->mode = p.mode;
            l->visible = p.visible;
            l->alpha = p.alpha;
            l->color = p.color;
            l->draft = p.draft;
            l->locked = p.locked;
            l->clipping = p.clipping;
            l->protectAlpha = p.protectAlpha;
            l->ofsx = p.ofsx;
            l->ofsy = p.ofsy;
            l->movingX = p.movingX;
            l->movingY = p.movingY;
            l->masking = p.masking;
            l->maskingType = p.maskingType;
            l->effect = p.effect;
            l->wcEdgePx = p.wcEdgePx;
            l->wcEdgeAlpha = p.wcEdgeAlpha;
            l->halftoneType = p.halftoneType;
            l->halftoneLine = p.halftoneLine;
            l->halftoneDensityType = p.halftoneDensityType;
            l->halftoneDensityValue = p.halftoneDensityValue;
            l->aa = p.aa;
            l->name = p.name;
            if (l->type == kLayer8) l->SetHalftone();
            l->OnUpdate();
            return true;
        }
        case kUndoLayerMerge: {
            if (redo) return doc.CombineLower(d.i0);
            auto upper = FreshLayer(d.layerSnapshot.get(), doc);
            auto lower = FreshLayer(d.layerSnapshot2.get(), doc);
            if (!upper || !lower || doc.layers.full()) return false;
            doc.RestoreLayer(d.i1, *lower);
            doc.InsertLayerAt(d.i0, std::move(upper));
            doc.SetActive(d.i0);
            return true;
        }
        case kUndoLayerMove:
        case kUndoLayerMoveMany: return MoveLayersBy(d, sign * d.i1, sign * d.i2);
        case kUndoLayerMovePart:
        case kUndoLayerMovePartCopy: return ApplyMovePart(d);
        case kUndoLayer2: {
            auto a = FreshLayer(d.layerSnapshot.get(), doc);
            auto b = FreshLayer(d.layerSnapshot2.get(), doc);
            if (!a || !b) return false;
            a->UpdateHistogram();
            b->UpdateHistogram();
            doc.RestoreLayer(d.i0, *a);
            doc.RestoreLayer(d.i1, *b);
            ActivateCurrent(doc);
            return true;
        }
        case kUndoGroup:
            for (int j = 0; j < static_cast<int>(d.list.size()) && j < doc.layers.count; ++j)
                doc.LayerAt(j)->group = d.list[static_cast<size_t>(j)];
            return true;
        case kUndoRotate: return ApplyRotate(UndoRotateCode(d.rotType, redo));
        case kUndoCore: return ApplyDocument(d);
        case kUndoRange: return ApplyRange(d);
        case kUndoDpi:
            doc.SetDpi(d.i0);
            doc.AfterDpiChanged();
            return true;
        case kUndoVector:
        case kUndoVectorAdd:
        case kUndoVectorDelete:
        case kUndoVectorInsert:
        case kUndoVectorMoves:
        case kUndoVectorProp:
        case kUndoVectorRotates: return ApplyVector(d, redo);
        case kUndoMatAdd:
        case kUndoMatDelete:
        case kUndoMatMove:
        case kUndoMatInsert: return ApplyMaterial(d, redo);
        case kUndoBG:
            doc.checkerBG = d.i0 == 1;
            doc.bgColor = Bpp32(0xFF000000u | (static_cast<uint32_t>(d.i1 & 255) << 16) |
                                (static_cast<uint32_t>(d.i2 & 255) << 8) | static_cast<uint32_t>(d.i3 & 255));
            return true;
        default: return false;
    }
}

TUndoApplied CUndoApply::Run(int mode, CDidudUndo& u) {
    TUndoApplied out;
    if (!u.CanUndo() && !u.CanRedo()) return out;
    CWaitCursor wait;
    const bool redo = mode == kUndoModeRedo;
    const bool can = mode == kUndoModeUndo ? u.CanUndo() : (redo && u.CanRedo());
    doc.strokeDensity1.Clear();
    doc.strokeDensity2.Clear();
    doc.strokeWork32.Clear();
    if (!can) {
        view.AddDirty();
        return out;
    }
    const int slot = CDidudUndo::Wrap(redo ? u.position + u.undone : u.position + u.undone - 1);
    const TUndoData& record = redo ? u.redoRecords[slot] : u.undoRecords[slot];
    out.kind = record.type;
    if (!Valid(record, redo)) return out;
    if (!redo) {
        TUndoData captured;
        if (!Capture(u, record, &captured)) return out;
        if (!Apply(record, false)) return out;
        u.redoRecords[slot] = std::move(captured);
        --u.undone;
        --u.modifiedCount;
    } else {
        if (!Apply(record, true)) return out;
        ++u.undone;
        ++u.modifiedCount;
    }
    ++u.serial;
    out.applied = true;
    out.mask = UndoKindMask(out.kind);
    if (out.kind == kUndoRect32 || out.kind == kUndoRect8 || out.kind == kUndoRect1) return out;
    doc.InitCutState();
    view.AddDirty();
    return out;
}

TUndoApplied UndoRedoApply(int mode, CDidudEngine& doc, CDidudUndo& undo, ViewServices* view) {
    CUndoApply apply(doc, view ? *view : CurrentViewServices());
    return apply.Run(mode, undo);
}

int UndoRedoAct(int mode, HWND /*window*/, CDidudEngine* doc, ViewServices* view, CDidudUndo* undo, int* kind) {
    if (kind) *kind = -1;
    if (doc == nullptr || undo == nullptr) return 0;
    const TUndoApplied r = UndoRedoApply(mode, *doc, *undo, view);
    if (kind) *kind = r.kind;
    return r.mask;
}

}  // namespace vuvo
