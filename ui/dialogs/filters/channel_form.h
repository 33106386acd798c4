// TFormFilterChannel: red, green and blue of a 32-bit colour layer scaled by 0 .. 300 percent, previewed
// at every slider change and on show; every opening starts at 100 percent each.
#pragma once

#include "ui/dialogs/filters/filter_form.h"

namespace vuvo {

class TButton;
class TLabel;
class TTrackBar;

class TFormFilterChannel : public TFormFilter {
public:
    explicit TFormFilterChannel(TComponent* owner);
    ~TFormFilterChannel() override;

    void UpdateView() { PreviewCanvas(); }

    TTrackBar* TrackBarR = nullptr;
    TTrackBar* TrackBarG = nullptr;
    TTrackBar* TrackBarB = nullptr;
    TLabel* LabelR = nullptr;
    TLabel* LabelG = nullptr;
    TLabel* LabelB = nullptr;
    TButton* ButtonR = nullptr;
    TButton* ButtonG = nullptr;
    TButton* ButtonB = nullptr;

protected:
    void ResetOnOpen(TMDIChild& child, int argument) override;
    void RunFilter(const CFilterInfo& info, const TFilterTarget& target) override;

private:
    void UpdateCaption();
    bool resetting_ = false;
};

extern TFormFilterChannel* FormFilterChannel;

}  // namespace vuvo
