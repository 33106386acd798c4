/*
 * Reduces a layer to a chosen number of tone levels, with an optional preview on the canvas.
 * Changes to the step count or the check box, and the showing of the dialog, go through
 * UpdateView, which either starts the canvas preview or restores the plain view. The filter itself
 * takes its level count from Steps.
 */
#include "ui/dialogs/filters/poster_form.h"

#include <algorithm>

#include "algorithms/tone/tone_table.h"
#include "toolkit/button.h"
#include "toolkit/checkbox.h"
#include "toolkit/control_rows.h"
#include "toolkit/edit.h"
#include "toolkit/label.h"
#include "toolkit/updown.h"
#include "ui/main/child_form.h"
#include "ui/main/windows.h"
#include "view/draw/view_filter.h"

namespace vuvo {

TFormFilterPoster* FormFilterPoster = nullptr;

TFormFilterPoster::TFormFilterPoster(TComponent* owner) : TFormFilter(owner, u"FormFilterPoster") {
    using K = TControlKind;
    DesignForm(*this, {u"FormFilterPoster", u"ポスタリゼーション", 250, 110});
    BuildControls(*this, {
        {K::Label, u"LabelStep", {}, {12, 16, 60, 18}, u"階調数", Into(LabelStep)},
        {K::Edit, u"EditStep", {}, {76, 14, 60, 22}, u"2", Into(EditStep)},
        {K::UpDown, u"UpDownStep", {}, {136, 14, 17, 22}, {}, Into(UpDownStep),
         {.min = 2, .max = 256, .position = 2, .associate = u"EditStep"}},
        {K::CheckBox, u"CheckBoxPreview", {}, {164, 16, 80, 18}, u"プレビュー", Into(CheckBoxPreview),
         {.flags = rfChecked}},
    });
    BuildButtons(86, 72);
    UpDownStep->OnClick = [this](TObject*, TUDBtnType) { UpdateView(); };
    // Typing is followed on key release, but the count is read from the up-down associated with
    // the edit, not parsed from the text here.
    EditStep->OnKeyUp = [this](TObject*, uint16_t&, TShiftState) { UpdateView(); };
    CheckBoxPreview->OnClick = [this](TObject*) { UpdateView(); };
    OnShow = [this](TObject*) { UpdateView(); };
    // Selecting the whole text lets the first typed digit replace the old count.
    OnActivate = [this](TObject*) {
        EditStep->SetFocus();
        EditStep->SelectAll();
    };
}

TFormFilterPoster::~TFormFilterPoster() = default;

// The clamp repeats the up-down's own limits, so FilterPoster gets at least 2 and at most 256
// levels whatever the position reads.
int TFormFilterPoster::Steps() const { return std::clamp(UpDownStep->Position(), 2, 256); }

void TFormFilterPoster::UpdateView() {
    if (CheckBoxPreview->Checked()) {
        PreviewCanvas();
        return;
    }
    // Unchecked: the canvas shows the layer's own pixels again.
    if (TMDIChild* child = ActiveDocument(); child && child->Engine()) {
        child->View.filter->WorkUpdate();
        child->UpdateViewDirty();
    }
}

void TFormFilterPoster::RunFilter(const CFilterInfo& info, const TFilterTarget& target) {
    // Each image pointer is tested on its own, so a kind that the target lacks is skipped.
    if (target.image32) FilterPoster(&info, target.image32, Steps());
    if (target.image8) FilterPoster(&info, target.image8, Steps());
}

}  // namespace vuvo
