// The 3D editor's panels: loading the active object into the sheet of its kind, writing each edit back at
// once, the up-down steps, the plane templates, the proportional model sizes and the camera panel.
#include <cmath>
#include <functional>
#include <iterator>
#include <numbers>
#include <string>

#include "core/text/string_helpers.h"

#include "platform/wait_cursor.h"
#include "toolkit/button.h"
#include "toolkit/checkbox.h"
#include "toolkit/combobox.h"
#include "toolkit/edit.h"
#include "toolkit/label.h"
#include "toolkit/pagecontrol.h"
#include "toolkit/trackbar.h"
#include "toolkit/updown.h"
#include "ui/objects/scene3d/object_3d_form.h"
#include "ui/objects/scene3d/object_3d_numbers.h"

namespace vuvo {

namespace {

// Both keys type a decimal point. A size edit skips its apply on them, since the apply ends in
// UpdateControl, which would rewrite a half-typed "12." before the next digit arrives.
constexpr uint16_t kObject3DKeyDecimal = 110, kObject3DKeyPeriod = 190;

bool Object3DDecimalKey(uint16_t key) { return key == kObject3DKeyDecimal || key == kObject3DKeyPeriod; }

// The plane templates: room sizes in centimetres and their guide lines.
struct TObject3DPlaneTemplate {
    double x, z;
    int divlong, divshort;
};
// The item index of ComboBoxPlaneTemplate picks the row, so the order here must follow the order
// of its items. The first three rows give 91 cm cells (273 / 3, 364 / 4), the last two 100 cm
// cells (400 / 4, 1600 / 16).
constexpr TObject3DPlaneTemplate kObject3DPlaneTemplates[] = {
    {273, 273, 3, 3}, {364, 273, 4, 3}, {364, 364, 4, 4}, {400, 400, 4, 4}, {1600, 1600, 16, 16},
};

void Object3DShowSize(TEdit* edit, double value, int digits) { edit->SetText(Object3DSizeText(value, digits)); }

// A null upDown is accepted, and then only the text is written. The text goes last, so the edit
// ends up showing count whatever the up-down does when its position is set.
void Object3DShowCount(TEdit* edit, TUpDown* upDown, int count) {
    if (upDown) upDown->SetPosition(count);
    edit->SetText(IntToStringN(count));
}

// The long division means something only while the sides differ, so its label, edit and up-down
// are switched together. All three must be non-null.
void Object3DEnableLong(bool enabled, TLabel* label, TEdit* edit, TUpDown* upDown) {
    label->SetEnabled(enabled);
    edit->SetEnabled(enabled);
    upDown->SetEnabled(enabled);
}

// Reads one size, one count: false stops the apply at that field.
bool Object3DTake(const TEdit* edit, double* value) { return Object3DReadSize(edit->Text(), value); }
// The type of the target picks the overload, so one || chain can mix sizes and counts, as
// EffectStairway does with its steps.
bool Object3DTake(const TEdit* edit, int* value) { return Object3DReadCount(edit->Text(), value); }

// The cell size under a plane's grid: "91 cm", blank for the square plane's long side.
std::u16string Object3DCellText(double size, int count) {
    // A count of 0 would divide by zero. With 364 and 4 the text shows 91.
    if (count == 0) return std::u16string();
    return Object3DSizeText(size / count, 2) + u" cm";
}

}  // namespace

// Loads the current object into its sheet. The Effect methods also end here after storing an edit,
// so the fields are rewritten from the stored values. It is not purely a reader: a box, plane,
// roof or stairway with equal sides gets its divlong set to 1.
void TFormObject3D::UpdateControl() {
    CObject3D* o = Objects.Current();
    if (!o) return;
    const CWaitCursor wait;
    TTabSheet* const sheets[] = {TabSheetCamera, TabSheetBox, TabSheetPlane, TabSheetRoof, TabSheetStairway,
                                 TabSheetObj};
    // Stays null for a kind without a sheet, and then all six sheets are hidden.
    TTabSheet* shown = nullptr;
    switch (o->kind) {
        case kPrimitiveCamera: shown = TabSheetCamera; break;
        case kPrimitiveBox: shown = TabSheetBox; break;
        case kPrimitivePlaneXZ: shown = TabSheetPlane; break;
        case kPrimitiveRoof: shown = TabSheetRoof; break;
        case kPrimitiveStairway: shown = TabSheetStairway; break;
        case kPrimitiveObj: shown = TabSheetObj; break;
        default: break;
    }
    // The wanted sheet becomes visible and active before the others are hidden, so hiding them
    // does not touch the active page.
    if (shown) {
        shown->SetTabVisible(true);
        PageControl->SetActivePage(shown);
    }
    for (TTabSheet* sheet : sheets)
        if (sheet != shown) sheet->SetTabVisible(false);

    switch (o->kind) {
        case kPrimitiveCamera: {
            const bool isDefault = Objects.DefaultCameraIndex() == Objects.current;
            CheckBoxDefaultCamera->SetChecked(isDefault);
            // The default camera's box is disabled, so the user cannot untick it; the default
            // moves by ticking the box on another camera. With a single camera there is nothing to
            // choose.
            CheckBoxDefaultCamera->SetEnabled(!isDefault && Objects.ObjectNum(kPrimitiveCamera) > 1);
            // The check box's handler may have refreshed the panel already; the object is read again.
            o = Objects.Current();
            if (!o || o->kind != kPrimitiveCamera) return;
            const int angle = static_cast<int>(o->camera.angle);
            // rz is in radians and the bar in whole degrees. Rounding matters because a degree
            // stored as d * pi / 180 may come back a hair under d, and truncation would then show
            // d - 1.
            const int roll = static_cast<int>(std::round(o->camera.rz * 180.0 / std::numbers::pi));
            // A bar is set only when its value differs, because its OnChange leads to
            // EffectCamera, which writes both bar positions into Scene.
            if (TrackBarCameraAngle->Position() != angle) TrackBarCameraAngle->SetPosition(angle);
            if (TrackBarCameraRot->Position() != roll) TrackBarCameraRot->SetPosition(roll);
            UpdateCameraButton();
            break;
        }
        case kPrimitiveBox: {
            Object3DShowSize(EditBoxX, o->boxX, 2);
            Object3DShowSize(EditBoxY, o->boxY, 2);
            Object3DShowSize(EditBoxZ, o->boxZ, 2);
            const bool equal = o->boxX == o->boxY && o->boxY == o->boxZ;
            // With three equal sides there is no longer side to divide. The count is overwritten
            // in the object itself: a 50 x 50 x 50 box holding 4 becomes 1, and stays 1 if a side
            // is changed later. The comparison is exact.
            if (equal) o->divlong = 1;
            Object3DEnableLong(!equal, LabelBoxLong, EditBoxDivLong, UpDownBoxDivLong);
            Object3DShowCount(EditBoxDivLong, UpDownBoxDivLong, o->divlong);
            Object3DShowCount(EditBoxDivShort, UpDownBoxDivShort, o->divshort);
            break;
        }
        case kPrimitivePlaneXZ: {
            // Clears the chosen template on each load, including the one that PlaneTemplate itself
            // triggers, so the list does not go on naming a template after the sizes are edited.
            // PlaneTemplate ignores an index of -1.
            ComboBoxPlaneTemplate->SetItemIndex(-1);
            Object3DShowSize(EditPlaneX, o->planeX, 2);
            Object3DShowSize(EditPlaneZ, o->planeZ, 2);
            const bool equal = o->planeX == o->planeZ;
            if (equal) o->divlong = 1;
            Object3DEnableLong(!equal, LabelPlaneLong, EditPlaneDivLong, UpDownPlaneDivLong);
            Object3DShowCount(EditPlaneDivLong, UpDownPlaneDivLong, o->divlong);
            Object3DShowCount(EditPlaneDivShort, UpDownPlaneDivShort, o->divshort);
            // planeX goes with divlong and planeZ with divshort, so 364 x 273 with 4 and 3 reads
            // 91 cm on both labels.
            LabelPlaneLongValue->SetCaption(equal ? std::u16string() : Object3DCellText(o->planeX, o->divlong));
            LabelPlaneShortValue->SetCaption(Object3DCellText(o->planeZ, o->divshort));
            break;
        }
        case kPrimitiveRoof: {
            Object3DShowSize(EditRoofX, o->roofX, 2);
            Object3DShowSize(EditRoofY, o->roofY, 2);
            Object3DShowSize(EditRoofZ, o->roofZ, 2);
            // The bar counts hundredths of roofM: 0.5 puts it at 50, and EffectRoof divides by 100
            // on the way back.
            const int centre = static_cast<int>(o->roofM * 100.0);
            if (TrackBarRoofCenter->Position() != centre) {
                // Loading the ridge is no edit of it.
                const TNotifyEvent change = TrackBarRoofCenter->OnChange;
                // With the handler attached, SetPosition could run EffectRoof(false) in the middle
                // of the load. The division edits are filled only further down, so that call would
                // store the counts still showing from before into this roof.
                TrackBarRoofCenter->OnChange = nullptr;
                TrackBarRoofCenter->SetPosition(centre);
                TrackBarRoofCenter->OnChange = change;
            }
            const bool equal = o->roofX == o->roofY && o->roofY == o->roofZ;
            if (equal) o->divlong = 1;
            Object3DEnableLong(!equal, LabelRoofLong, EditRoofDivLong, UpDownRoofDivLong);
            Object3DShowCount(EditRoofDivLong, UpDownRoofDivLong, o->divlong);
            Object3DShowCount(EditRoofDivShort, UpDownRoofDivShort, o->divshort);
            break;
        }
        case kPrimitiveStairway: {
            Object3DShowSize(EditStairwayX, o->stairwayX, 2);
            Object3DShowSize(EditStairwayY, o->stairwayY, 2);
            Object3DShowSize(EditStairwayZ, o->stairwayZ, 2);
            const bool equal = o->stairwayX == o->stairwayY && o->stairwayY == o->stairwayZ;
            if (equal) o->divlong = 1;
            Object3DEnableLong(!equal, LabelStairwayLong, EditStairwayDivLong, UpDownStairwayDivLong);
            Object3DShowCount(EditStairwayDivLong, UpDownStairwayDivLong, o->divlong);
            Object3DShowCount(EditStairwayDivShort, UpDownStairwayDivShort, o->divshort);
            Object3DShowCount(EditStairwayStep, UpDownStairwayStep, o->stairwayN);
            break;
        }
        case kPrimitiveObj:
            // A model has no division counts, only three sizes. They use the same digits argument
            // as in ObjSize, so both write these fields in the same form.
            Object3DShowSize(EditObjX, o->objX, 1);
            Object3DShowSize(EditObjY, o->objY, 1);
            Object3DShowSize(EditObjZ, o->objZ, 1);
            break;
        default: break;
    }
}

// Fields are stored as they are read. If EditBoxY cannot be read, boxX already has its new value,
// while Refresh, the reload and the redraw are skipped, so the user's unfinished text stays in
// place.
void TFormObject3D::EffectBox() {
    CObject3D* o = Objects.Current();
    if (!o || o->kind != kPrimitiveBox) return;
    if (!Object3DTake(EditBoxX, &o->boxX) || !Object3DTake(EditBoxY, &o->boxY) || !Object3DTake(EditBoxZ, &o->boxZ))
        return;
    // Refresh comes after the sizes and before the counts, so an unreadable count still leaves the
    // new sizes applied, though without a redraw.
    o->Refresh();
    if (!Object3DTake(EditBoxDivLong, &o->divlong) || !Object3DTake(EditBoxDivShort, &o->divshort)) return;
    UpdateControl();
    Redraw();
}

void TFormObject3D::EffectPlane() {
    CObject3D* o = Objects.Current();
    if (!o || o->kind != kPrimitivePlaneXZ) return;
    if (!Object3DTake(EditPlaneX, &o->planeX) || !Object3DTake(EditPlaneZ, &o->planeZ)) return;
    o->Refresh();
    if (!Object3DTake(EditPlaneDivLong, &o->divlong) || !Object3DTake(EditPlaneDivShort, &o->divshort)) return;
    UpdateControl();
    Redraw();
}

// The size and count fields pass refresh as true. The ridge bar passes false: moving it changes
// none of the edits, so the panel is not reloaded at each step of a drag.
void TFormObject3D::EffectRoof(bool refresh) {
    CObject3D* o = Objects.Current();
    if (!o || o->kind != kPrimitiveRoof) return;
    if (!Object3DTake(EditRoofX, &o->roofX) || !Object3DTake(EditRoofY, &o->roofY) ||
        !Object3DTake(EditRoofZ, &o->roofZ))
        return;
    // Reached only when all three sizes were readable, so an unreadable size also holds back a
    // move of the ridge.
    o->roofM = TrackBarRoofCenter->Position() / 100.0;
    o->Refresh();
    if (!Object3DTake(EditRoofDivLong, &o->divlong) || !Object3DTake(EditRoofDivShort, &o->divshort)) return;
    LabelRoofCenterValue->SetCaption(Object3DSizeText(o->roofM, 2));
    if (refresh) UpdateControl();
    Redraw();
}

void TFormObject3D::EffectStairway() {
    CObject3D* o = Objects.Current();
    if (!o || o->kind != kPrimitiveStairway) return;
    // The step count is read together with the sizes, before Refresh, unlike the two division
    // counts. An unreadable step count therefore stops the apply before the refresh.
    if (!Object3DTake(EditStairwayX, &o->stairwayX) || !Object3DTake(EditStairwayY, &o->stairwayY) ||
        !Object3DTake(EditStairwayZ, &o->stairwayZ) || !Object3DTake(EditStairwayStep, &o->stairwayN))
        return;
    o->Refresh();
    if (!Object3DTake(EditStairwayDivLong, &o->divlong) || !Object3DTake(EditStairwayDivShort, &o->divshort))
        return;
    UpdateControl();
    Redraw();
}

void TFormObject3D::EffectObj() {
    CObject3D* o = Objects.Current();
    if (!o || o->kind != kPrimitiveObj) return;
    // Unlike the other kinds, the sizes go to locals first, so SetObj gets three readable values
    // or is not called at all.
    double x = 0, y = 0, z = 0;
    if (!Object3DTake(EditObjX, &x) || !Object3DTake(EditObjY, &y) || !Object3DTake(EditObjZ, &z)) return;
    o->SetObj(x, y, z);
    UpdateControl();
    Redraw();
}

// The bars steer Scene, not the camera object. The stored camera keeps its own angle and roll
// until ButtonCameraUpdateClick copies Scene into it; only the default flag is written to the
// object here.
void TFormObject3D::EffectCamera() {
    Scene.angle = TrackBarCameraAngle->Position();
    // Degrees to radians, so a bar at 90 gives pi / 2. UpdateControl does the reverse.
    Scene.rz = TrackBarCameraRot->Position() * std::numbers::pi / 180.0;
    LabelCameraAngleValue->SetCaption(IntToStringN(TrackBarCameraAngle->Position()) + u" deg");
    LabelCameraRotValue->SetCaption(IntToStringN(TrackBarCameraRot->Position()) + u" deg");
    CObject3D* o = Objects.Current();
    if (o && o->kind == kPrimitiveCamera) {
        o->camera.defaultCamera = CheckBoxDefaultCamera->Checked();
        // The flag alone is not enough: SetDefaultCamera tells the object list which index is now
        // the default.
        if (o->camera.defaultCamera) Objects.SetDefaultCamera(Objects.current);
    }
    Redraw();
}

// Typing one size of a model with its proportions kept gives the other two; an axis along which the model
// has no extent keeps its size and is never divided by.
void TFormObject3D::ObjSize(int axis) {
    CObject3D* o = Objects.Current();
    if (!o) return;
    if (CheckBoxObjAspect->Checked() && o->kind == kPrimitiveObj) {
        TEdit* const edits[3] = {EditObjX, EditObjY, EditObjZ};
        // Starts from the stored sizes, so when the typed text cannot be read the axis keeps its
        // old size and the others are worked out from that.
        double size[3] = {o->objX, o->objY, o->objZ};
        const double extent[3] = {o->objMaxX - o->objMinX, o->objMaxY - o->objMinY, o->objMaxZ - o->objMinZ};
        double typed = 0.0;
        if (Object3DTake(edits[axis], &typed)) size[axis] = typed;
        // Each other size follows the ratio of the extents. With extents 2, 4 and 1 and 10 typed
        // for X, Y becomes 10 * 4 / 2 = 20 and Z becomes 10 * 1 / 2 = 5.
        if (extent[axis] != 0.0) {
            for (int k = 0; k < 3; ++k) {
                if (k == axis || extent[k] == 0.0) continue;
                size[k] = size[axis] * extent[k] / extent[axis];
            }
        }
        o->SetObj(size[0], size[1], size[2]);
        // The two derived sizes must reach their edits before EffectObj runs, because it reads all
        // three edits again; otherwise the old texts would undo the scaling. The object thus ends
        // up with the sizes as the edits show them.
        for (int k = 0; k < 3; ++k)
            if (k != axis) Object3DShowSize(edits[k], size[k], 1);
    }
    EffectObj();
}

void TFormObject3D::PlaneTemplate(int index) {
    CObject3D* o = Objects.Current();
    if (!o || index < 0 || index >= static_cast<int>(std::size(kObject3DPlaneTemplates))) return;
    const TObject3DPlaneTemplate& t = kObject3DPlaneTemplates[index];
    o->SetPlaneXZ(t.x, t.z, 1, 1);
    // The counts are set after SetPlaneXZ so that the row's values stand. UpdateControl then puts
    // divlong back to 1 for a plane with equal sides, so of these rows only 364 x 273 keeps its
    // own.
    o->divlong = t.divlong;
    o->divshort = t.divshort;
    UpdateControl();
    Redraw();
}

// The button is enabled only while the view differs from the stored camera. It must be called
// again after a change to Scene or to the camera, as UpdateControl and the camera bars do.
void TFormObject3D::UpdateCameraButton() {
    const CObject3D* o = Objects.Current();
    if (!o || o->kind != kPrimitiveCamera) return;
    ButtonCameraUpdate->SetEnabled(!Scene.IsSame(o->camera));
}

// Copies the current view into the active camera, the opposite direction to EffectCamera. The
// default flag is not touched. The closing UpdateControl compares the two again and so sets the
// button's state.
void TFormObject3D::ButtonCameraUpdateClick() {
    CObject3D* o = Objects.Current();
    if (!o || o->kind != kPrimitiveCamera) return;
    TPrimitive3DCamera& c = o->camera;
    c.ax = Scene.aim.x;
    c.ay = Scene.aim.y;
    c.az = Scene.aim.z;
    c.distance = Scene.distance;
    c.rx = Scene.rx;
    c.ry = Scene.ry;
    c.rz = Scene.rz;
    c.angle = Scene.angle;
    UpdateControl();
    Redraw();
}

// Edits apply on key up rather than on a change of text, so the SetText calls in UpdateControl do
// not start another apply. The handlers hold this, so the form must outlive its controls' events.
void TFormObject3D::BindPanelHandlers() {
    const auto sizeKeys = [](TEdit* edit, std::function<void()> apply) {
        edit->OnKeyUp = [apply](TObject*, uint16_t& key, TShiftState) {
            if (!Object3DDecimalKey(key)) apply();
        };
    };
    // Counts have no decimal point, so there is no key to wait for and each one applies.
    const auto anyKey = [](TEdit* edit, std::function<void()> apply) {
        edit->OnKeyUp = [apply](TObject*, uint16_t&, TShiftState) { apply(); };
    };
    // Steps from the text in the edit, not from the up-down's own position, so a count just typed
    // is the one that moves: "4" becomes "5" on btNext. If the step is refused the text stays, and
    // the apply still runs.
    const auto stepper = [](TUpDown* upDown, TEdit* edit, std::function<void()> apply) {
        upDown->OnClick = [edit, apply](TObject*, TUDBtnType button) {
            int n = 0;
            if (Object3DStepCount(edit->Text(), button == btNext ? 1 : -1, &n)) edit->SetText(IntToStringN(n));
            apply();
        };
    };
    const auto box = [this] { EffectBox(); };
    const auto plane = [this] { EffectPlane(); };
    const auto roof = [this] { EffectRoof(true); };
    const auto stairway = [this] { EffectStairway(); };
    for (TEdit* e : {EditBoxX, EditBoxY, EditBoxZ}) sizeKeys(e, box);
    for (TEdit* e : {EditBoxDivLong, EditBoxDivShort}) anyKey(e, box);
    stepper(UpDownBoxDivLong, EditBoxDivLong, box);
    stepper(UpDownBoxDivShort, EditBoxDivShort, box);
    for (TEdit* e : {EditPlaneX, EditPlaneZ}) sizeKeys(e, plane);
    for (TEdit* e : {EditPlaneDivLong, EditPlaneDivShort}) anyKey(e, plane);
    stepper(UpDownPlaneDivLong, EditPlaneDivLong, plane);
    stepper(UpDownPlaneDivShort, EditPlaneDivShort, plane);
    for (TEdit* e : {EditRoofX, EditRoofY, EditRoofZ}) sizeKeys(e, roof);
    for (TEdit* e : {EditRoofDivLong, EditRoofDivShort}) anyKey(e, roof);
    stepper(UpDownRoofDivLong, EditRoofDivLong, roof);
    stepper(UpDownRoofDivShort, EditRoofDivShort, roof);
    TrackBarRoofCenter->OnChange = [this](TObject*) { EffectRoof(false); };
    for (TEdit* e : {EditStairwayX, EditStairwayY, EditStairwayZ}) sizeKeys(e, stairway);
    for (TEdit* e : {EditStairwayDivLong, EditStairwayDivShort, EditStairwayStep}) anyKey(e, stairway);
    stepper(UpDownStairwayDivLong, EditStairwayDivLong, stairway);
    stepper(UpDownStairwayDivShort, EditStairwayDivShort, stairway);
    stepper(UpDownStairwayStep, EditStairwayStep, stairway);
    TEdit* const objEdits[3] = {EditObjX, EditObjY, EditObjZ};
    // axis is captured by value, so each edit's handler keeps its own number.
    for (int axis = 0; axis < 3; ++axis) sizeKeys(objEdits[axis], [this, axis] { ObjSize(axis); });
    ComboBoxPlaneTemplate->OnSelect = [this](TObject*) { PlaneTemplate(ComboBoxPlaneTemplate->ItemIndex()); };
    // EffectCamera must come first: it writes the bars into Scene, and UpdateCameraButton then
    // compares that Scene with the stored camera.
    for (TTrackBar* bar : {TrackBarCameraAngle, TrackBarCameraRot})
        bar->OnChange = [this](TObject*) {
            EffectCamera();
            UpdateCameraButton();
        };
    // The reload after storing the flag disables the box once the camera has become the default.
    CheckBoxDefaultCamera->OnClick = [this](TObject*) {
        EffectCamera();
        UpdateControl();
    };
    ButtonCameraUpdate->OnClick = [this](TObject*) { ButtonCameraUpdateClick(); };
}

void TFormObject3D::InstallHooks() {
    hooks_[0].Set(this, BitBtnOk, 7);
    TWinControl* const wheelOnly[] = {
        EditBoxDivLong,      EditBoxDivShort,       EditPlaneDivLong,       EditPlaneDivShort,
        EditBoxX,            EditBoxY,              EditBoxZ,               EditPlaneX,
        EditPlaneZ,          UpDownBoxDivLong,      UpDownBoxDivShort,      UpDownPlaneDivLong,
        UpDownPlaneDivShort, TrackBarCameraAngle,   EditRoofDivLong,        EditRoofDivShort,
        EditStairwayDivLong, EditStairwayDivShort,  EditStairwayStep,       EditRoofX,
        EditRoofY,           EditRoofZ,             EditStairwayX,          EditStairwayY,
        EditStairwayZ,       TrackBarRoofCenter,    ComboBoxPlaneTemplate,  EditObjX,
        EditObjY,            EditObjZ,              CheckBoxObjAspect,      CheckBoxDefaultCamera,
    };
    // Slot 0 belongs to BitBtnOk, hence i + 1. The list has 32 controls, so hooks_ needs at least
    // 33 slots; a control added here needs one more.
    for (size_t i = 0; i < std::size(wheelOnly); ++i) hooks_[i + 1].Set(this, wheelOnly[i], 1);
}

}  // namespace vuvo
