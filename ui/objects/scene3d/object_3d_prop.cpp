// The 3D editor's object properties: the property dialog for one object, with its colour shown live and
// colour and position put back when the user cancels.
#include "ui/objects/dialogs/object_3d_property_form.h"
#include "ui/objects/scene3d/object_3d_form.h"

namespace vuvo {

TFormObject3DProperty* TFormObject3D::PropertyDialog() {
    if (FormObject3DProperty) return FormObject3DProperty;
    if (!propertyDialog_) propertyDialog_ = new TFormObject3DProperty(this);
    return propertyDialog_;
}

void TFormObject3D::Prop(int index) {
    if (!Objects.get(index)) return;
    EditObject3DProperty(*PropertyDialog(), &Objects, index, &NewObjectColor, [this] { Redraw(); });
    Redraw();
}

}  // namespace vuvo
