// TFormFilterPoster: a 32-bit colour or 8-bit layer reduced to 2 .. 256 levels. The step count is kept
// from one opening to the next; the preview runs on show, on each up-down click and each key release in
// the edit, while the Preview box is checked (unchecked, the canvas shows the layer as it is).
#pragma once

#include "ui/dialogs/filters/filter_form.h"

namespace vuvo {

class TCheckBox;
class TEdit;
class TLabel;
class TUpDown;

class TFormFilterPoster : public TFormFilter {
public:
    explicit TFormFilterPoster(TComponent* owner);
    ~TFormFilterPoster() override;

    void UpdateView();
    int Steps() const;

    TLabel* LabelStep = nullptr;
    TEdit* EditStep = nullptr;
    TUpDown* UpDownStep = nullptr;
    TCheckBox* CheckBoxPreview = nullptr;

protected:
    void ResetOnOpen(TMDIChild&, int) override {}
    void RunFilter(const CFilterInfo& info, const TFilterTarget& target) override;
};

extern TFormFilterPoster* FormFilterPoster;

}  // namespace vuvo
