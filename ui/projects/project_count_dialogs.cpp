/*
 * Two modal dialogs that ask for a page count and hand it back to the caller. Each Ask resets the
 * edit and up-down to 1, runs the form modally and, on OK, reads the count from the up-down rather
 * than from the edit's text. The delete dialog also keeps the caller's text function for the
 * length of the modal run, and its input events lead to UpdateCaption, which asks that function
 * for the label and page list again.
 */
#include "ui/projects/project_count_dialogs.h"

#include <algorithm>

#include "toolkit/button.h"
#include "toolkit/control_rows.h"
#include "toolkit/edit.h"
#include "toolkit/label.h"
#include "toolkit/listbox.h"
#include "toolkit/string_list.h"
#include "toolkit/updown.h"

namespace vuvo {

TFormProjectInsert* FormProjectInsert = nullptr;
TFormProjectDelete* FormProjectDelete = nullptr;

namespace {

using K = TControlKind;

// Runs at each activation, not once at construction, so a form shown again starts with its number
// selected and typing replaces it. The lambda holds the bare edit pointer, so the edit must live
// as long as the form's handler.
void ProjectCountFocus(TForm& form, TEdit* edit) {
    form.OnActivate = [edit](TObject*) {
        edit->SetFocus();
        edit->SelectAll();
    };
}

void ProjectCountReset(TEdit* edit, TUpDown* upDown) {
    upDown->SetPosition(1);
    edit->SetText(u"1");
}

// The clamp holds whatever the up-down reports to the allowed range: 0 gives 1 and 1000 gives 999.
int ProjectCountOf(const TUpDown* upDown) { return std::clamp(upDown->Position(), 1, kProjectCountMax); }

}  // namespace

TFormProjectInsert::TFormProjectInsert(TComponent* owner) : TForm(owner) {
    DesignForm(*this, {u"FormProjectInsert", u"空白ページの挿入", 200, 76});
    BuildControls(*this, {
        {K::Edit, u"EditNum", {}, {16, 12, 60, 22}, u"1", Into(EditNum)},
        {K::UpDown, u"UpDown", {}, {76, 12, 16, 22}, {}, Into(UpDown),
         {.min = 1, .max = kProjectCountMax, .position = 1, .associate = u"EditNum"}},
        {K::Label, u"LabelPage", {}, {100, 16, 60, 18}, u"ページ"},
        {K::BitBtn, u"BitBtnOk", {}, {20, 44, 75, 25}, {}, Into(BitBtnOk), {.style = bkOK}},
        {K::BitBtn, u"BitBtnCancel", {}, {102, 44, 75, 25}, {}, Into(BitBtnCancel), {.style = bkCancel}},
    });
    ProjectCountFocus(*this, EditNum);
}

TFormProjectInsert::~TFormProjectInsert() = default;

bool TFormProjectInsert::Ask(int* count) {
    ProjectCountReset(EditNum, UpDown);
    // Any result but mrOk leaves *count as the caller had it.
    if (ShowModal() != mrOk) return false;
    *count = ProjectCountOf(UpDown);
    return true;
}

TFormProjectDelete::TFormProjectDelete(TComponent* owner) : TForm(owner) {
    DesignForm(*this, {u"FormProjectDelete", u"ページの削除", 260, 200});
    BuildControls(*this, {
        {K::Edit, u"EditNum", {}, {16, 12, 60, 22}, u"1", Into(EditNum)},
        {K::UpDown, u"UpDown", {}, {76, 12, 16, 22}, {}, Into(UpDown),
         {.min = 1, .max = kProjectCountMax, .position = 1, .associate = u"EditNum"}},
        {K::Label, u"LabelPage", {}, {100, 16, 60, 18}, u"ページ"},
        {K::Label, u"LabelTarget", {}, {16, 42, 236, 18}, {}, Into(LabelTarget)},
        {K::ListBox, u"ListBox", {}, {16, 62, 228, 96}, {}, Into(ListBox), {.flags = rfDisabled}},
        {K::BitBtn, u"BitBtnOk", {}, {88, 168, 75, 25}, {}, Into(BitBtnOk), {.style = bkOK}},
        {K::BitBtn, u"BitBtnCancel", {}, {170, 168, 75, 25}, {}, Into(BitBtnCancel), {.style = bkCancel}},
    });
    ProjectCountFocus(*this, EditNum);
    // Key up comes after the keystroke has reached the edit, so the count read then can include
    // the typed digit.
    EditNum->OnKeyUp = [this](TObject*, uint16_t&, TShiftState) { UpdateCaption(); };
    UpDown->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int, int) { UpdateCaption(); };
    // A step by the keys or the arrows shows its pages at once too.
    UpDown->OnClick = [this](TObject*, TUDBtnType) { UpdateCaption(); };
}

TFormProjectDelete::~TFormProjectDelete() = default;

bool TFormProjectDelete::Ask(std::function<TProjectDeleteTexts(int count)> texts, int* count) {
    texts_ = std::move(texts);
    // The reset comes before UpdateCaption so that the first list shown is for one page, not for
    // the count left from the last run.
    ProjectCountReset(EditNum, UpDown);
    UpdateCaption();
    const bool ok = ShowModal() == mrOk;
    // Dropped on OK and cancel alike, since the function may hold references into the caller that
    // end with this call. Events arriving later find it empty and UpdateCaption returns at once.
    texts_ = nullptr;
    if (!ok) return false;
    *count = ProjectCountOf(UpDown);
    return true;
}

void TFormProjectDelete::UpdateCaption() {
    if (!texts_) return;
    const TProjectDeleteTexts t = texts_(ProjectCountOf(UpDown));
    LabelTarget->SetCaption(t.target);
    // The list is rebuilt from nothing each time, so a smaller count leaves no pages of the larger
    // one behind.
    ListBox->Items()->Clear();
    for (const std::u16string& page : t.pages) ListBox->Items()->Add(page);
}

}  // namespace vuvo
