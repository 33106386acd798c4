/*
 * Builds the property dialog and moves a style between its controls and the object being edited.
 * GetStyle loads the controls while loading_ is set; after that the handlers wired in the
 * constructor change a control or fillColor_ and call ApplyStyle, which looks up the object and
 * lets SetStyle write into it. UpdateView redraws the swatch, the slider and the percent text from
 * the same state. Line widths pass through lineWidth_, which converts at a given resolution, so
 * the resolution has to be known before a width is set.
 */
#include "ui/objects/dialogs/object_property_form.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/pixel/pixel.h"
#include "core/text/text_encoding.h"
#include "engine/document/core.h"
#include "engine/document/engine.h"
#include "engine/layer/layer.h"
#include "toolkit/button.h"
#include "toolkit/checkbox.h"
#include "toolkit/color_dialog.h"
#include "toolkit/combobox.h"
#include "toolkit/control_rows.h"
#include "toolkit/edit.h"
#include "toolkit/groupbox.h"
#include "toolkit/label.h"
#include "toolkit/paintbox.h"
#include "toolkit/updown.h"
#include "ui/dialogs/new_form.h"
#include "ui/main/child_form.h"
#include "ui/main/windows.h"
#include "vector/object/vector_object.h"

namespace vuvo {

TFormObjectProperty* FormObjectProperty = nullptr;

namespace {
using K = TControlKind;
// The position of "pixel" in the item list of ComboBoxWidth; reordering those items would break
// the comparisons with ItemIndex.
constexpr int kObjectPropertyUnitPixel = 0;
// The chooser's flags as the dialog was designed with (full open, initial colour); ours always shows all.
constexpr uint32_t kObjectPropertyColorFlags = 258;
}  // namespace

// The nearest whole percent: 127 is 49.8 and shows as 50%, 1 is 0.39 and shows as 0%, and 254 is
// 99.6 and already shows as 100%.
std::u16string ObjectPropertyPercent(double alpha) {
    return utf8_to_unicode(std::to_string(std::lround(alpha * 100.0 / 255.0))) + u"%";
}

TFormObjectProperty::TFormObjectProperty(TComponent* owner) : TForm(owner) {
    DesignForm(*this, {u"FormObjectProperty", u"オブジェクトのプロパティ", 300, 262});
    constexpr std::u16string_view kGroup = u"GroupBox";
    BuildControls(*this, {
        {K::Label, u"LabelName", {}, {12, 10, 56, 18}, u"名前", Into(LabelName)},
        {K::Edit, u"EditName", {}, {72, 8, 216, 22}, {}, Into(EditName)},
        {K::Label, u"LabelOpaque", {}, {12, 38, 56, 18}, u"不透明度", Into(LabelOpaque)},
        {K::PaintBox, u"PaintBoxAlpha", {}, {72, 36, 145, 21}, {}, Into(PaintBoxAlpha)},
        {K::Label, u"LabelAlpha", {}, {224, 38, 48, 18}, u"100%", Into(LabelAlpha)},
        {K::PaintBox, u"PaintBox", {}, {12, 68, 21, 21}, {}, Into(PaintBox)},
        {K::Label, u"LabelColor", {}, {40, 70, 80, 18}, u"塗りつぶし色", Into(LabelColor)},
        {K::CheckBox, u"CheckBoxAA", {}, {128, 68, 160, 20}, u"アンチエイリアス", Into(CheckBoxAA),
         {.flags = rfChecked}},
        {K::GroupBox, kGroup, {}, {8, 98, 284, 118}, u"形状", Into(GroupBox)},
        {K::Label, u"LabelLineWidth", kGroup, {10, 24, 56, 18}, u"線幅", Into(LabelLineWidth)},
        {K::Edit, u"EditLineWidth", kGroup, {70, 22, 80, 22}, u"1", Into(EditLineWidth)},
        {K::UpDown, u"UpDownLineWidth", kGroup, {150, 22, 16, 22}, {}, Into(UpDownLineWidth),
         {.min = 0, .max = 20000, .position = 10000}},
        {K::ComboBox, u"ComboBoxWidth", kGroup, {172, 22, 96, 22}, {}, Into(ComboBoxWidth),
         {.style = csDropDownList, .items = u"pixel\ncm\ninch", .itemIndex = 0}},
        {K::CheckBox, u"CheckBoxRound", kGroup, {10, 54, 200, 20}, u"角を丸める", Into(CheckBoxRound)},
        {K::Label, u"LabelFillRoundRate", kGroup, {26, 84, 40, 18}, u"比率", Into(LabelFillRoundRate)},
        {K::ComboBox, u"ComboBoxFillRound", kGroup, {70, 82, 64, 22}, u"100", Into(ComboBoxFillRound),
         {.style = csDropDown, .items = u"100\n80\n60\n40\n20"}},
        {K::UpDown, u"UpDownFillRound", kGroup, {134, 82, 16, 22}, {}, Into(UpDownFillRound),
         {.min = 0, .max = 100, .position = 100, .step = 5, .associate = u"ComboBoxFillRound"}},
        {K::Label, u"LabelFillRoundRatePercent", kGroup, {154, 84, 20, 18}, u"%", Into(LabelFillRoundRatePercent)},
        {K::BitBtn, u"BitBtnOk", {}, {136, 226, 75, 25}, {}, Into(BitBtnOk), {.style = bkOK}},
        {K::BitBtn, u"BitBtnCancel", {}, {217, 226, 75, 25}, {}, Into(BitBtnCancel), {.style = bkCancel}},
    });
    EditName->SetTabStop(false);
    CheckBoxAA->SetTabStop(false);
    ComboBoxFillRound->SetTabStop(false);
    // The manager works on the edit field and the unit box, so it can be bound only after
    // BuildControls has filled both pointers.
    lineWidth_.Init(EditLineWidth, ComboBoxWidth, nullptr, nullptr);
    lineWidth_.SetX(kObjectPropertyUnitPixel, 1.0, objectDpi_);

    // The slider lives in its paint box: the box's coordinates are the slider's.
    alphaBar.InitPos(0, 0, PaintBoxAlpha->Width(), PaintBoxAlpha->Height());
    // The slider runs over the alpha byte's own range, so SetStyle needs no scaling to read it.
    alphaBar.InitRange(0, 255, 255);
    alphaBar.AddPos(0);
    PaintBoxAlpha->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int x, int y) {
        alphaBar.OnMouseDown(x, y);
        UpdateView();
    };
    // Dragging redraws the slider and its percent text only; the object is written once, when the
    // button is released.
    PaintBoxAlpha->OnMouseMove = [this](TObject*, TShiftState, int x, int y) {
        alphaBar.OnMouseMove(x, y);
        UpdateView();
    };
    PaintBoxAlpha->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int x, int y) {
        alphaBar.OnMouseUp(x, y);
        UpdateView();
        ApplyStyle();
    };
    PaintBoxAlpha->OnPaint = [this](TObject*) { UpdateView(); };
    PaintBox->OnPaint = [this](TObject*) { UpdateView(); };
    PaintBox->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) { ChooseColor(); };

    // GetStyle sets this box too, and without the guard a half-loaded set of controls could be
    // written into the object.
    CheckBoxAA->OnClick = [this](TObject*) {
        if (!loading_) ApplyStyle();
    };
    CheckBoxRound->OnClick = [this](TObject*) { RoundClicked(); };
    // The box is ticked before ApplyStyle because SetStyle writes the box and the rate as a pair;
    // otherwise the new rate would go in with rounding still off.
    ComboBoxFillRound->OnSelect = [this](TObject*) {
        CheckBoxRound->SetChecked(true);
        ApplyStyle();
    };
    ComboBoxFillRound->OnKeyUp = [this](TObject*, uint16_t&, TShiftState) { ApplyStyle(); };
    UpDownFillRound->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) {
        CheckBoxRound->SetChecked(true);
        ApplyStyle();
    };
    // The manager takes in the typed text first, since SetStyle reads the width from the manager
    // and not from the edit field.
    EditLineWidth->OnKeyUp = [this](TObject*, uint16_t&, TShiftState) {
        lineWidth_.OnWidthKeyUp(Dpi());
        ApplyStyle();
    };
    // A new unit writes nothing into the object. The arrows are enabled for pixels alone, matching
    // StepLineWidth, which steps in whole pixels.
    ComboBoxWidth->OnSelect = [this](TObject*) {
        lineWidth_.OnSelectUnitX(Dpi());
        UpDownLineWidth->SetEnabled(ComboBoxWidth->ItemIndex() == kObjectPropertyUnitPixel);
    };
    UpDownLineWidth->OnClick = [this](TObject*, TUDBtnType button) { StepLineWidth(button == btNext ? 1 : -1); };
    OnActivate = [this](TObject*) {
        EditName->SetFocus();
        EditName->SelectAll();
    };
    OnPaint = [this](TObject*) { UpdateView(); };
}

