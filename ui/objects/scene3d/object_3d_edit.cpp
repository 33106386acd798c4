// Editing an existing 3D object for the object window: a kept copy of its list and scene, the modal show,
// and writing back either the edit or the copy.
#include "ui/objects/scene3d/object_3d_form.h"
#include "vector/object/vector_object.h"

namespace vuvo {

bool TFormObject3D::Edit(CDidudVector& object) {
    GetStyle(&object);
    SavedObjects.Copy(object.objects3d.get());
    SavedScene.Copy(&object.scene);
    return ShowModal() == mrOk;
}

void TFormObject3D::Apply(CDidudVector& object) { SetStyle(&object); }

void TFormObject3D::Restore(CDidudVector& object) {
    if (!object.objects3d) object.objects3d = std::make_unique<CObjects3DList>();
    object.objects3d->Copy(&SavedObjects);
    object.scene.Copy(&SavedScene);
    object.scene.Initialize(object.objects3d.get());
}

}  // namespace vuvo
