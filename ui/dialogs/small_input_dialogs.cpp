/*
 * Implements six small modal dialogs: a name, the windows to hide, a destination to move an item
 * to, an opacity value, a movement offset and stretch percentages. Each follows one pattern: the
 * constructor builds the controls and attaches handlers, and Run or Ask fills them, shows the form
 * and writes the caller's result after OK. On cancel they return false and leave that result
 * alone. Handlers keep paired controls in step while the dialog is open, such as edit and track
 * bar or the two stretch fields. Shared helpers supply the buttons and the initial focus.
 */
#include "ui/dialogs/small_input_dialogs.h"

#include <algorithm>

#include "core/pixel/pixel.h"
#include "core/text/text_encoding.h"
#include "toolkit/button.h"
#include "toolkit/checkbox.h"
#include "toolkit/combobox.h"
#include "toolkit/control_rows.h"
#include "toolkit/edit.h"
#include "toolkit/groupbox.h"
#include "toolkit/label.h"
#include "toolkit/string_list.h"
#include "toolkit/trackbar.h"
#include "ui/dialogs/new_form.h"

namespace vuvo {

// The six pointers start null and the constructors do not set them, so the creator of each form
// assigns them.
TFormName* FormName = nullptr;
TFormTab* FormTab = nullptr;
TFormMoveItem* FormMoveItem = nullptr;
TFormHomo* FormHomo = nullptr;
TFormMove* FormMove = nullptr;
TFormZoom* FormZoom = nullptr;

namespace {

using K = TControlKind;

std::u16string SmallDialogNumber(int64_t v) { return utf8_to_unicode(std::to_string(v)); }

// The first entry field takes the keys with its text selected.
void SmallDialogFocusFirst(TForm& form, TEdit* edit) {
    // Sets the form's OnActivate handler, so a form that calls this should not install another.
    // The edit has to exist already, which is why constructors call it after BuildControls.
    form.OnActivate = [edit](TObject*) {
        edit->SetFocus();
        edit->SelectAll();
    };
}

// The slot is a reference to the form's button pointer: the row is made before the button exists,
// and Into(slot) ties the two together.
TControlRow SmallDialogOk(int left, int top, TBitBtn*& slot) {
    return {K::BitBtn, u"BitBtnOk", {}, {left, top, 75, 25}, {}, Into(slot), {.style = bkOK}};
}
// Takes the OK button's left edge, not its own: 82 is the 75-wide OK button plus a gap of 7.
// Callers therefore pass the same position to both helpers.
TControlRow SmallDialogCancel(int left, int top, TBitBtn*& slot) {
    return {K::BitBtn, u"BitBtnCancel", {}, {left + 82, top, 75, 25}, {}, Into(slot), {.style = bkCancel}};
}

}  // namespace

// Inverts the foreground's ARGB2Y2 value: 0 presets 255 and 200 presets 55.
int HomoInitialValue(TBpp32 foreground) { return 255 - ARGB2Y2(foreground); }

// Text that is no number counts as 255; "300" gives 255 and "-5" gives 0.
int HomoValue(const std::u16string& text) {
    const std::optional<int> v = NewFormInteger(text);
    return v ? std::clamp(*v, 0, 255) : 255;
}

// Follows the same limits as HomoValue, so the label agrees with the value returned. The division
// rounds down: 128 gives 50 and 254 gives 99, so 100 appears for 255 or more, or for text that is
// no number.
int HomoPercent(const std::u16string& text) {
    const std::optional<int> v = NewFormInteger(text);
    if (!v || *v > 255) return 100;
    if (*v < 0) return 0;
    return static_cast<int>(*v * 100 / 255);
}

// ---- Name ----

TFormName::TFormName(TComponent* owner) : TForm(owner) {
    DesignForm(*this, {u"FormName", u"Specify Name", 260, 80});
    BuildControls(*this, {
        {K::Edit, u"EditName", {}, {8, 10, 244, 22}, {}, Into(EditName)},
        SmallDialogOk(96, 44, BitBtnOk),
        SmallDialogCancel(96, 44, BitBtnCancel),
    });
    SmallDialogFocusFirst(*this, EditName);
}

TFormName::~TFormName() = default;

bool TFormName::Run(std::u16string& text) {
    EditName->SetText(text);
    if (ShowModal() != mrOk) return false;
    // The text is passed on unchecked, so the caller has to deal with an empty name.
    text = EditName->Text();
    return true;
}

// ---- Hidden windows ----

namespace {
struct TabBoxRow {
    const char16_t* name;
    const char16_t* caption;
};
// The row order is a contract: row i describes boxes[i] and element i of the array given to Run.
// Moving a row means moving the caller's meaning for that element too.
constexpr TabBoxRow kTabBoxes[12] = {
    {u"CheckBoxNavi", u"Navigator"},       {u"CheckBoxLayer", u"Layer"},     {u"CheckBoxObject", u"Layer Info"},
    {u"CheckBoxBrush", u"Brush/Pattern"},  {u"CheckBoxBrushControl", u"Brush Control"},
    {u"CheckBoxColor", u"Color"},          {u"CheckBoxPalette", u"Palette"}, {u"CheckBoxToolbar", u"Toolbar"},
    {u"CheckBoxControl", u"Tool Option"},  {u"CheckBoxAlign", u"Snap"},      {u"CheckBoxProject", u"Project"},
    {u"CheckBoxUndo", u"Undo/Redo"},
};
}  // namespace

TFormTab::TFormTab(TComponent* owner) : TForm(owner) {
    DesignForm(*this, {u"FormTab", u"Hide Window Settings", 290, 220});
    std::vector<TControlRow> rows;
    // The group box row comes before the check boxes, which refer to it by name.
    rows.push_back({K::GroupBox, u"GroupBox", {}, {8, 8, 274, 168}, u"Hide Window", Into(GroupBox)});
    for (size_t i = 0; i < boxes.size(); ++i) {
        // Fills two columns row by row: i = 3 gives column 1, row 1, at left 142 and top 44. The
        // last box, i = 11, ends at 160, inside the group box's height of 168.
        const int column = static_cast<int>(i % 2), row = static_cast<int>(i / 2);
        rows.push_back({K::CheckBox, kTabBoxes[i].name, u"GroupBox", {12 + column * 130, 20 + row * 24, 124, 20},
                        kTabBoxes[i].caption, Into(boxes[i]), {.flags = rfChecked}});
    }
    rows.push_back(SmallDialogOk(126, 186, BitBtnOk));
    rows.push_back(SmallDialogCancel(126, 186, BitBtnCancel));
    BuildControls(*this, rows);
    OnActivate = [this](TObject*) {
        if (BitBtnOk->Enabled()) BitBtnOk->SetFocus();
    };
}

TFormTab::~TFormTab() = default;

bool TFormTab::Run(std::array<bool, 12>& hide) {
    // A tick means hide. The ticks set by the constructor are overwritten here at each showing.
    for (size_t i = 0; i < boxes.size(); ++i) boxes[i]->SetChecked(hide[i]);
    if (ShowModal() != mrOk) return false;
    for (size_t i = 0; i < boxes.size(); ++i) hide[i] = boxes[i]->Checked();
    return true;
}

// ---- Move item ----

TFormMoveItem::TFormMoveItem(TComponent* owner) : TForm(owner) {
    DesignForm(*this, {u"FormMoveItem", u"Move Item", 260, 80});
    BuildControls(*this, {
        {K::Label, u"LabelDest", {}, {8, 12, 70, 18}, u"Destination", Into(LabelDest)},
        {K::ComboBox, u"ComboBox", {}, {80, 10, 172, 22}, {}, Into(ComboBox), {.style = csDropDownList}},
        SmallDialogOk(96, 44, BitBtnOk),
        SmallDialogCancel(96, 44, BitBtnCancel),
    });
    ComboBox->OnSelect = [this](TObject*) { UpdateControl(); };
}

TFormMoveItem::~TFormMoveItem() = default;

// Rebuilds the list from the request and selects its first entry, or none when it is empty. The
// result is an index into request.destinations.
bool TFormMoveItem::Ask(const TMoveItemRequest& request, int* chosen) {
    ComboBox->Items()->Clear();
    for (const std::u16string& name : request.destinations) ComboBox->Items()->Add(name);
    ComboBox->SetItemIndex(request.destinations.empty() ? -1 : 0);
    // Must be stored before UpdateControl, which compares the selection with it to decide whether
    // OK is available.
    current_ = request.current;
    UpdateControl();
    if (ShowModal() != mrOk) return false;
    const int index = ComboBox->ItemIndex();
    // OK could only be pressed on another place; the check stays for a caller's stale list.
    if (!MoveItemOkEnabled(index, current_)) return false;
    *chosen = index;
    return true;
}

// The same test guards the button here and the result in Ask, so the two cannot disagree about
// which destinations are acceptable.
void TFormMoveItem::UpdateControl() { BitBtnOk->SetEnabled(MoveItemOkEnabled(ComboBox->ItemIndex(), current_)); }

// ---- Homogenise ----

TFormHomo::TFormHomo(TComponent* owner) : TForm(owner) {
    DesignForm(*this, {u"FormHomo", u"Homogenization (exclude 0)", 280, 100});
    BuildControls(*this, {
        {K::Label, u"LabelOpacity", {}, {8, 12, 60, 18}, u"Opacity", Into(LabelOpacity)},
        {K::Edit, u"EditValue", {}, {70, 10, 50, 22}, u"255", Into(EditValue)},
        {K::TrackBar, u"TrackBar", {}, {124, 8, 110, 28}, {}, Into(TrackBar),
         {.min = 1, .max = 255, .position = 255, .step = 64}},
        {K::Label, u"LabelValue", {}, {238, 12, 40, 18}, u"100%", Into(LabelValue)},
        SmallDialogOk(116, 64, BitBtnOk),
        SmallDialogCancel(116, 64, BitBtnCancel),
    });
    EditValue->OnKeyUp = [this](TObject*, uint16_t&, TShiftState) {
        // Moving the track bar can run its OnChange, but by then its position equals Value(), so
        // the typed text is kept. Typing "300" puts the bar at 255 and leaves "300" in the edit.
        TrackBar->SetPosition(Value());
        UpdateCaption();
    };
    TrackBar->OnChange = [this](TObject*) {
        // Rewrites the edit just when the numbers differ, which is the case when the user drags
        // the bar.
        if (TrackBar->Position() != Value()) EditValue->SetText(SmallDialogNumber(TrackBar->Position()));
        UpdateCaption();
    };
    SmallDialogFocusFirst(*this, EditValue);
}

TFormHomo::~TFormHomo() = default;

int TFormHomo::Value() const { return HomoValue(EditValue->Text()); }

void TFormHomo::UpdateCaption() { LabelValue->SetCaption(SmallDialogNumber(HomoPercent(EditValue->Text())) + u"%"); }

bool TFormHomo::Ask(TBpp32 foreground, int* value) {
    const int preset = HomoInitialValue(foreground);
    // The edit is set before the track bar so that the bar's OnChange finds matching numbers. The
    // caption is then refreshed directly, because the bar may already stand at the preset.
    EditValue->SetText(SmallDialogNumber(preset));
    TrackBar->SetPosition(preset);
    UpdateCaption();
    if (ShowModal() != mrOk) return false;
    *value = Value();
    return true;
}

// ---- Move ----

TFormMove::TFormMove(TComponent* owner) : TForm(owner) {
    DesignForm(*this, {u"FormMove", u"Amount of Movement", 240, 110});
    constexpr std::u16string_view kUnits = u"pixel\ncm\ninch";
    BuildControls(*this, {
        {K::Label, u"LabelX", {}, {8, 12, 20, 18}, u"X", Into(LabelX)},
        {K::Edit, u"EditX", {}, {30, 10, 100, 22}, u"0", Into(EditX)},
        {K::ComboBox, u"ComboBoxX", {}, {136, 10, 90, 22}, {}, Into(ComboBoxX),
         {.style = csDropDownList, .items = kUnits, .itemIndex = 0}},
        {K::Label, u"LabelY", {}, {8, 40, 20, 18}, u"Y", Into(LabelY)},
        {K::Edit, u"EditY", {}, {30, 38, 100, 22}, u"0", Into(EditY)},
        {K::ComboBox, u"ComboBoxY", {}, {136, 38, 90, 22}, {}, Into(ComboBoxY),
         {.style = csDropDownList, .items = kUnits, .itemIndex = 0}},
        SmallDialogOk(76, 74, BitBtnOk),
        SmallDialogCancel(76, 74, BitBtnCancel),
    });
    // Hands the four controls to size_, so they must have been built by now.
    size_.Init(EditX, ComboBoxX, EditY, ComboBoxY);
    // The handlers read dpi_ when they run, so they follow the resolution given to the latest Ask.
    EditX->OnKeyUp = [this](TObject*, uint16_t&, TShiftState) { size_.OnWidthKeyUp(dpi_); };
    EditY->OnKeyUp = [this](TObject*, uint16_t&, TShiftState) { size_.OnHeightKeyUp(dpi_); };
    ComboBoxX->OnSelect = [this](TObject*) { size_.OnSelectUnitX(dpi_); };
    ComboBoxY->OnSelect = [this](TObject*) { size_.OnSelectUnitY(dpi_); };
    SmallDialogFocusFirst(*this, EditX);
}

TFormMove::~TFormMove() = default;

bool TFormMove::Ask(int dpi, TMoveOffset* offset) {
    // Falls back to 600 for a resolution of 0 or less, so size_ is handed a positive one.
    dpi_ = dpi > 0 ? dpi : 600;
    size_.Set(0, 0, 0.0, 0.0, dpi_);
    if (ShowModal() != mrOk) return false;
    // The offset is given in pixels, whichever units the two lists show.
    offset->x = size_.PixelWidth();
    offset->y = size_.PixelHeight();
    return true;
}

// ---- Stretch ----

TFormZoom::TFormZoom(TComponent* owner) : TForm(owner) {
    DesignForm(*this, {u"FormZoom", u"Stretch", 240, 130});
    BuildControls(*this, {
        {K::Label, u"LabelX", {}, {8, 12, 20, 18}, u"X", Into(LabelX)},
        {K::Edit, u"EditX", {}, {30, 10, 100, 22}, u"100", Into(EditX)},
        {K::Label, u"LabelXUnit", {}, {136, 12, 20, 18}, u"%"},
        {K::Label, u"LabelY", {}, {8, 40, 20, 18}, u"Y", Into(LabelY)},
        {K::Edit, u"EditY", {}, {30, 38, 100, 22}, u"100", Into(EditY)},
        {K::Label, u"LabelYUnit", {}, {136, 40, 20, 18}, u"%"},
        {K::CheckBox, u"CheckBoxAspect", {}, {8, 66, 220, 20}, u"Constrain Proportions", Into(CheckBoxAspect),
         {.flags = rfChecked}},
        SmallDialogOk(76, 96, BitBtnOk),
        SmallDialogCancel(76, 96, BitBtnCancel),
    });
    // Copies the text as it stands, half-typed numbers included. The copy is made on key release
    // and not on a text change, so setting the other edit does not bounce back.
    EditX->OnKeyUp = [this](TObject*, uint16_t&, TShiftState) {
        if (CheckBoxAspect->Checked()) EditY->SetText(EditX->Text());
    };
    EditY->OnKeyUp = [this](TObject*, uint16_t&, TShiftState) {
        if (CheckBoxAspect->Checked()) EditX->SetText(EditY->Text());
    };
    SmallDialogFocusFirst(*this, EditX);
}

TFormZoom::~TFormZoom() = default;

bool TFormZoom::Ask(const std::u16string& caption, TZoomChoice* choice) {
    if (!caption.empty()) SetCaption(caption);
    // Both fields restart at 100, while the proportions box stays as the user last left it.
    EditX->SetText(u"100");
    EditY->SetText(u"100");
    if (ShowModal() != mrOk) return false;
    // Returns the raw texts; turning them into numbers and rejecting bad input is left to the
    // caller.
    choice->x = EditX->Text();
    choice->y = EditY->Text();
    return true;
}

}  // namespace vuvo
