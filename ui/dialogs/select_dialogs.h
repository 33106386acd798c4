// The selection dialogs: an amount to grow, shrink or blur the selection by (TFormSelectExtend), the width,
// placement and corners of an outline along it (TFormSelectBorder), and the colours and opacities the
// selection is shown with (TFormSelectMode). The first two keep their values while the program runs and show
// the amount in millimetres at the document's resolution; the third edits the values its caller hands it.
#pragma once

#include <optional>
#include <string>

#include "core/image/image32.h"
#include "toolkit/form.h"
#include "ui/main/window_interfaces.h"
#include "ui/main/document/document_dialogs.h"
#include "ui/panels/multi_track_bar.h"

namespace vuvo {

class TBitBtn;
class TCheckBox;
class TComboBox;
class TEdit;
class TLabel;
class TPaintBox;
class TStatusBar;
class TUpDown;

inline constexpr int kSelectAmountMax = 100;

// "( 0.08 mm )": pixels at dpi in millimetres; none for a resolution below 1.
std::optional<std::u16string> SelectMmCaption(int pixels, int dpi);
// The extend dialog's edit after a key: a whole number above the limit becomes the limit; other text stays.
std::optional<std::u16string> SelectExtendLimitedText(const std::u16string& text);
// A swatch's colour after the chooser: the chosen one (0x00BBGGRR) or the old one, opaque either way.
TBpp32 SelectSwatchColour(TBpp32 old, std::optional<uint32_t> chosenColorref);

// The amount edit with its up-down and the millimetre label, shared by both amount dialogs.
class TFormSelectAmount : public TForm {
public:
    TEdit* Edit = nullptr;
    TUpDown* UpDownPixel = nullptr;
    TLabel* Label1 = nullptr;
    TLabel* LabelMm = nullptr;
    TCheckBox* CheckBoxRound = nullptr;
    TBitBtn* BitBtnOk = nullptr;
    TBitBtn* BitBtnCancel = nullptr;

protected:
    TFormSelectAmount(TComponent* owner, std::u16string_view name, int position, bool round, int top);
    // Caption and resolution from the request, the label brought up to date; true on OK.
    bool Show(const TSelectRequest& request);
    void UpdateCaption();

    int dpi_ = 0;
};

class TFormSelectExtend : public TFormSelectAmount, public ISelectExtendDialog {
public:
    explicit TFormSelectExtend(TComponent* owner);
    ~TFormSelectExtend() override;

    // The corner box enabled as the request says; the amount 1 .. 100.
    bool Ask(const TSelectRequest& request, TSelectExtendChoice* choice) override;

private:
    void EditKeyUp();
};

class TFormSelectBorder : public TFormSelectAmount, public ISelectBorderDialog {
public:
    explicit TFormSelectBorder(TComponent* owner);
    ~TFormSelectBorder() override;

    // The width 1 .. 100 whatever was typed.
    bool Ask(const TSelectRequest& request, TSelectBorderChoice* choice) override;

    TComboBox* ComboBox = nullptr;
    TStatusBar* StatusBar = nullptr;
};

class TFormSelectMode : public TForm, public ISelectModeDialog {
public:
    explicit TFormSelectMode(TComponent* owner);
    ~TFormSelectMode() override;

    // Fills the sliders and swatches from the values; on OK writes back the slider positions and colours.
    bool Run(TSelectModeValues& values) override;

    TLabel* LabelEmphasis = nullptr;
    TLabel* LabelTrans = nullptr;
    TPaintBox* PaintBoxAlpha = nullptr;
    TLabel* LabelAlpha = nullptr;
    TLabel* LabelColor = nullptr;
    TPaintBox* PaintBox = nullptr;
    TLabel* LabelQuickMask = nullptr;
    TLabel* LabelQuickTrans = nullptr;
    TPaintBox* PaintBoxAlpha2 = nullptr;
    TLabel* LabelAlpha2 = nullptr;
    TLabel* LabelQuickColor = nullptr;
    TPaintBox* PaintBox2 = nullptr;
    TStatusBar* StatusBar1 = nullptr;
    TBitBtn* BitBtnOk = nullptr;
    TBitBtn* BitBtnCancel = nullptr;

    TBpp32 emphasisColor{0xFF0000FFu};
    TBpp32 quickMaskColor{0xFFFF0000u};

private:
    void HostSlider(CMultiTrackBar& bar, TPaintBox* box);
    void ChooseColour(TBpp32& colour);
    void UpdateView();

    CMultiTrackBar emphasisBar_;
    CMultiTrackBar quickMaskBar_;
};

extern TFormSelectExtend* FormSelectExtend;
extern TFormSelectBorder* FormSelectBorder;
extern TFormSelectMode* FormSelectMode;

}  // namespace vuvo
