// TFormFilterGauss: Gaussian blur of a 32-bit colour or 8-bit layer. The strength slider maps to a radius
// of 0.5 to 300 pixels through five points; the canvas previews on show, then from a 100 ms timer half a
// second after the slider stops, never twice for one position, while the Preview box is ticked. The
// slider returns to the last previewed position at each showing.
#pragma once

#include <cstdint>
#include <string>

#include "core/pixel/linear_mapper.h"
#include "ui/dialogs/filters/filter_form.h"

namespace vuvo {

class TCheckBox;
class TLabel;
class TTimer;
class TTrackBar;

inline constexpr int kFilterGaussSlider = 200;
// The radius of a slider position 0 .. 200, and the slider position of a radius.
double FilterGaussRadius(int position);
double FilterGaussPosition(double radius);
// The radius label: one decimal below 10, whole pixels from 10 on.
std::u16string FilterGaussRadiusText(double radius);

class TFormFilterGauss : public TFormFilter {
public:
    explicit TFormFilterGauss(TComponent* owner);
    ~TFormFilterGauss() override;

    void UpdateChild();
    void TimerUpdateTimer();
    int LastPreviewed() const { return lastPreviewed_; }

    TLabel* LabelStrength = nullptr;
    TTrackBar* TrackBarValue = nullptr;
    TLabel* LabelPixel = nullptr;
    TCheckBox* CheckBoxPreview = nullptr;
    TTimer* TimerUpdate = nullptr;

protected:
    void ResetOnOpen(TMDIChild&, int) override {}
    void RunFilter(const CFilterInfo& info, const TFilterTarget& target) override;

private:
    uint64_t lastChange_ = 0;
    int lastPreviewed_ = 4;
};

extern TFormFilterGauss* FormFilterGauss;

}  // namespace vuvo
