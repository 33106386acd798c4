/*
 * Edits the name, colour and position of one 3D scene object in a modal dialog.
 * EditObject3DProperty drives it: it saves the old values, hooks the dialog to the object, loads
 * it through GetProperty, shows it, then applies or restores. Picker events write the colour into
 * the object while the dialog is open, whereas name and position stay in the edits until OK. The
 * enabled state of LabelColor serves as the flag for "this object has a colour", and that of
 * EditBoxX for "this object can be moved".
 */
#include "ui/objects/dialogs/object_3d_property_form.h"

#include <cmath>

#include "core/text/string_helpers.h"
#include "core/text/text_encoding.h"
#include "engine/settings/system.h"
#include "threed/object3d.h"
#include "toolkit/button.h"
#include "toolkit/control_rows.h"
#include "toolkit/edit.h"
#include "toolkit/label.h"
#include "toolkit/paintbox.h"
#include "ui/dialogs/new_form.h"
#include "ui/main/main_form.h"

namespace vuvo {

TFormObject3DProperty* FormObject3DProperty = nullptr;

namespace {
using K = TControlKind;
constexpr TBpp32 kObject3DRed{0xFFFF0000u};

std::u16string Object3DComponent(const char16_t* name, int value) {
    return std::u16string(name) + u" : " + utf8_to_unicode(std::to_string(value));
}

// EditObject3DProperty compares an edit's text with this function's result to detect a change, so
// loading and comparing must share this one format.
std::u16string Object3DPositionText(double v) { return utf8_to_unicode(DoubleToString(v, 1)); }

std::optional<double> Object3DNumber(const TEdit* edit) {
    const std::optional<double> v = NewFormNumber(edit->Text());
    // A position that is not finite would break every matrix of the scene.
    if (!v || !std::isfinite(*v)) return std::nullopt;
    return v;
}
}  // namespace

// On the 32 x 32 swatch the rings run from 0 to 31 and from 1 to 30, which leaves 28 x 28 pixels
// of the colour. An image too small for the second ring, such as one 2 pixels wide (x0 = 1, x1 =
// 0), stops after the first.
void Object3DDrawSwatch(CImage32& swatch, TBpp32 colour) {
    swatch.Fill(colour);
    const int w = swatch.width, h = swatch.height;
    for (int ring = 0; ring < 2; ++ring) {
        const int x0 = ring, y0 = ring, x1 = w - 1 - ring, y1 = h - 1 - ring;
        if (x1 < x0 || y1 < y0) break;
        swatch.DrawXLine(x0, x1, y0, kObject3DRed, 255);
        swatch.DrawXLine(x0, x1, y1, kObject3DRed, 255);
        // The corner rows were drawn by the two lines above, so the sides skip them.
        for (int y = y0 + 1; y <= y1 - 1; ++y) {
            swatch.PixelSet(x0, y, kObject3DRed);
            swatch.PixelSet(x1, y, kObject3DRed);
        }
    }
}

// A pixel is white where its cell column and cell row are both even or both odd: (3, 0) lies in
// cell 0, 0 and is white, (4, 0) in cell 1, 0 and is grey, (4, 4) in cell 1, 1 and is white again.
void Object3DDrawChecker(CImage32& image) {
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            image.PixelSet(x, y, TBpp32{((x / 4) % 2) == ((y / 4) % 2) ? 0xFFFFFFFFu : 0xFFE0E0E0u});
}

TFormObject3DProperty::TFormObject3DProperty(TComponent* owner) : TForm(owner) {
    DesignForm(*this, {u"FormObject3DProperty", u"オブジェクトのプロパティ", 232, 250});
    BuildControls(*this, {
        {K::Label, u"LabelName", {}, {12, 12, 48, 18}, u"名前", Into(LabelName)},
        {K::Edit, u"EditName", {}, {64, 10, 152, 22}, {}, Into(EditName)},
        {K::Label, u"LabelPos", {}, {12, 44, 48, 18}, u"位置/XYZ", Into(LabelPos)},
        {K::Edit, u"EditBoxX", {}, {64, 42, 40, 22}, u"100", Into(EditBoxX)},
        {K::Edit, u"EditBoxY", {}, {108, 42, 40, 22}, u"100", Into(EditBoxY)},
        {K::Edit, u"EditBoxZ", {}, {152, 42, 40, 22}, u"100", Into(EditBoxZ)},
        {K::Label, u"LabelCm", {}, {196, 44, 24, 18}, u"cm"},
        {K::Label, u"LabelColor", {}, {12, 76, 48, 18}, u"色", Into(LabelColor)},
        {K::PaintBox, u"PaintBox", {}, {12, 96, kObject3DSwatchSize, kObject3DSwatchSize}, {}, Into(PaintBox)},
        {K::Label, u"LabelR", {}, {12, 140, 50, 16}, u"R : 255", Into(LabelR)},
        {K::Label, u"LabelG", {}, {12, 158, 50, 16}, u"G : 255", Into(LabelG)},
        {K::Label, u"LabelB", {}, {12, 176, 50, 16}, u"B : 255", Into(LabelB)},
        {K::PaintBox, u"PaintBoxGrad", {},
         {kObject3DPickerLeft, kObject3DPickerTop, kObject3DPickerWidth, kObject3DPickerHeight}, {}, Into(PaintBoxGrad)},
        {K::BitBtn, u"BitBtnOk", {}, {60, 214, 75, 25}, {}, Into(BitBtnOk), {.style = bkOK}},
        {K::BitBtn, u"BitBtnCancel", {}, {141, 214, 75, 25}, {}, Into(BitBtnCancel), {.style = bkCancel}},
    });
    EditName->SetTabStop(false);
    // Swatch and picker get the exact sizes of their paint boxes, because UpdateView copies them
    // over unscaled.
    swatch_.Resize(kObject3DSwatchSize, kObject3DSwatchSize);
    picker.Initialize();
    picker.OnResize(kObject3DPickerWidth, kObject3DPickerHeight);
    // The picker lives in its paint box: the box's coordinates are the picker's.
    PaintBoxGrad->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int x, int y) { PickerDown(x, y); };
    PaintBoxGrad->OnMouseMove = [this](TObject*, TShiftState, int x, int y) { PickerMove(x, y); };
    PaintBoxGrad->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int x, int y) { PickerUp(x, y); };
    PaintBoxGrad->OnPaint = [this](TObject*) { UpdateView(); };
    PaintBox->OnPaint = [this](TObject*) { UpdateView(); };
    // OK is available only while the name has text. The handlers keep their own copies of this
    // lambda, which holds nothing but the form's pointer, so they stay valid after the constructor
    // returns.
    const auto nameRule = [this] { BitBtnOk->SetEnabled(!EditName->Text().empty()); };
    EditName->OnKeyUp = [nameRule](TObject*, uint16_t&, TShiftState) { nameRule(); };
    EditName->OnChange = [nameRule](TObject*) { nameRule(); };
    OnActivate = [this](TObject*) {
        EditName->SetFocus();
        EditName->SelectAll();
    };
}

