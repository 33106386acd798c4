// The 3D editor's object properties: the property dialog for one object, with its colour shown live and
// colour and position put back when the user cancels.
#include "toolkit/button.h"
#include "ui/objects/dialogs/object_3d_property_form.h"
#include "ui/objects/scene3d/object_3d_form.h"

namespace vuvo {

TFormObject3DProperty* TFormObject3D::PropertyDialog() {
    if (FormObject3DProperty) return FormObject3DProperty;
    if (!propertyDialog_) propertyDialog_ = new TFormObject3DProperty(this);
    return propertyDialog_;
}

void TFormObject3D::Prop(int index) {
    CObject3D* o = Objects.get(index);
    if (!o) return;
    const TBpp32 savedColor = o->color;
    const double px = o->px, py = o->py, pz = o->pz;
    TFormObject3DProperty* dialog = PropertyDialog();
    dialog->CurrentObject = [this] { return Objects.Current(); };
    dialog->OnEditorRedraw = [this] { Redraw(); };
    dialog->GetProperty(o);
    dialog->BitBtnOk->SetEnabled(true);
    dialog->BitBtnCancel->SetEnabled(true);
    if (dialog->ShowModal() == mrOk) {
        o->name = dialog->Name();
        NewObjectColor = dialog->Color();
        if (const auto at = dialog->Position()) {
            o->px = at->x;
            o->py = at->y;
            o->pz = at->z;
        }
    } else {
        o->color = TBpp32{savedColor.c | 0xFF000000u};
        o->px = px;
        o->py = py;
        o->pz = pz;
    }
    Redraw();
}

}  // namespace vuvo
