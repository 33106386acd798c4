// The object window's commands on existing objects: duplicate, delete, move, centre, flip, stretch and the
// conversions. Each records one undo step before it changes anything; every one refuses, recording
// nothing, when the active layer is not an unlocked vector layer.
#include <algorithm>

#include "engine/document/engine.h"
#include "engine/geometry/layer_geometry.h"
#include "engine/layer/layer.h"
#include "engine/tool/didud_control.h"
#include "operations/mirror/layer_mirror.h"
#include "operations/move/layer_move.h"
#include "platform/wait_cursor.h"
#include "tiles/geometry/point_list.h"
#include "tiles/tile/clipboard_image.h"
#include "ui/dialogs/small_input_dialogs.h"
#include "ui/languages/message_tables.h"
#include "ui/main/child_form.h"
#include "ui/main/main_form.h"
#include "ui/main/windows.h"
#include "ui/objects/object_form.h"
#include "ui/objects/object_menu_rules.h"
#include "vector/object/vector_object.h"

namespace vuvo {

namespace {

// What a command works on, as ObjectEditTarget finds it. The pointers are borrowed from the open
// document; layerIndex is the layer's place in the document, which the undo steps need.
struct TObjectTarget {
    TMDIChild* child = nullptr;
    CDidudEngine* doc = nullptr;
    CDidudLayer* layer = nullptr;
    int layerIndex = -1;
};

// The active document's active layer when it is a vector layer open to edits.
bool ObjectEditTarget(TObjectTarget* t) {
    t->child = ActiveDocument();
    t->doc = t->child ? t->child->Engine() : nullptr;
    t->layer = t->doc ? t->doc->ActiveLayer() : nullptr;
    // On refusal the pointers may already be filled while layerIndex is still -1, so t is usable
    // only after true.
    if (!t->layer || !t->layer->TypeVector() || t->layer->locked) return false;
    t->layerIndex = t->doc->layers.count > 0 ? t->doc->layers.current : -1;
    return true;
}

// The current object when exactly one object is selected.
CDidudVector* ObjectSoleSelected(const TObjectTarget& t) {
    // Relies on the list's current object being the selected one when exactly one is selected. The
    // result is also null if that object is not a CDidudVector.
    if (t.layer->vectors.count == 0 || ObjectSelectedCount(t.doc) != 1) return nullptr;
    return dynamic_cast<CDidudVector*>(t.layer->Vector(t.layer->vectors.current));
}

// The undo window is looked up by name and skipped when it is not there.
void ObjectUndoBar() {
    if (auto* undo = Windows().Get<IRefreshTarget>(u"FormUndo")) undo->UpdateControl();
}

void ObjectFormUpdate(uint32_t flags) {
    if (MainForm) MainForm->FormUpdate(flags);
}

}  // namespace

// Places the duplicate directly above the current object: with current 2 it goes in at 3. It
// follows the current object alone, however many are selected.
void TFormObject::ObjectCopyItemClick() {
    TObjectTarget t;
    if (!ObjectEditTarget(&t)) return;
    CDidudVector* source = dynamic_cast<CDidudVector*>(t.layer->Vector(t.layer->vectors.current));
    const int p = t.layer->vectors.count == 0 ? 0 : t.layer->vectors.current + 1;
    if (t.layer->vectors.count == 0 || !source) return;
    CVectorObject* added = t.doc->AddVector(t.layer, p);
    if (!added) return;
    // Here the step comes after the insert, since a refused add must not leave one; the contents
    // are copied in afterwards.
    t.child->Undo.PushUndoVectorAdd(t.layerIndex, p, "Vector (Copy)");
    added->Copy(*source, t.doc);
    added->UpdateThumb();
    Refresh(t.child, t.layer);
}

// One selected object is saved on its own in the undo step; for several the whole layer is saved,
// because they can sit anywhere in the list.
void TFormObject::ObjectDeleteItemClick() {
    TObjectTarget t;
    if (!ObjectEditTarget(&t) || t.layer->vectors.count == 0) return;
    auto& list = t.layer->vectors;
    if (ObjectSelectedCount(t.doc) == 1) {
        const int index = list.current;
        // The step needs the object itself, so it is pushed while the list still holds it.
        t.child->Undo.PushUndoVectorDelete(t.layer->Vector(index), t.layerIndex, index, "Vector (Delete)");
        // Flags and objects are parallel lists: both must lose the same index, or each later flag
        // would describe its neighbour.
        list.flags.erase(index);
        list.erase(index);
        list.select_adjust();
    } else {
        t.child->Undo.PushUndoLayer(t.layer, t.layerIndex, "Vector (Deletes)");
        t.layer->VectorDelete();
    }
    t.layer->OnUpdate();
    t.layer->Edit();
    t.child->View.AddDirty();
    t.child->FormResize();
    ObjectFormUpdate(RefreshLayerView | RefreshObjectResize | 0x8000u);
    FormResize();
}

// Pushes no undo step directly, unlike the mirror commands below. A cancelled dialog returns
// before the layer is touched.
void TFormObject::ObjectMoveItemClick() {
    TObjectTarget t;
    if (!ObjectEditTarget(&t)) return;
    TMoveOffset offset;
    if (!MoveDialog()->Ask(t.doc->Dpi(), &offset)) return;
    // The offset has to be set on the layer first, as EventLayerMove is not passed one.
    LayerSetMoving(t.layer, offset.x, offset.y);
    EventLayerMove(t.child->Event.OperationContext(), false);
    ObjectFormUpdate(RefreshNaviResize | RefreshChildResize | RefreshLayerResize);
    ObjectUndoBar();
    FormResize();
}

// Needs no dialog and, like the move, leaves the work to the event call without pushing a step
// here.
void TFormObject::ObjectCenterItemClick() {
    TObjectTarget t;
    if (!ObjectEditTarget(&t)) return;
    EventLayerCenter(t.child->Event.OperationContext());
    ObjectFormUpdate(RefreshNaviResize | RefreshChildResize | RefreshLayerResize);
    ObjectUndoBar();
    FormResize();
}

void TFormObject::ObjectMirrorItemClick() {
    TObjectTarget t;
    if (!ObjectEditTarget(&t)) return;
    // The whole layer is saved before the mirror runs, so the step holds the unmirrored state.
    t.child->Undo.PushUndoLayer(t.layer, t.layerIndex, "Vector Mirror");
    EventLayerMirror(t.child->Event.OperationContext());
    ObjectFormUpdate(RefreshNaviResize | RefreshChildResize | RefreshLayerResize);
    ObjectUndoBar();
    FormResize();
}

void TFormObject::ObjectUpsideItemClick() {
    TObjectTarget t;
    if (!ObjectEditTarget(&t)) return;
    t.child->Undo.PushUndoLayer(t.layer, t.layerIndex, "Vector UpsideDown");
    EventLayerUpsideDown(t.child->Event.OperationContext());
    ObjectFormUpdate(RefreshNaviResize | RefreshChildResize | RefreshLayerResize);
    ObjectUndoBar();
    FormResize();
}

// Stretches the layer's objects by two typed percentages. fixed selects the dialog's title and is
// passed on to the resampling.
void TFormObject::Zoom(bool fixed) {
    TObjectTarget t;
    if (!ObjectEditTarget(&t)) return;
    TZoomChoice choice;
    if (!ZoomDialog()->Ask(ObjectStr(fixed ? 4 : 3), &choice)) return;
    double px = 0.0, py = 0.0;
    // Both percentages must be accepted before the undo step is pushed, so bad input in either
    // field changes and records nothing.
    if (!ObjectStretchPercent(choice.x, &px) || !ObjectStretchPercent(choice.y, &py)) return;
    t.child->Undo.PushUndoLayer(t.layer, t.layerIndex, "Transform Vector");
    // Percent becomes a factor: 150 gives 1.5.
    LayerResampleVector(t.layer, px / 100.0, py / 100.0, true, fixed);
    t.child->FormResize();
    ObjectFormUpdate(RefreshNaviResize | RefreshObjectResize | RefreshLayerResize);
    ObjectUndoBar();
}

// Rebuilds the sole selected object as a polygon from its own vertices. Only this object is saved
// for undo, not the layer.
void TFormObject::ObjectConvertPolygonItemClick() {
    TObjectTarget t;
    if (!ObjectEditTarget(&t)) return;
    CDidudVector* v = ObjectSoleSelected(t);
    if (!v) return;
    t.child->Undo.PushUndoVector(v, t.layerIndex, t.layer->vectors.current, "Vector Convert");
    // A copy, because SetPolygon works on the same object and must not be handed a reference to
    // the vertices it may be replacing.
    const CPointList points = v->vertices;
    v->SetPolygon(points, false, 1.0);
    v->UpdateThumb();
    t.layer->UpdateThumb();
    ObjectFormUpdate(RefreshNaviResize | RefreshObjectResize | RefreshLayerResize | 0x8000u);
    t.child->FormResize();
}

// Turns a polygon or a frame rectangle into a frame of free points. The two differ in where the
// line width comes from: a polygon takes the tool's fill width, or 10 without a control, while a
// frame rectangle keeps its own.
void TFormObject::ObjectConvertFrameItemClick() {
    TObjectTarget t;
    if (!ObjectEditTarget(&t)) return;
    CDidudVector* v = ObjectSoleSelected(t);
    if (!v) return;
    t.child->Undo.PushUndoVector(v, t.layerIndex, t.layer->vectors.current, "Vector Convert");
    if (v->prop.type == kVectorPolygon) {
        const double width = MainForm && MainForm->DidudControl ? MainForm->DidudControl->fillWidth : 10.0;
        const CPointList points = v->vertices;
        v->SetFrame(points, width);
    } else if (v->prop.type == kVectorFrameRect) {
        const double x = v->rect.x, y = v->rect.y, w = v->rect.w, h = v->rect.h;
        // The rectangle's corners, clockwise on screen from the top left: x 10, y 20, w 100, h 50
        // ends at (110, 70) before the last corner (10, 70).
        const CPointList points = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
        v->SetFrame(points, v->prop.lineWidth);
    }
    v->ResizeThumb();
    v->UpdateThumb();
    t.layer->UpdateThumb();
    ObjectFormUpdate(RefreshNaviResize | RefreshObjectResize | RefreshLayerResize | 0x8000u);
    t.child->FormResize();
}

// The way back from a frame to a frame rectangle, open only to a frame whose vertices form a
// rectangle. IsRect also yields the position and size used below.
void TFormObject::ObjectConvertFrameRectItemClick() {
    TObjectTarget t;
    if (!ObjectEditTarget(&t)) return;
    CDidudVector* v = ObjectSoleSelected(t);
    double x = 0, y = 0, w = 0, h = 0;
    // The null test must stay first, since the later ones read v. All of them run before the undo
    // step, so a frame of another form is left alone without a record.
    if (!v || v->prop.type != kVectorFrame || !IsRect(v->vertices, &x, &y, &w, &h)) return;
    t.child->Undo.PushUndoVector(v, t.layerIndex, t.layer->vectors.current, "Vector Convert");
    v->SetFrameRect(x, y, w, h, v->prop.lineWidth);
    v->ResizeThumb();
    v->UpdateThumb();
    t.layer->UpdateThumb();
    ObjectFormUpdate(RefreshNaviResize | RefreshObjectResize | RefreshLayerResize | 0x8000u);
    t.child->FormResize();
}

// Puts the object's bitmap on the clipboard and leaves the object as it is, so there is no undo
// step and no refresh of the windows.
void TFormObject::ObjectConvertImageItemClick() {
    TMDIChild* child = ActiveDocument();
    CDidudEngine* doc = child ? child->Engine() : nullptr;
    CDidudLayer* layer = doc ? doc->ActiveLayer() : nullptr;
    // Copying pixels out changes nothing, so a locked layer may give them too.
    if (!layer || !layer->TypeVector() || layer->vectors.count == 0 || ObjectSelectedCount(doc) != 1) return;
    auto* v = dynamic_cast<CDidudVector*>(layer->Vector(layer->vectors.current));
    // Image and text objects are the two types whose bitmap is offered here.
    if (!v || (v->prop.type != kVectorImageObject && v->prop.type != kVectorText)) return;
    // The depth decides which of the three buffers is copied: img8 for 8, img1 for 1, and img32
    // for any other value.
    if (v->bpp == 8) {
        vuvo::SetClipboard(&v->img8);
    } else if (v->bpp == 1) {
        vuvo::SetClipboard(&v->img1);
    } else {
        vuvo::SetClipboard(&v->img32);
    }
    // The bitmap replaced any reference: the cut marks go with it.
    ChangeCutState();
}

}  // namespace vuvo
