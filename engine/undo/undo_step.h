// Inside undo and redo (engine/undo/undo_apply.cpp drives them): the steps come in five families, each in
// its own file with its check, capture and application:
//   pixels and selection  (undo_pixels.cpp)    rectangles of a layer or the selection, moved and copied parts
//   stack                 (undo_stack.cpp)     whole layers, adding, removing and ordering them, properties,
//                                              merges, moves and link groups
//   document              (undo_document.cpp)  canvas turns, whole-document and range snapshots, resolution,
//                                              paper
//   vector                (undo_vector.cpp)    objects of a vector layer
//   material              (undo_material.cpp)  materials of a layer
// Valid tells whether a record can be applied to the document as it is now (nothing changes otherwise);
// Capture fills the redo record with the present state of what the step touches (the record's generic
// fields are already copied); Apply writes a record into the document, all or nothing.
#pragma once

#include <memory>
#include <vector>

#include "engine/services/view_services.h"
#include "engine/undo/undo.h"

namespace vuvo {

enum class TUndoFamily { kNone, kPixels, kStack, kDocument, kVector, kMaterial };
TUndoFamily UndoFamilyOf(TUndoType kind);

// What new records take their memory through, like every push: the history's pack mode and pool.
struct TUndoPacking {
    int32_t packMode = pmSnappy;
    std::shared_ptr<CPackPool> pool;

    // The layer packed; null when it could not be (or for no layer).
    std::unique_ptr<CDidudLayerPacked> Layer(const CDidudLayer* layer, CDidudEngine& doc) const;
    // An empty document snapshot on the pool; null when out of memory.
    std::unique_ptr<CDidudEnginePacked> Document() const;
    // The cells of tiles that meet r (all of them for null) packed into out.
    template <class TPacker, class TTiles>
    bool Rect(std::unique_ptr<TPacker>& out, const TTiles& tiles, const NRECT* r) const {
        out.reset(new (std::nothrow) TPacker(packMode, pool));
        return out && out->Inflate(tiles, r);
    }
};

// One step's surroundings.
struct TUndoStep {
    CDidudEngine& doc;
    ViewServices& view;
    const TUndoPacking& packing;
};

bool PixelStepValid(const CDidudEngine& doc, const TUndoData& d, bool redo);
bool PixelStepCapture(const TUndoStep& step, const TUndoData& from, TUndoData* into);
bool PixelStepApply(const TUndoStep& step, const TUndoData& d, bool redo);
bool StackStepValid(const CDidudEngine& doc, const TUndoData& d, bool redo);
bool StackStepCapture(const TUndoStep& step, const TUndoData& from, TUndoData* into);
bool StackStepApply(const TUndoStep& step, const TUndoData& d, bool redo);
bool DocumentStepValid(const CDidudEngine& doc, const TUndoData& d, bool redo);
bool DocumentStepCapture(const TUndoStep& step, const TUndoData& from, TUndoData* into);
bool DocumentStepApply(const TUndoStep& step, const TUndoData& d, bool redo);
bool VectorStepValid(const CDidudEngine& doc, const TUndoData& d, bool redo);
bool VectorStepCapture(const TUndoStep& step, const TUndoData& from, TUndoData* into);
bool VectorStepApply(const TUndoStep& step, const TUndoData& d, bool redo);
bool MaterialStepValid(const CDidudEngine& doc, const TUndoData& d, bool redo);
bool MaterialStepCapture(const TUndoStep& step, const TUndoData& from, TUndoData* into);
bool MaterialStepApply(const TUndoStep& step, const TUndoData& d, bool redo);

// ---- The record's generic fields by name ------------------------------------------------------------------
// The layer a step names (i0): every kind on one layer, the upper layer of a merge, the first of two or of
// a range.
inline int StepLayer(const TUndoData& d) { return d.i0; }
// The second layer (i1): the lower layer of a merge, the second of two, the last of a range.
inline int StepLayer2(const TUndoData& d) { return d.i1; }
// The selection a selection rectangle names (i0).
inline int StepSelection(const TUndoData& d) { return d.i0; }
// A layer moved within the stack (kind 13): where it went (i0) and where it came from (i1).
inline int StackMoveTo(const TUndoData& d) { return d.i0; }
inline int StackMoveFrom(const TUndoData& d) { return d.i1; }
// A move by whole pixels (kinds 22 and 25).
inline int MoveDx(const TUndoData& d) { return d.i1; }
inline int MoveDy(const TUndoData& d) { return d.i2; }
// A vector object (i1); an object moved in the list (kind 34): to i1 from i2.
inline int StepObject(const TUndoData& d) { return d.i1; }
inline int ObjectMoveFrom(const TUndoData& d) { return d.i2; }
// Objects moved (kind 35): by (d0, d1); turned (kind 36): by d0 about (d1, d2).
inline double ObjectsDx(const TUndoData& d) { return d.d0; }
inline double ObjectsDy(const TUndoData& d) { return d.d1; }
inline double ObjectsAngle(const TUndoData& d) { return d.d0; }
inline double ObjectsCentreX(const TUndoData& d) { return d.d1; }
inline double ObjectsCentreY(const TUndoData& d) { return d.d2; }
// A material (i1) and its kind (i2); a material moved in the list (kind 73): from i1 to i2.
inline int StepMaterial(const TUndoData& d) { return d.i1; }
inline int MaterialKind(const TUndoData& d) { return d.i2; }
inline int MaterialMoveTo(const TUndoData& d) { return d.i2; }
// The resolution a resolution step gives back (i0) and the one it set (i1).
inline int StepDpi(const TUndoData& d) { return d.i0; }
inline int StepNewDpi(const TUndoData& d) { return d.i1; }
// Paper: the transparent-background flag (i0) and the colour's red, green and blue (i1 to i3).
inline bool PaperChecker(const TUndoData& d) { return d.i0 == 1; }

// ---- Shared by the families ---------------------------------------------------------------------------------
// A new layer restored from a snapshot; null for an empty snapshot or when memory ran out.
std::unique_ptr<CDidudLayer> FreshLayer(const CDidudLayerPacked* snapshot, CDidudEngine& doc);
// The id a layer snapshot holds, -1 for none.
int SnapshotId(const CDidudLayerPacked* s);
// A layer named by index whose recorded id (when known) still matches; null otherwise.
CDidudLayer* NamedLayer(const CDidudEngine& doc, int index, int32_t id);
// Makes the current slot active again (nothing without layers).
void ActivateCurrent(CDidudEngine& doc);

// Entry lists with selection flags (objects, materials).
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

}  // namespace vuvo
