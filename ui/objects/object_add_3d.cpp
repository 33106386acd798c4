// Object > Add > 3D Perspective: the scene editor on a new scene, and on OK a 3D object over the selection
// (or 640 x 480 about the view centre) with one undo step.
#include "engine/document/engine.h"
#include "engine/layer/layer.h"
#include "engine/selection/select.h"
#include "engine/text/engine_strings.h"
#include "ui/main/child_form.h"
#include "ui/main/windows.h"
#include "ui/objects/object_form.h"
#include "ui/objects/scene3d/object_3d_form.h"
#include "vector/object/vector_object.h"

namespace vuvo {

namespace {
constexpr TDidudString kStr3DPerspective = 22;
constexpr int kObjectAdd3DWidth = 640, kObjectAdd3DHeight = 480;
}  // namespace

// Same rule as the other dialogs: the shared editor first, else one built on first use and kept.
TFormObject3D* TFormObject::Scene3DEditor() {
    if (FormObject3D) return FormObject3D;
    if (!scene3dEditor_) scene3dEditor_ = new TFormObject3D(this);
    return scene3dEditor_;
}

bool TFormObject::ObjectAdd3DItemClick() {
    TMDIChild* child = ActiveDocument();
    CDidudEngine* doc = child ? child->Engine() : nullptr;
    if (!doc) return false;
    NRECT place;
    const CDidudSelect* select = doc->ActiveSelect();
    // A selection counts only when its mask holds a tile; an empty one falls through to the
    // default rectangle.
    if (select && select->mask.HasAnyTile()) {
        place = select->mask.AllocatedRectDetail();
    } else {
        const TPoint centre = ObjectAddViewCentre(*child);
        // Position, then size: a centre of (400, 300) gives x 80, y 60, 640 wide and 480 high.
        place = NRECT(centre.x - kObjectAdd3DWidth / 2, centre.y - kObjectAdd3DHeight / 2, kObjectAdd3DWidth,
                      kObjectAdd3DHeight);
    }
    TFormObject3D* editor = Scene3DEditor();
    // The editor learns its target before InitScene and the dialog run. The same rectangle becomes
    // the object's below, so the object covers the area the scene was edited for.
    editor->TargetRect = place;
    editor->InitScene();
    if (editor->ShowModal() != mrOk) return false;
    CDidudLayer* layer = doc->ActiveLayer();
    if (!layer) return false;
    const int layerIndex = doc->layers.count > 0 ? doc->layers.current : -1;
    const int index = layer->VectorAddIndex();
    auto* added = dynamic_cast<CDidudVector*>(doc->AddVector(layer, index));
    // Null for a refused add or another object class; leaving here keeps the history untouched.
    if (!added) return false;
    child->Undo.PushUndoVectorAdd(layerIndex, index, "Vector (3D)");
    added->Set3D(S(kStr3DPerspective));
    added->SetParent(doc);
    // Set before SetStyle and the thumbnail calls, so they find the object at its final bounds.
    added->rect = place;
    editor->SetStyle(added);
    added->ResizeThumb();
    added->UpdateThumb();
    layer->UpdateThumb();
    doc->Edit();
    Refresh(child, layer);
    return true;
}

}  // namespace vuvo
