// Undo of the objects of a vector layer: an object's content or properties, objects added, removed,
// reordered, moved and turned.
#include <vector>

#include "engine/services/vector_services.h"
#include "engine/undo/undo_step.h"

namespace vuvo {

namespace {

void RefreshObject(CVectorObject* o) {
    o->ResizeThumb();
    o->UpdateThumb();
}

// An empty list passes, so a move or turn of no objects is valid and changes no object.
bool IndexesIn(const std::vector<int32_t>& list, int count) {
    for (int32_t i : list)
        if (i < 0 || i >= count) return false;
    return true;
}

}  // namespace

// Checks a record against the document as it stands before the step, with n the present object
// count. VectorStepApply uses the layer, the object and the stored copy without testing them, so
// this must have passed for the same record and direction first.
bool VectorStepValid(const CDidudEngine& doc, const TUndoData& d, bool redo) {
    const CDidudLayer* l = NamedLayer(doc, StepLayer(d), d.layerId);
    if (l == nullptr || !l->TypeVector()) return false;
    const int n = l->vectors.count, object = StepObject(d);
    switch (d.type) {
        case kUndoVector: return object >= 0 && object < n && d.vectorCopy;
        case kUndoVectorProp: return object >= 0 && object < n && d.vectorProp;
        case kUndoVectorAdd:
        case kUndoVectorDelete:
            // Undoing an add and redoing a delete both remove an object, so the index must exist.
            // The other two directions put one back: there the index may equal n, which appends,
            // and a stored copy and a free place in the layer are needed.
            if ((d.type == kUndoVectorAdd) != redo) return object >= 0 && object < n;
            return object >= 0 && object <= n && d.vectorCopy && n < kLayerMaxVectors;
        case kUndoVectorInsert: return object >= 0 && object < n && ObjectMoveFrom(d) >= 0 && ObjectMoveFrom(d) < n;
        case kUndoVectorMoves:
        case kUndoVectorRotates: return IndexesIn(d.list, n);
        default: return false;
    }
}

// Fills into with the object's present state, before a step overwrites or removes it. A reorder,
// move or turn stores nothing because VectorStepApply reverses it from the record's own numbers.
bool VectorStepCapture(const TUndoStep& step, const TUndoData& from, TUndoData* into) {
    const CDidudLayer* layer = step.doc.LayerAt(StepLayer(from));
    switch (from.type) {
        case kUndoVector:
        case kUndoVectorAdd: {
            const CVectorObject* v = layer->Vector(StepObject(from));
            into->vectorCopy = CurrentVectorServices().NewObject();
            if (!into->vectorCopy || v == nullptr) return false;
            into->vectorCopy->Copy(*v, nullptr);
            return true;
        }
        case kUndoVectorProp: {
            const CVectorObject* v = layer->Vector(StepObject(from));
            if (v == nullptr) return false;
            into->vectorProp = v->CopyProp();
            return into->vectorProp != nullptr;
        }
        case kUndoVectorDelete:
        case kUndoVectorInsert:
        case kUndoVectorMoves:
        case kUndoVectorRotates: return true;
        default: return false;
    }
}

bool VectorStepApply(const TUndoStep& step, const TUndoData& d, bool redo) {
    CDidudEngine& doc = step.doc;
    CDidudLayer* layer = doc.LayerAt(StepLayer(d));
    auto& list = layer->vectors;
    // The new object is created at the recorded index first and filled afterwards, and its
    // thumbnail is refreshed last because it must show the copied content.
    auto insertCopy = [&]() {
        CVectorObject* o = doc.AddVector(layer, StepObject(d));
        if (o == nullptr) return false;
        o->Copy(*d.vectorCopy, &doc);
        RefreshObject(o);
        return true;
    };
    switch (d.type) {
        case kUndoVector: {
            CVectorObject* o = layer->Vector(StepObject(d));
            o->Copy(*d.vectorCopy, &doc);
            RefreshObject(o);
            // Content, property, move and turn steps return without calling Edit; just the steps
            // that change the list itself fall through to the end, where it is called.
            layer->OnUpdate();
            return true;
        }
        case kUndoVectorProp: {
            CVectorObject* o = layer->Vector(StepObject(d));
            // A record made by other services than the object's is refused before anything changes.
            if (!o->SetProp(*d.vectorProp)) return false;
            RefreshObject(o);
            layer->OnUpdate();
            return true;
        }
        case kUndoVectorAdd:
        case kUndoVectorDelete:
            if ((d.type == kUndoVectorAdd) != redo)
                EraseEntry(list, StepObject(d));
            else if (!insertCopy())
                return false;
            break;
        case kUndoVectorInsert:
            // The list keeps its length, so undo is the same move with the two positions swapped:
            // an object taken from 1 to 3 goes back from 3 to 1.
            if (redo)
                MoveEntry(list, ObjectMoveFrom(d), StepObject(d));
            else
                MoveEntry(list, StepObject(d), ObjectMoveFrom(d));
            break;
        default: {
            // One record serves both directions: a shift of 5 is applied as 5 on redo and -5 on
            // undo, and a turn uses the negated angle about the same centre. A repeated index
            // would be shifted twice, so the list should name each object once.
            const double sign = redo ? 1.0 : -1.0;
            for (int32_t i : d.list) {
                CVectorObject* o = layer->Vector(i);
                if (d.type == kUndoVectorMoves)
                    o->MoveOffset(static_cast<int>(sign * static_cast<int>(ObjectsDx(d))),
                                  static_cast<int>(sign * static_cast<int>(ObjectsDy(d))));
                else
                    o->AddRoting(sign * ObjectsAngle(d), ObjectsCentreX(d), ObjectsCentreY(d));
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

}  // namespace vuvo
