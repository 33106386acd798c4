/*
 * Builds a modal dialog that collects a placement mode, a position and a size for a new shape, and
 * hands them back in pixels. One unit manager serves X and Y, another the width and height; the
 * key and unit handlers pass edits to them together with dpi_. Ask is the way in: it sets the
 * caption, renews the resolution, refreshes the enabled state and shows the form. Choice then
 * reads the pixel values from the managers, not from the edit texts.
 */
#include "ui/objects/dialogs/object_add_form.h"

#include "toolkit/button.h"
#include "toolkit/combobox.h"
#include "toolkit/control_rows.h"
#include "toolkit/edit.h"
#include "toolkit/label.h"
#include "toolkit/pagecontrol.h"

namespace vuvo {

TFormObjectAdd* FormObjectAdd = nullptr;

namespace {
using K = TControlKind;
constexpr std::u16string_view kObjectAddUnits = u"pixel\ncm\ninch";
}  // namespace

TFormObjectAdd::TFormObjectAdd(TComponent* owner) : TForm(owner) {
    DesignForm(*this, {u"FormObjectAdd", u"オブジェクトの追加", 300, 250});
    constexpr std::u16string_view kSheet = u"TabSheet";
    const TControlProps units{.style = csDropDownList, .items = kObjectAddUnits, .itemIndex = 0};
    BuildControls(*this, {
        {K::PageControl, u"PageControl", {}, {8, 8, 284, 198}, {}, Into(PageControl)},
        {K::TabSheet, kSheet, u"PageControl", {}, u"矩形", Into(TabSheet)},
        {K::Label, u"LabelPos", kSheet, {8, 10, 60, 18}, u"位置", Into(LabelPos)},
        {K::ComboBox, u"ComboBoxPos", kSheet, {72, 8, 190, 22}, {}, Into(ComboBoxPos),
         {.style = csDropDownList, .items = u"位置指定\n表示中心\nキャンバス中心", .itemIndex = 1}},
        {K::Label, u"LabelX", kSheet, {24, 38, 40, 18}, u"X", Into(LabelX)},
        {K::Edit, u"EditX", kSheet, {72, 36, 100, 22}, u"0", Into(EditX)},
        {K::ComboBox, u"ComboBoxX", kSheet, {178, 36, 84, 22}, {}, Into(ComboBoxX), units},
        {K::Label, u"LabelY", kSheet, {24, 64, 40, 18}, u"Y", Into(LabelY)},
        {K::Edit, u"EditY", kSheet, {72, 62, 100, 22}, u"0", Into(EditY)},
        {K::ComboBox, u"ComboBoxY", kSheet, {178, 62, 84, 22}, {}, Into(ComboBoxY), units},
        {K::Label, u"LabelSize", kSheet, {8, 96, 60, 18}, u"サイズ", Into(LabelSize)},
        {K::Label, u"LabelW", kSheet, {24, 120, 40, 18}, u"幅", Into(LabelW)},
        {K::Edit, u"EditW", kSheet, {72, 118, 100, 22}, u"100", Into(EditW)},
        {K::ComboBox, u"ComboBoxW", kSheet, {178, 118, 84, 22}, {}, Into(ComboBoxW), units},
        {K::Label, u"LabelH", kSheet, {24, 146, 40, 18}, u"高さ", Into(LabelH)},
        {K::Edit, u"EditH", kSheet, {72, 144, 100, 22}, u"100", Into(EditH)},
        {K::ComboBox, u"ComboBoxH", kSheet, {178, 144, 84, 22}, {}, Into(ComboBoxH), units},
        {K::BitBtn, u"BitBtnOk", {}, {136, 214, 75, 25}, {}, Into(BitBtnOk), {.style = bkOK}},
        {K::BitBtn, u"BitBtnCancel", {}, {217, 214, 75, 25}, {}, Into(BitBtnCancel), {.style = bkCancel}},
    });
    // The control pointers are null until BuildControls has filled them through Into, so the
    // managers can be tied to the edits and unit boxes only from here on.
    position_.Init(EditX, ComboBoxX, EditY, ComboBoxY);
    size_.Init(EditW, ComboBoxW, EditH, ComboBoxH);
    position_.Set(0, 0, 0.0, 0.0, dpi_);
    size_.Set(0, 0, 100.0, 100.0, dpi_);
    EditX->OnKeyUp = [this](TObject*, uint16_t&, TShiftState) { position_.OnWidthKeyUp(dpi_); };
    EditY->OnKeyUp = [this](TObject*, uint16_t&, TShiftState) { position_.OnHeightKeyUp(dpi_); };
    EditW->OnKeyUp = [this](TObject*, uint16_t&, TShiftState) { size_.OnWidthKeyUp(dpi_); };
    EditH->OnKeyUp = [this](TObject*, uint16_t&, TShiftState) { size_.OnHeightKeyUp(dpi_); };
    ComboBoxX->OnSelect = [this](TObject*) { position_.OnSelectUnitX(dpi_); };
    ComboBoxY->OnSelect = [this](TObject*) { position_.OnSelectUnitY(dpi_); };
    ComboBoxW->OnSelect = [this](TObject*) { size_.OnSelectUnitX(dpi_); };
    ComboBoxH->OnSelect = [this](TObject*) { size_.OnSelectUnitY(dpi_); };
    ComboBoxPos->OnSelect = [this](TObject*) { UpdateControl(); };
    OnActivate = [this](TObject*) {
        // With a centred placement EditX is disabled, so the focus stays where it is.
        if (!EditX->Enabled()) return;
        EditX->SetFocus();
        EditX->SelectAll();
    };
    // The placement box starts at index 1, view centre, so the position fields begin disabled.
    UpdateControl();
}

TFormObjectAdd::~TFormObjectAdd() = default;

void TFormObjectAdd::UpdateControl() {
    // The index is compared with the enum value, so the order of the items in ComboBoxPos must
    // match TObjectAddPlace.
    const bool typed = ComboBoxPos->ItemIndex() == kObjectAddAtPosition;
    EditX->SetEnabled(typed);
    EditY->SetEnabled(typed);
    ComboBoxX->SetEnabled(typed);
    ComboBoxY->SetEnabled(typed);
}

void TFormObjectAdd::Initialize(int dpi) {
    // A resolution below 1 would divide the lengths by zero; the last good one stays.
    if (dpi > 0) dpi_ = dpi;
    // The managers get dpi_ and not the argument, so after a refused value such as 0 both still
    // work with the last good resolution, the same one the handlers pass.
    position_.SetDpi(dpi_);
    size_.SetDpi(dpi_);
}

TObjectAddChoice TFormObjectAdd::Choice() const {
    // The manager's width and height stand for x and y here. They are returned for a centred
    // placement too, so the caller must look at place before using them.
    return {position_.PixelWidth(), position_.PixelHeight(), size_.PixelWidth(), size_.PixelHeight(),
            ComboBoxPos->ItemIndex()};
}

bool TFormObjectAdd::Ask(const std::u16string& kind, int dpi, TObjectAddChoice* choice) {
    TabSheet->SetCaption(kind);
    Initialize(dpi);
    UpdateControl();
    // On cancel *choice is left untouched.
    if (ShowModal() != mrOk) return false;
    *choice = Choice();
    return true;
}

}  // namespace vuvo
