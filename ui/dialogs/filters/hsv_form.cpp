/*
 * Lets the user turn hue, saturation and value with three sliders and hands them to FilterHSV. The
 * constructor builds the controls and gives the sliders one shared change handler, which refreshes
 * the captions before the preview. ResetOnOpen moves the same sliders with that handler muted, so
 * the show handler has to bring captions and canvas up to date. RunFilter reads the slider
 * positions at the moment it is called and keeps no copy of them.
 */
#include "ui/dialogs/filters/hsv_form.h"

#include "algorithms/tone/color_adjust.h"
#include "toolkit/button.h"
#include "toolkit/control_rows.h"
#include "toolkit/label.h"
#include "toolkit/trackbar.h"
#include "ui/ui_helpers.h"

namespace vuvo {

TFormFilterHSV* FormFilterHSV = nullptr;

std::u16string FilterPercentText(int value) { return UiNumber(value) + u" %"; }

TFormFilterHSV::TFormFilterHSV(TComponent* owner) : TFormFilter(owner, u"FormFilterHSV") {
    using K = TControlKind;
    DesignForm(*this, {u"FormFilterHSV", u"色相・彩度・明度", 360, 178});
    BuildControls(*this, {
        {K::Label, u"LabelHue", {}, {12, 16, 60, 18}, u"色相", Into(LabelHue)},
        {K::TrackBar, u"TrackBarH", {}, {76, 10, 220, 30}, {}, Into(TrackBarH),
         {.min = 0, .max = 360, .position = 180, .step = 10}},
        {K::Label, u"Label1", {}, {302, 16, 50, 18}, u"0", Into(Label1)},
        {K::Label, u"LabelSaturation", {}, {12, 56, 60, 18}, u"彩度", Into(LabelSaturation)},
        {K::TrackBar, u"TrackBarS", {}, {76, 50, 220, 30}, {}, Into(TrackBarS),
         {.min = 1, .max = 200, .position = 100, .step = 10}},
        {K::Label, u"Label2", {}, {302, 56, 50, 18}, u"100 %", Into(Label2)},
        {K::Label, u"LabelValue", {}, {12, 96, 60, 18}, u"明度", Into(LabelValue)},
        {K::TrackBar, u"TrackBarV", {}, {76, 90, 220, 30}, {}, Into(TrackBarV),
         {.min = 1, .max = 200, .position = 100, .step = 10}},
        {K::Label, u"Label3", {}, {302, 96, 50, 18}, u"100 %", Into(Label3)},
    });
    BuildButtons(196, 140);
    const auto changed = [this](TObject*) {
        // ResetOnOpen moves three sliders in a row; without this test each move could start a
        // preview with half-reset values.
        if (resetting_) return;
        UpdateCaption();
        UpdateView();
    };
    TrackBarH->OnChange = changed;
    TrackBarS->OnChange = changed;
    TrackBarV->OnChange = changed;
    OnShow = [this](TObject*) {
        UpdateCaption();
        UpdateView();
    };
    OnActivate = [this](TObject*) {
        if (BitBtnOk->Enabled()) BitBtnOk->SetFocus();
    };
}

TFormFilterHSV::~TFormFilterHSV() = default;

void TFormFilterHSV::UpdateCaption() {
    // The caption is signed around the neutral 180: position 170 shows -10, while RunFilter passes
    // the same position on as a shift of 350.
    Label1->SetCaption(UiNumber(TrackBarH->Position() - 180));
    Label2->SetCaption(FilterPercentText(TrackBarS->Position()));
    Label3->SetCaption(FilterPercentText(TrackBarV->Position()));
}

void TFormFilterHSV::ResetOnOpen(TMDIChild&, int) {
    resetting_ = true;
    TrackBarH->SetPosition(180);
    TrackBarS->SetPosition(100);
    TrackBarV->SetPosition(100);
    resetting_ = false;
}

void TFormFilterHSV::RunFilter(const CFilterInfo& info, const TFilterTarget& target) {
    // Only 32-bit colour has hue and saturation to change, so a target without such an image is
    // left as it is.
    if (target.image32 == nullptr) return;
    // Percentages become factors, so position 100 passes 1.0 and position 200 passes 2.0.
    FilterHSV(&info, target.image32, FilterHSVHueShift(TrackBarH->Position()), TrackBarS->Position() / 100.0,
              TrackBarV->Position() / 100.0);
}

}  // namespace vuvo
