/*
 * Scales red, green and blue of a 32-bit layer by the percentages on three sliders. A slider
 * change refreshes the labels and previews the canvas; RunFilter reads the sliders directly, so
 * the preview and the run after OK use the same numbers. While resetting_ is true the change
 * handler does nothing, so code that sets it must see to the labels and the preview itself. At an
 * opening, ResetOnOpen sets the sliders and OnShow then does that refresh.
 */
#include "ui/dialogs/filters/channel_form.h"

#include "algorithms/tone/tone_table.h"
#include "toolkit/button.h"
#include "toolkit/control_rows.h"
#include "toolkit/label.h"
#include "toolkit/trackbar.h"
#include "ui/dialogs/filters/hsv_form.h"

namespace vuvo {

TFormFilterChannel* FormFilterChannel = nullptr;

TFormFilterChannel::TFormFilterChannel(TComponent* owner) : TFormFilter(owner, u"FormFilterChannel") {
    using K = TControlKind;
    DesignForm(*this, {u"FormFilterChannel", u"チャンネル増幅", 400, 178});
    const TControlProps bar{.min = 0, .max = 300, .position = 100, .step = 10};
    BuildControls(*this, {
        {K::Label, u"LabelChR", {}, {12, 16, 20, 18}, u"R"},
        {K::TrackBar, u"TrackBarR", {}, {32, 10, 220, 30}, {}, Into(TrackBarR), bar},
        {K::Label, u"LabelR", {}, {258, 16, 50, 18}, u"100 %", Into(LabelR)},
        {K::Button, u"ButtonR", {}, {314, 12, 75, 25}, u"リセット", Into(ButtonR)},
        {K::Label, u"LabelChG", {}, {12, 56, 20, 18}, u"G"},
        {K::TrackBar, u"TrackBarG", {}, {32, 50, 220, 30}, {}, Into(TrackBarG), bar},
        {K::Label, u"LabelG", {}, {258, 56, 50, 18}, u"100 %", Into(LabelG)},
        {K::Button, u"ButtonG", {}, {314, 52, 75, 25}, u"リセット", Into(ButtonG)},
        {K::Label, u"LabelChB", {}, {12, 96, 20, 18}, u"B"},
        {K::TrackBar, u"TrackBarB", {}, {32, 90, 220, 30}, {}, Into(TrackBarB), bar},
        {K::Label, u"LabelB", {}, {258, 96, 50, 18}, u"100 %", Into(LabelB)},
        {K::Button, u"ButtonB", {}, {314, 92, 75, 25}, u"リセット", Into(ButtonB)},
    });
    BuildButtons(232, 140);
    const auto changed = [this](TObject*) {
        if (resetting_) return;
        UpdateCaption();
        UpdateView();
    };
    TrackBarR->OnChange = changed;
    TrackBarG->OnChange = changed;
    TrackBarB->OnChange = changed;
    // Builds the click handler for one slider; the other two keep their values. The inner function
    // copies the pointer because the parameter is gone once this one returns.
    const auto reset = [this](TTrackBar* bar) {
        return [this, bar](TObject*) {
            // A slider already at 100 fires nothing: the labels and the preview follow here too.
            resetting_ = true;
            // Going from 150 to 100 fires the change handler; without the flag the filter would
            // run there and again below.
            bar->SetPosition(100);
            resetting_ = false;
            UpdateCaption();
            UpdateView();
        };
    };
    ButtonR->OnClick = reset(TrackBarR);
    ButtonG->OnClick = reset(TrackBarG);
    ButtonB->OnClick = reset(TrackBarB);
    OnShow = [this](TObject*) {
        UpdateCaption();
        UpdateView();
    };
    OnActivate = [this](TObject*) {
        if (BitBtnOk->Enabled()) BitBtnOk->SetFocus();
    };
}

TFormFilterChannel::~TFormFilterChannel() = default;

void TFormFilterChannel::UpdateCaption() {
    LabelR->SetCaption(FilterPercentText(TrackBarR->Position()));
    LabelG->SetCaption(FilterPercentText(TrackBarG->Position()));
    LabelB->SetCaption(FilterPercentText(TrackBarB->Position()));
}

void TFormFilterChannel::ResetOnOpen(TMDIChild&, int) {
    // Without the flag, each slider that moves would run a preview before the dialog shows, the
    // first of them with other sliders still at their old values.
    resetting_ = true;
    TrackBarR->SetPosition(100);
    TrackBarG->SetPosition(100);
    TrackBarB->SetPosition(100);
    resetting_ = false;
}

void TFormFilterChannel::RunFilter(const CFilterInfo& info, const TFilterTarget& target) {
    // The filter works on 32-bit pixels only, and the target carries that image only for a layer
    // of that kind.
    if (target.image32 == nullptr) return;
    FilterMul(&info, target.image32, TrackBarR->Position(), TrackBarG->Position(), TrackBarB->Position());
}

}  // namespace vuvo
