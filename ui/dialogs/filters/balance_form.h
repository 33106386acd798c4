// TFormFilterBalance: colour balance of a 32-bit colour layer from three custom sliders (cyan-red,
// magenta-green, yellow-blue, -255 .. 255) and a mixing type. The sliders are drawn on the dialog's surface
// and take its mouse events; the preview runs on each release, on a new mixing type and on Reset, never on
// show. Unless "Multi Channel Op" is ticked, dragging one slider holds the other two at 0.
#pragma once

#include <array>
#include <string>

#include "algorithms/tone/color_adjust.h"
#include "ui/dialogs/filters/filter_form.h"
#include "ui/panels/multi_track_bar.h"

namespace vuvo {

class TButton;
class TCheckBox;
class TComboBox;
class TEdit;
class TLabel;
class TPaintBox;
class TStatusBar;

// The record of three slider values: a positive value to the second colour of its pair, a negative one,
// negated, to the first; each truncated toward zero.
TColorBalance FilterBalanceRecord(double cyanRed, double magentaGreen, double yellowBlue, int type);
// A slider's edit: its value truncated toward zero.
std::u16string FilterBalanceEditText(double value);

class TFormFilterBalance : public TFormFilter {
public:
    explicit TFormFilterBalance(TComponent* owner);
    ~TFormFilterBalance() override;

    void UpdateChild();
    TColorBalance GetBalance() const;
    CMultiTrackBar& Slider(int i) { return sliders_[i]; }

    TPaintBox* PaintBox1 = nullptr;
    TPaintBox* PaintBox2 = nullptr;
    TPaintBox* PaintBox3 = nullptr;
    TLabel* LabelCyan = nullptr;
    TLabel* LabelMazenda = nullptr;
    TLabel* LabelYellow = nullptr;
    TLabel* LabelRed = nullptr;
    TLabel* LabelGreen = nullptr;
    TLabel* LabelBlue = nullptr;
    TEdit* Edit1 = nullptr;
    TEdit* Edit2 = nullptr;
    TEdit* Edit3 = nullptr;
    TCheckBox* CheckBox = nullptr;
    TComboBox* ComboBoxType = nullptr;
    TButton* ButtonReset = nullptr;
    TStatusBar* StatusBar = nullptr;

protected:
    void ResetOnOpen(TMDIChild& child, int argument) override;
    void RunFilter(const CFilterInfo& info, const TFilterTarget& target) override;

private:
    void UpdateControl();
    void DrawSliders();
    std::array<CMultiTrackBar, 3> sliders_;
};

extern TFormFilterBalance* FormFilterBalance;

}  // namespace vuvo