TFormObject3DProperty::~TFormObject3DProperty() = default;

// Null leaves the dialog as it was. The label's enabled state has to be set before UpdateView
// runs, which reads it to choose between colour and checker.
void TFormObject3DProperty::GetProperty(const CObject3D* object) {
    if (object == nullptr) return;
    const bool camera = object->kind == kPrimitiveCamera;
    EditName->SetText(object->name);
    LabelColor->SetEnabled(!camera);
    color_ = object->color;
    picker.OnSpoit(color_);
    EditBoxX->SetText(Object3DPositionText(object->px));
    EditBoxY->SetText(Object3DPositionText(object->py));
    EditBoxZ->SetText(Object3DPositionText(object->pz));
    const bool movable = !camera && !object->IsStage();
    EditBoxX->SetEnabled(movable);
    EditBoxY->SetEnabled(movable);
    EditBoxZ->SetEnabled(movable);
    UpdateView();
}

std::u16string TFormObject3DProperty::Name() const { return EditName->Text(); }

std::optional<TObject3DPosition> TFormObject3DProperty::Position() const {
    const std::optional<double> x = Object3DNumber(EditBoxX), y = Object3DNumber(EditBoxY),
                                z = Object3DNumber(EditBoxZ);
    // One unreadable axis rejects the whole position, so an object is never moved on some axes
    // only.
    if (!x || !y || !z) return std::nullopt;
    return TObject3DPosition{*x, *y, *z};
}

void TFormObject3DProperty::TakePickerColor() {
    // For a camera the picker still receives the mouse, but its colour stops here.
    if (!LabelColor->Enabled()) return;
    color_ = picker.GetColor();
    // The function itself may be empty, as it is outside EditObject3DProperty, and it may return
    // null. The object's colour is forced opaque, so 0x00336699 is stored as 0xFF336699, while
    // color_ keeps the picker's value.
    if (CurrentObject)
        if (CObject3D* o = CurrentObject()) o->color = TBpp32{color_.c | 0xFF000000u};
}

void TFormObject3DProperty::SetActiveColor() {
    TakePickerColor();
    UpdateView();
}

void TFormObject3DProperty::PickerDown(int x, int y) {
    picker.OnMouseDown(x, y, 0);
    TakePickerColor();
    UpdateView();
}

void TFormObject3DProperty::PickerMove(int x, int y) {
    picker.OnMouseMove(x, y, 0);
    // The move is passed on even without a drag, but a mere hover must not change the object's
    // colour.
    if (picker.draggingSquare || picker.draggingHue) TakePickerColor();
    UpdateView();
}

