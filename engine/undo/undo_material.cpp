// Undo of a layer's materials: added, removed, placed and reordered.
#include <memory>
#include <new>

#include "engine/material/material.h"
#include "engine/undo/undo_step.h"

namespace vuvo {

namespace {

// The record's d0 to d4 change meaning with the material kind: the frame width fw is in d4 for a
// rectangle but in d0 for a polygon, whose corners have their own list. MaterialPlacement writes
// the same layout, so the two must change together.
CDidudLayerOverlayProp MaterialProp(const TUndoData& d) {
    CDidudLayerOverlayProp p;
    p.color = d.colour;
    switch (MaterialKind(d)) {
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
    // A layer may have no material list yet, so one is made on demand; a failed allocation is
    // caught by the null test below.
    if (!layer->materials) layer->materials.reset(new (std::nothrow) CDidudLayerOverlay());
    CDidudLayerOverlay* m = layer->materials.get();
    if (m == nullptr || !m->CanAddMaterial()) return false;
    const CDidudLayerOverlayProp prop = MaterialProp(d);
    // Frames are complete with their properties and return here; only image materials go on to
    // need image32.
    if (MaterialKind(d) != kMaterialImage) return m->AddFrame(index, prop, MaterialKind(d) == kMaterialFrameRect, true);
    if (!d.image32) return false;
    if (index < 0) return m->AddImg(*d.image32, prop, true);
    // Appending takes the tiled image as it is, but the call with an index is given a flat one, so
    // the tiles are exported first. Resize has to succeed before Export has somewhere to write.
    CImage32 plain;
    if (!plain.Resize(d.image32->width, d.image32->height)) return false;
    d.image32->Export(&plain);
    return m->AddImg(index, plain, prop, true);
}

// The inverse of MaterialProp. The kind is read from d, not from m, so the driver must have copied
// the step's fields into d before this runs.
void MaterialPlacement(const CDidudLayerOverlayData& m, TUndoData* d) {
    d->colour = m.color;
    switch (MaterialKind(*d)) {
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

bool MaterialStepValid(const CDidudEngine& doc, const TUndoData& d, bool redo) {
    const CDidudLayer* l = NamedLayer(doc, StepLayer(d), d.layerId);
    if (l == nullptr) return false;
    // A layer without a material list counts as 0 materials, so every index test below fails for
    // it.
    const int n = l->materials ? l->materials->materials.count : 0, material = StepMaterial(d);
    switch (d.type) {
        case kUndoMatAdd:
        case kUndoMatDelete:
            // True when undoing an add or redoing a delete: the material is about to be removed
            // and must exist. In the other two cases it is put back, and an image material then
            // needs its pixels in the record.
            if ((d.type == kUndoMatAdd) != redo) return material >= 0 && material < n;
            return MaterialKind(d) != kMaterialImage || d.image32 != nullptr;
        case kUndoMatMove: return material >= 0 && material < n;
        // Both ends of the move must exist, since undo starts from the target. With 3 materials
        // each has to be 0 to 2.
        case kUndoMatInsert: return material >= 0 && material < n && MaterialMoveTo(d) >= 0 && MaterialMoveTo(d) < n;
        default: return false;
    }
}

// Runs only before an undo, so what it stores serves the redo. A reorder needs just the indexes
// the driver has already copied.
bool MaterialStepCapture(const TUndoStep& step, const TUndoData& from, TUndoData* into) {
    switch (from.type) {
        case kUndoMatInsert: return true;
        case kUndoMatAdd:
        case kUndoMatDelete:
            into->colour = from.colour;
            into->points = from.points;
            // Only redoing an add has to rebuild the image; redoing a delete merely erases. The
            // pixels are copied because the undo record keeps its own for later, and a failed copy
            // stops the step before the document changes.
            if (from.type == kUndoMatAdd && from.image32) {
                into->image32.reset(new (std::nothrow) CImageTile32());
                return into->image32 && into->image32->Copy(*from.image32);
            }
            return true;
        case kUndoMatMove: {
            // The layer is used without a null test because MaterialStepValid has already found
            // it. The placement is read from the live material, giving redo the position from
            // after the move.
            const CDidudLayerOverlay* m = step.doc.LayerAt(StepLayer(from))->materials.get();
            const CDidudLayerOverlayData* data = m ? m->materials.get(StepMaterial(from)) : nullptr;
            if (data == nullptr) return false;
            MaterialPlacement(*data, into);
            return true;
        }
        default: return false;
    }
}

bool MaterialStepApply(const TUndoStep& step, const TUndoData& d, bool redo) {
    CDidudEngine& doc = step.doc;
    CDidudLayer* layer = doc.LayerAt(StepLayer(d));
    switch (d.type) {
        case kUndoMatAdd:
        case kUndoMatDelete:
            if ((d.type == kUndoMatAdd) != redo) {
                EraseEntry(layer->materials->materials, StepMaterial(d));
            } else {
                // Done before the append, so it selects among the materials already in the list.
                if (d.type == kUndoMatAdd && layer->materials && layer->materials->Exists())
                    SelectOnly(layer->materials->materials, StepMaterial(d));
                // A redone add goes to the end, while an undone delete returns to its recorded
                // index: material 1 goes back in at 1.
                if (!AddMaterial(layer, d, d.type == kUndoMatAdd ? -1 : StepMaterial(d))) return false;
            }
            break;
        case kUndoMatMove: {
            auto& list = layer->materials->materials;
            SelectOnly(list, StepMaterial(d));
            // MaterialStepValid has checked this index against the count, so the entry is there.
            CDidudLayerOverlayData* m = list.get(StepMaterial(d));
            const CDidudLayerOverlayProp p = MaterialProp(d);
            if (MaterialKind(d) == kMaterialImage) {
                m->SetImagePos(p.x, p.y, p.mulx, p.muly, p.rot);
            } else if (MaterialKind(d) == kMaterialFrameRect) {
                m->SetFrameRectPos(p.x0, p.y0, p.x1, p.y1, p.fw);
                m->color = p.color;
            } else {
                m->SetFramePolyPos(p.points, p.fw);
                m->color = p.color;
            }
            break;
        }
        default:
            // Redo and undo pass the same two indexes in opposite order: a move from 0 to 2 is
            // undone by moving 2 to 0.
            if (redo)
                MoveEntry(layer->materials->materials, StepMaterial(d), MaterialMoveTo(d));
            else
                MoveEntry(layer->materials->materials, MaterialMoveTo(d), StepMaterial(d));
            break;
    }
    // Reached after each successful change; a failed add has already returned without it.
    if (layer->materials) layer->materials->Update();
    return true;
}

}  // namespace vuvo
