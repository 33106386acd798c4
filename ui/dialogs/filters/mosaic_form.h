// TFormFilterMosaic: mosaic of a 32-bit colour or 8-bit layer in cells of 2 .. 255 pixels, kept square
// while "Constrain Proportions" is ticked. The canvas previews on show, then from a 100 ms timer half a
// second after the last change of a cell size, never twice for one size, while the Preview box is ticked;
// a zoomed-out view previews with cells scaled down (at least 1 pixel). The shape list counts only with
// a selection.
#pragma once

#include <cstdint>

#include "ui/dialogs/filters/filter_form.h"

namespace vuvo {

class TCheckBox;
class TComboBox;
class TEdit;
class TLabel;
class TTimer;
class TUpDown;

// A cell side at the preview scale: truncated, at least 1.
int FilterMosaicCell(int side, double scale);

class TFormFilterMosaic : public TFormFilter {
public:
    explicit TFormFilterMosaic(TComponent* owner);
    ~TFormFilterMosaic() override;

    void UpdateChild();
    void TimerUpdateTimer();

    TLabel* LabelWidth = nullptr;
    TEdit* EditX = nullptr;
    TUpDown* UpDownX = nullptr;
    TLabel* LabelHeight = nullptr;
    TEdit* EditY = nullptr;
    TUpDown* UpDownY = nullptr;
    TCheckBox* CheckBoxSync = nullptr;
    TLabel* LabelShape = nullptr;
    TComboBox* ComboBoxType = nullptr;
    TCheckBox* CheckBoxPreview = nullptr;
    TTimer* TimerUpdate = nullptr;

protected:
    void ResetOnOpen(TMDIChild& child, int argument) override;
    void RunFilter(const CFilterInfo& info, const TFilterTarget& target) override;

private:
    void Changed(bool width);
    uint32_t lastChange_ = 0;
    int lastWidth_ = 0;
    int lastHeight_ = 0;
};

extern TFormFilterMosaic* FormFilterMosaic;

}  // namespace vuvo