void TFormObject3DProperty::PickerUp(int x, int y) {
    picker.OnMouseUp(x, y, 0);
    TakePickerColor();
    UpdateView();
    // The scene is redrawn on release only, after the final colour has reached the object; moves
    // during a drag refresh just the dialog.
    if (OnEditorRedraw) OnEditorRedraw();
}

void TFormObject3DProperty::UpdateView() {
    const bool hasColor = LabelColor->Enabled();
    if (hasColor)
        Object3DDrawSwatch(swatch_, color_);
    else
        Object3DDrawChecker(swatch_);
    PaintBox->Surface().Blt(0, 0, &swatch_);
    PaintBox->Invalidate();
    if (hasColor) {
        // A colour of 0xFF336699 shows as R : 51, G : 102, B : 153.
        LabelR->SetCaption(Object3DComponent(u"R", (color_.c >> 16) & 0xFF));
        LabelG->SetCaption(Object3DComponent(u"G", (color_.c >> 8) & 0xFF));
        LabelB->SetCaption(Object3DComponent(u"B", color_.c & 0xFF));
    } else {
        LabelR->SetCaption(u"R : ---");
        LabelG->SetCaption(u"G : ---");
        LabelB->SetCaption(u"B : ---");
    }
    LabelR->SetEnabled(hasColor);
    LabelG->SetEnabled(hasColor);
    LabelB->SetEnabled(hasColor);
    const TBpp32 bg = MainForm ? MainForm->system.BGColor() : TBpp32{0xFFF0F0F0u};
    // The picker draws first, since the checker below goes over its square and hue areas.
    picker.UpdateView(bg);
    if (!hasColor) {
        // Only the view is covered: the gradients stay for the next object that has a colour.
        for (const NRECT& r : {picker.squareRect, picker.hueRect}) {
            CImage32 cells(r.w, r.h);
            Object3DDrawChecker(cells);
            picker.view.Blt(r.x, r.y, &cells);
        }
    }
    PaintBoxGrad->Surface().Copy(picker.view);
    PaintBoxGrad->Invalidate();
}

bool EditObject3DProperty(TFormObject3DProperty& dialog, CObjects3DList* list, int index, TBpp32* newObjectColor,
                          std::function<void()> redraw) {
    CObject3D* o = list != nullptr ? list->get(index) : nullptr;
    if (o == nullptr) return false;
    // Copied before the dialog opens, because picking overwrites the object's colour at once and
    // Cancel needs the old one.
    const TBpp32 colour = o->color;
    const double px = o->px, py = o->py, pz = o->pz;
    // The live colour goes to the object being edited, so that Cancel puts back what it changed.
    dialog.CurrentObject = [list, index] { return list->get(index); };
    dialog.OnEditorRedraw = redraw;
    dialog.GetProperty(o);
    // Set after loading, so both buttons start enabled whatever the loaded name or an earlier run
    // left behind; the name rule applies again from the next edit.
    dialog.BitBtnOk->SetEnabled(true);
    dialog.BitBtnCancel->SetEnabled(true);
    const bool ok = dialog.ShowModal() == mrOk;
    // The dialog outlives this call, and its hook holds the list pointer and index, which may not
    // be valid later.
    dialog.CurrentObject = nullptr;
    dialog.OnEditorRedraw = nullptr;
    // The dialog may have changed the list's objects only through the colour.
    o = list->get(index);
    // Without an object at the index any more, nothing is applied and even OK returns false.
    if (o == nullptr) return false;
    if (ok) {
        o->name = dialog.Name();
        // The object itself needs no colour written here, as each pick already did that.
        if (newObjectColor != nullptr) *newObjectColor = dialog.Color();
        // The stage and cameras are not placed here; an edit left as shown keeps the exact coordinate
        // rather than the one decimal it shows.
        const std::optional<TObject3DPosition> p = dialog.Position();
        // GetProperty enables the three edits together, so the X edit answers for all of them.
        if (p && dialog.EditBoxX->Enabled()) {
            // With px at 12.34 the edit shows 12.3: left alone, the object keeps 12.34, while
            // typing 12.5 stores 12.5. The comparison is by text, so 12.30 counts as an edit and
            // stores 12.3.
            const auto take = [](const TEdit* edit, double shown, double typed) {
                return edit->Text() == Object3DPositionText(shown) ? shown : typed;
            };
            o->px = take(dialog.EditBoxX, px, p->x);
            o->py = take(dialog.EditBoxY, py, p->y);
            o->pz = take(dialog.EditBoxZ, pz, p->z);
        }
    } else {
        o->color = TBpp32{colour.c | 0xFF000000u};
        o->px = px;
        o->py = py;
        o->pz = pz;
    }
    return ok;
}

}  // namespace vuvo
