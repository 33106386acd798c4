// TFormFilterHSV: hue, saturation and value of a 32-bit colour layer from three sliders, previewed on the
// canvas at every slider change and on show; every opening starts at the neutral 180 / 100 / 100.
#pragma once

#include <string>

#include "ui/dialogs/filters/filter_form.h"

namespace vuvo {

class TLabel;
class TTrackBar;

// The hue shift of a hue slider position 0 .. 360: 180 is none, 0 and 360 a half turn.
inline int FilterHSVHueShift(int position) { return position >= 180 ? position - 180 : position + 180; }
// A percentage slider's label.
std::u16string FilterPercentText(int value);

class TFormFilterHSV : public TFormFilter {
public:
    explicit TFormFilterHSV(TComponent* owner);
    ~TFormFilterHSV() override;

    void UpdateView() { PreviewCanvas(); }

    TLabel* LabelHue = nullptr;
    TLabel* LabelSaturation = nullptr;
    TLabel* LabelValue = nullptr;
    TTrackBar* TrackBarH = nullptr;
    TTrackBar* TrackBarS = nullptr;
    TTrackBar* TrackBarV = nullptr;
    TLabel* Label1 = nullptr;
    TLabel* Label2 = nullptr;
    TLabel* Label3 = nullptr;

protected:
    void ResetOnOpen(TMDIChild& child, int argument) override;
    void RunFilter(const CFilterInfo& info, const TFilterTarget& target) override;

private:
    void UpdateCaption();
    bool resetting_ = false;
};

extern TFormFilterHSV* FormFilterHSV;

}  // namespace vuvo