TFormObjectProperty::~TFormObjectProperty() = default;

int TFormObjectProperty::Dpi() const {
    TMDIChild* child = ActiveDocument();
    return child && child->Engine() ? child->Engine()->Dpi() : objectDpi_;
}

void TFormObjectProperty::UpdateView() {
    CImage32& swatch = PaintBox->Surface();
    swatch.Fill(fillColor_);
    PaintBox->Invalidate();
    alphaBar.Blt(&PaintBoxAlpha->Surface());
    PaintBoxAlpha->Invalidate();
    const std::u16string percent = ObjectPropertyPercent(alphaBar.Pos(0));
    // The caption is compared first because this runs on each mouse move, while the percent often
    // stays the same.
    if (LabelAlpha->Caption() != percent) LabelAlpha->SetCaption(percent);
}

void TFormObjectProperty::GetStyle(const CDidudVector* object) {
    if (!object) return;
    const TDidudVectorProp& p = object->prop;
    loading_ = true;
    // Read before the width is set below, which uses it. An object without a core leaves the
    // previous value in place, 600 at first.
    if (object->core) objectDpi_ = object->core->Dpi();
    // The stored width is in pixels, so the unit returns to pixel before the number is shown,
    // whatever unit the last use left behind.
    ComboBoxWidth->SetItemIndex(kObjectPropertyUnitPixel);
    lineWidth_.SetX(kObjectPropertyUnitPixel, p.lineWidth, objectDpi_);
    EditName->SetText(p.name);
    alphaBar.SetPos(0, p.alpha);
    // A rectangle starts with this box disabled; the check after the rounding box is set may
    // enable it again, so that order matters.
    CheckBoxAA->SetEnabled(p.type != kVectorRect);
    CheckBoxAA->SetChecked(p.aa);
    fillColor_ = p.color;
    const bool width = p.LineWidthEnabled();
    for (TControl* c : std::initializer_list<TControl*>{LabelLineWidth, EditLineWidth, ComboBoxWidth, UpDownLineWidth})
        c->SetEnabled(width);
    const bool roundable = p.Roundable();
    CheckBoxRound->SetEnabled(roundable);
    CheckBoxRound->SetChecked(roundable && p.round);
    // A rounded rectangle is drawn with curves, which anti-aliasing smooths.
    if (CheckBoxRound->Checked() && !CheckBoxAA->Enabled()) CheckBoxAA->SetEnabled(true);
    for (TControl* c : std::initializer_list<TControl*>{LabelFillRoundRate, ComboBoxFillRound, UpDownFillRound,
                                                        LabelFillRoundRatePercent})
        c->SetEnabled(roundable);
    // Rounded, not cut: 0.29 * 100.0 comes out just below 29 in floating point, and a plain cast
    // would show 28.
    UpDownFillRound->SetPosition(static_cast<int>(std::lround(p.roundRate * 100.0)));
    loading_ = false;
    UpdateView();
}

