/*
 * Blurs a 32-bit or 8-bit layer by a radius read from an uneven slider scale. Slider changes only
 * record the time; a timer refreshes the radius label and runs the preview once the slider has
 * rested. The last previewed position is kept in the dialog, which returns to it on the next show.
 */
#include "ui/dialogs/filters/gauss_form.h"

#include <cmath>
#include <cstdio>

#include "algorithms/blur/gauss_blur.h"
#include "core/text/text_encoding.h"
#include "platform/clock.h"
#include "platform/wait_cursor.h"
#include "toolkit/button.h"
#include "toolkit/checkbox.h"
#include "toolkit/control_rows.h"
#include "toolkit/label.h"
#include "toolkit/timer.h"
#include "toolkit/trackbar.h"
#include "ui/ui_helpers.h"

namespace vuvo {

TFormFilterGauss* FormFilterGauss = nullptr;

namespace {
// Pairs a fraction of the slider with a radius, giving small radii the finer control: the first
// 0.4 covers 0.5 to 10, the last 0.15 covers 100 to 300.
const CLinearMapper& FilterGaussMapper() {
    static const CLinearMapper mapper = [] {
        CLinearMapper m;
        m.Add(0.0, 0.5);
        m.Add(0.4, 10.0);
        m.Add(0.6, 50.0);
        m.Add(0.85, 100.0);
        m.Add(1.0, 300.0);
        return m;
    }();
    return mapper;
}
}  // namespace

double FilterGaussRadius(int position) { return FilterGaussMapper().GetValue(position, kFilterGaussSlider); }
double FilterGaussPosition(double radius) { return FilterGaussMapper().GetPos(radius, kFilterGaussSlider); }

// From 10 up the fraction is cut, so 12.7 reads 12; below that one decimal is shown, so 2.34 reads
// 2.3.
std::u16string FilterGaussRadiusText(double radius) {
    if (radius >= 10) return UiNumber(static_cast<int64_t>(radius));
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", radius);
    return utf8_to_unicode(text);
}

TFormFilterGauss::TFormFilterGauss(TComponent* owner) : TFormFilter(owner, u"FormFilterGauss") {
    using K = TControlKind;
    DesignForm(*this, {u"FormFilterGauss", u"ガウスぼかし", 360, 110});
    BuildControls(*this, {
        {K::Label, u"LabelStrength", {}, {12, 16, 60, 18}, u"強さ", Into(LabelStrength)},
        {K::TrackBar, u"TrackBarValue", {}, {76, 10, 220, 30}, {}, Into(TrackBarValue),
         {.min = 0, .max = kFilterGaussSlider, .position = 4, .step = 20}},
        {K::Label, u"LabelPixel", {}, {302, 16, 50, 18}, u"2", Into(LabelPixel)},
        {K::CheckBox, u"CheckBoxPreview", {}, {12, 76, 100, 18}, u"プレビュー", Into(CheckBoxPreview),
         {.flags = rfChecked}},
    });
    BuildButtons(196, 72);
    TimerUpdate = new TTimer(this);
    TimerUpdate->SetName(u"TimerUpdate");
    TimerUpdate->SetInterval(100);
    TimerUpdate->OnTimer = [this](TObject*) { TimerUpdateTimer(); };
    TimerUpdate->SetEnabled(true);
    // The first opening starts at radius 1, cut to a whole slider position.
    lastPreviewed_ = static_cast<int>(FilterGaussPosition(1.0));
    TrackBarValue->OnChange = [this](TObject*) { lastChange_ = NTick(); };
    OnShow = [this](TObject*) {
        TrackBarValue->SetPosition(lastPreviewed_);
        // Set after the slider, so the waiting time counts from the opening. The preview below
        // runs whether or not its box is ticked.
        lastChange_ = NTick();
        UpdateChild();
    };
    OnActivate = [this](TObject*) {
        if (BitBtnOk->Enabled()) BitBtnOk->SetFocus();
    };
}

TFormFilterGauss::~TFormFilterGauss() = default;

void TFormFilterGauss::TimerUpdateTimer() {
    // The timer is enabled from construction on, so it also ticks while the dialog is hidden.
    if (!Visible()) return;
    const int position = TrackBarValue->Position();
    LabelPixel->SetCaption(FilterGaussRadiusText(FilterGaussRadius(position)));
    if (!FilterTimerDue(true, CheckBoxPreview->Checked(), NTick(), lastChange_, position != lastPreviewed_)) return;
    // Recorded so that the next ticks see no new value and do not repeat the blur.
    lastPreviewed_ = position;
    UpdateChild();
}

void TFormFilterGauss::UpdateChild() {
    const CWaitCursor wait;
    PreviewCanvas(FilterPreviewArea::ShownInSelection);
}

void TFormFilterGauss::RunFilter(const CFilterInfo& info, const TFilterTarget& target) {
    // The work copy is at the view's scale: radius 10 at scale 0.5 blurs it by 5, matching the
    // layer's 10 at scale 1.
    const double radius = FilterGaussRadius(TrackBarValue->Position()) * target.scale;
    if (target.image32) GaussBlurBox(&info, *target.image32, radius);
    if (target.image8) GaussBlurBox(&info, *target.image8, radius);
}

}  // namespace vuvo
