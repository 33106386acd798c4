/*
 * Edits the properties of a comic page guide: an inner and an outer frame in centimetres, a bleed
 * and a spread offset in millimetres. GetStyle copies an object's values into the controls and
 * SetStyle writes the controls back to a property record; in between, ApplyTemplate can fill the
 * fields from a built-in row. The record holds the bleed and the offset in centimetres, so both
 * directions convert by ten. Frame lengths pass through ComicLength, which refuses text that is
 * not a usable length.
 */
#include "ui/objects/dialogs/object_comic_form.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "core/text/text_encoding.h"
#include "toolkit/button.h"
#include "toolkit/checkbox.h"
#include "toolkit/combobox.h"
#include "toolkit/control_rows.h"
#include "toolkit/edit.h"
#include "toolkit/label.h"
#include "toolkit/statusbar.h"
#include "toolkit/string_list.h"
#include "toolkit/updown.h"
#include "ui/languages/message_tables.h"
#include "vector/object/vector_object.h"

namespace vuvo {

TFormObjectComic* FormObjectComic = nullptr;

// The row index is also the combo box index and the argument of ObjectComicStr, so rows, names and
// items must keep the same order. The last two rows repeat the sizes of the first two with the
// spread switched on.
const TComicTemplateRow kComicTemplateRows[kComicTemplateCount] = {
    {{u"18.0", u"27.0"}, {u"22.0", u"31.0"}, 3, false, 0},
    {{u"15.0", u"22.0"}, {u"18.2", u"25.7"}, 3, false, 0},
    {{u"18.0", u"27.0"}, {u"22.0", u"31.0"}, 3, true, 0},
    {{u"15.0", u"22.0"}, {u"18.2", u"25.7"}, 3, true, 0},
};

namespace {
using K = TControlKind;

// Two decimals, halves away from zero (18.125 shows 18.13).
std::u16string ComicFixed(double cm) {
    char text[64];
    // The value is rounded before printing because 18.125 is exact in binary, and the format alone
    // may round such a tie to the even digit and give 18.12.
    std::snprintf(text, sizeof text, "%.2f", std::round(cm * 100.0) / 100.0);
    return utf8_to_unicode(text);
}
}  // namespace

// Trims blanks, skips one plus sign and then requires the rest to be a single number: " 18.5 "
// gives 18.5, while "18,5" fails at the comma. On failure *cm keeps its old value, which SetStyle
// relies on.
bool ComicLength(const std::u16string& text, double* cm) {
    std::string s;
    for (const char16_t c : text) {
        // Characters outside ASCII, full-width digits among them, are refused here, since the cast
        // to char below would cut them down to some other character.
        if (c > 0x7F) return false;
        s.push_back(static_cast<char>(c));
    }
    const size_t first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return false;
    const size_t last = s.find_last_not_of(" \t");
    const char* begin = s.data() + first;
    const char* end = s.data() + last + 1;
    // from_chars does not accept a leading plus sign. A lone "+" leaves an empty range, which it
    // reports as an error.
    if (*begin == '+') ++begin;
    double value = 0.0;
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    // Parsing must reach the end of the trimmed text, so "18cm" is refused. from_chars also reads
    // "inf" and "nan", which is why the finite check follows.
    if (ec != std::errc() || ptr != end) return false;
    // A frame of no size, a negative or an endless one would cut pages and place page numbers wrongly.
    if (!std::isfinite(value) || value <= 0.0) return false;
    *cm = value;
    return true;
}

TFormObjectComic::TFormObjectComic(TComponent* owner) : TForm(owner) {
    DesignForm(*this, {u"FormObjectComic", u"原稿用紙ガイドのプロパティ", 320, 300});
    BuildControls(*this, {
        {K::Label, u"LabelName", {}, {8, 12, 80, 18}, u"名前", Into(LabelName)},
        {K::Edit, u"EditName", {}, {96, 10, 210, 22}, u"Custom", Into(EditName)},
        {K::Label, u"LabelTemplate", {}, {8, 40, 80, 18}, u"テンプレート", Into(LabelTemplate)},
        {K::ComboBox, u"ComboBoxTemplate", {}, {96, 38, 210, 22}, {}, Into(ComboBoxTemplate),
         {.style = csDropDownList}},
        {K::Label, u"LabelInner", {}, {8, 70, 80, 18}, u"内枠", Into(LabelInner)},
        {K::Label, u"LabelInnerWidth", {}, {96, 70, 20, 18}, u"幅", Into(LabelInnerWidth)},
        {K::Edit, u"EditInnerWidth", {}, {120, 68, 60, 22}, u"10", Into(EditInnerWidth)},
        {K::Label, u"LabelInnerHeight", {}, {190, 70, 30, 18}, u"高さ", Into(LabelInnerHeight)},
        {K::Edit, u"EditInnerHeight", {}, {224, 68, 60, 22}, u"10", Into(EditInnerHeight)},
        {K::Label, u"LabelInnerCm", {}, {288, 70, 24, 18}, u"cm"},
        {K::Label, u"LabelOuter", {}, {8, 100, 80, 18}, u"仕上がり枠", Into(LabelOuter)},
        {K::Label, u"LabelOuterWidth", {}, {96, 100, 20, 18}, u"幅", Into(LabelOuterWidth)},
        {K::Edit, u"EditOuterWidth", {}, {120, 98, 60, 22}, u"12", Into(EditOuterWidth)},
        {K::Label, u"LabelOuterHeight", {}, {190, 100, 30, 18}, u"高さ", Into(LabelOuterHeight)},
        {K::Edit, u"EditOuterHeight", {}, {224, 98, 60, 22}, u"12", Into(EditOuterHeight)},
        {K::Label, u"LabelOuterCm", {}, {288, 100, 24, 18}, u"cm"},
        {K::Label, u"LabelBleed", {}, {8, 130, 80, 18}, u"裁ち落とし", Into(LabelBleed)},
        {K::Edit, u"EditCut", {}, {120, 128, 44, 22}, u"3", Into(EditCut)},
        {K::UpDown, u"UpDownCut", {}, {164, 128, 16, 22}, {}, Into(UpDownCut),
         {.min = 1, .max = 100, .position = 3, .associate = u"EditCut"}},
        {K::Label, u"LabelCutMm", {}, {184, 130, 24, 18}, u"mm"},
        {K::CheckBox, u"CheckBoxOpen", {}, {8, 160, 200, 20}, u"見開き", Into(CheckBoxOpen)},
        {K::Label, u"LabelOpenOffset", {}, {24, 188, 90, 18}, u"見開きのずれ", Into(LabelOpenOffset)},
        {K::Edit, u"EditOpen", {}, {120, 186, 44, 22}, u"0", Into(EditOpen)},
        {K::UpDown, u"UpDownOpen", {}, {164, 186, 16, 22}, {}, Into(UpDownOpen),
         {.min = -100, .max = 100, .position = 0, .associate = u"EditOpen"}},
        {K::Label, u"LabelOpenMm", {}, {184, 188, 24, 18}, u"mm", Into(LabelOpenMm)},
        {K::BitBtn, u"BitBtnOk", {}, {150, 224, 75, 25}, {}, Into(BitBtnOk), {.style = bkOK}},
        {K::BitBtn, u"BitBtnCancel", {}, {232, 224, 75, 25}, {}, Into(BitBtnCancel), {.style = bkCancel}},
        {K::StatusBar, u"StatusBar", {}, {0, 278, 320, 22}, {}, Into(StatusBar)},
    });
    for (int i = 0; i < kComicTemplateCount; ++i) ComboBoxTemplate->Items()->Add(ObjectComicStr(i));
    // The starting lengths of 10 and 12 match no template, so none is selected.
    ComboBoxTemplate->SetItemIndex(-1);
    ComboBoxTemplate->OnSelect = [this](TObject*) { ApplyTemplate(ComboBoxTemplate->ItemIndex()); };
    CheckBoxOpen->OnClick = [this](TObject*) { UpdateControl(); };
    // A key released in a frame length clears the template selection, since the sizes may no
    // longer be those of the template. The bleed and the spread do not clear it.
    for (TEdit* edit : {EditInnerWidth, EditInnerHeight, EditOuterWidth, EditOuterHeight})
        edit->OnKeyUp = [this](TObject*, uint16_t&, TShiftState) { ComboBoxTemplate->SetItemIndex(-1); };
    UpdateControl();
}

TFormObjectComic::~TFormObjectComic() = default;

void TFormObjectComic::UpdateControl() {
    // Only the enabled state follows the check box; the offset keeps its value, and SetStyle
    // writes it even when the spread is off.
    const bool open = CheckBoxOpen->Checked();
    LabelOpenOffset->SetEnabled(open);
    EditOpen->SetEnabled(open);
    UpDownOpen->SetEnabled(open);
    LabelOpenMm->SetEnabled(open);
}

void TFormObjectComic::ApplyTemplate(int index) {
    // An index outside the table, such as -1 for no selection, changes no field and only refreshes
    // the enabled state.
    if (index >= 0 && index < kComicTemplateCount) {
        const TComicTemplateRow& row = kComicTemplateRows[index];
        EditName->SetText(ObjectComicStr(index));
        EditInnerWidth->SetText(row.inner[0]);
        EditInnerHeight->SetText(row.inner[1]);
        EditOuterWidth->SetText(row.outer[0]);
        EditOuterHeight->SetText(row.outer[1]);
        UpDownCut->SetPosition(row.cutMm);
        CheckBoxOpen->SetChecked(row.open);
        UpDownOpen->SetPosition(row.openMm);
    }
    // Called directly, so the offset controls follow the new check state without relying on
    // SetChecked to raise OnClick.
    UpdateControl();
}

void TFormObjectComic::GetStyle(const CDidudVector* object) {
    if (!object) return;
    const TComicTemplate& t = object->prop.comic;
    // The template box is cleared even if the object's sizes happen to equal a template.
    ComboBoxTemplate->SetItemIndex(-1);
    EditInnerWidth->SetText(ComicFixed(t.innerWidth));
    EditInnerHeight->SetText(ComicFixed(t.innerHeight));
    EditOuterWidth->SetText(ComicFixed(t.outerWidth));
    EditOuterHeight->SetText(ComicFixed(t.outerHeight));
    CheckBoxOpen->SetChecked(t.open);
    // Centimetres become whole millimetres, 0.3 to 3. Rounding matters because a product just
    // below a whole number would lose a millimetre if it were cut off.
    UpDownCut->SetPosition(static_cast<int>(std::lround(t.cutSize * 10.0)));
    UpDownOpen->SetPosition(static_cast<int>(std::lround(t.openOffset * 10.0)));
    UpdateControl();
}

void TFormObjectComic::SetStyle(TDidudVectorProp& prop) const {
    TComicTemplate& t = prop.comic;
    // ComicLength writes straight into the record, so the order of the pairs decides what a bad
    // entry leaves behind: with an unreadable outer width, both inner lengths are new, while the
    // outer lengths, bleed and spread keep their old values.
    for (auto [edit, field] : {std::pair{EditInnerWidth, &t.innerWidth}, {EditInnerHeight, &t.innerHeight},
                               {EditOuterWidth, &t.outerWidth}, {EditOuterHeight, &t.outerHeight}}) {
        if (!ComicLength(edit->Text(), field)) return;
    }
    t.open = CheckBoxOpen->Checked();
    // Back to centimetres: 3 gives about 0.3, and the rounding in GetStyle turns that into 3
    // again.
    t.cutSize = UpDownCut->Position() * 0.1;
    t.openOffset = UpDownOpen->Position() * 0.1;
}

}  // namespace vuvo