void TFormObjectProperty::SetStyle(TDidudVectorProp& prop) const {
    // The cast cuts the fraction and the clamp keeps the result within a byte, so 200.7 is stored
    // as 200.
    prop.alpha = static_cast<uint8_t>(std::clamp(static_cast<int>(alphaBar.Pos(0)), 0, 255));
    prop.aa = CheckBoxAA->Checked();
    prop.color = fillColor_;
    // The object holds whole pixels, so a width entered in cm or inches is rounded to the nearest
    // one: 23.6 becomes 24.
    if (prop.LineWidthEnabled()) prop.lineWidth = static_cast<int32_t>(std::lround(lineWidth_.PixelWidth()));
    // GetStyle disables the box for kinds that cannot be rounded; their stored rounding then stays
    // untouched.
    if (CheckBoxRound->Enabled()) {
        prop.round = CheckBoxRound->Checked();
        prop.roundRate = UpDownFillRound->Position() / 100.0;
    }
}

// The object is looked up on each call and no pointer to it is kept, so a closed document or a
// changed selection is noticed. With no document, layer or vector object nothing happens.
void TFormObjectProperty::ApplyStyle() {
    TMDIChild* child = ActiveDocument();
    CDidudEngine* doc = child ? child->Engine() : nullptr;
    if (!doc) return;
    CDidudLayer* layer = doc->ActiveLayer();
    auto* object = layer ? dynamic_cast<CDidudVector*>(layer->Vector(layer->vectors.current)) : nullptr;
    if (!object) return;
    SetStyle(object->prop);
    child->FormResize();
}

// While loading, GetStyle decides from the object's type whether anti-aliasing is enabled, and
// this handler must not override that.
void TFormObjectProperty::RoundClicked() {
    if (loading_) return;
    CheckBoxAA->SetEnabled(CheckBoxRound->Checked());
    ApplyStyle();
}

// The chooser wants red in the low byte: a fill of 0xFF112233 loses its alpha, goes in as
// 0x00332211 and is swapped back afterwards.
void TFormObjectProperty::ChooseColor() {
    uint32_t colorref = fillColor_.c & 0x00FFFFFFu;
    RGB2BGR(&colorref);
    if (ColorDialog(Handle(), kObjectPropertyColorFlags, &colorref)) {
        RGB2BGR(&colorref);
        // The chooser carries no alpha, so the fill is made opaque here; transparency is kept
        // apart in prop.alpha.
        fillColor_ = TBpp32{(colorref & 0x00FFFFFFu) | 0xFF000000u};
    }
    UpdateView();
    ApplyStyle();
}

// Steps the typed number, not the arrow's own position: "5" goes to 6 or 4, and "1" stays at 1
// going down. Text that is no whole number is left alone, and without an active document only the
// text changes.
void TFormObjectProperty::StepLineWidth(int direction) {
    if (ComboBoxWidth->ItemIndex() != kObjectPropertyUnitPixel) return;
    const std::optional<int> typed = NewFormInteger(EditLineWidth->Text());
    if (!typed) return;
    const int width = std::max(1, *typed + direction);
    EditLineWidth->SetText(utf8_to_unicode(std::to_string(width)));
    if (!ActiveDocument()) return;
    lineWidth_.SetX(static_cast<double>(width), Dpi());
    ApplyStyle();
}

}  // namespace vuvo
