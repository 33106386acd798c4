// TFormObjectProperty: the style of one shape, frame, stroke or line object: its name, opacity, fill colour,
// anti-aliasing, line width (pixel, cm or inch) and rounded corners. Every change is written at once into
// the active layer's current object (the live preview); the caller keeps the style from before the dialog
// to put back on Cancel and to record on OK.
#pragma once

#include <string>

#include "core/pixel/pixel.h"
#include "toolkit/form.h"
#include "toolkit/unit_size_manager.h"
#include "ui/panels/multi_track_bar.h"
#include "vector/object/vector_prop.h"

namespace vuvo {

class CDidudVector;
class TBitBtn;
class TCheckBox;
class TComboBox;
class TEdit;
class TGroupBox;
class TLabel;
class TPaintBox;
class TUpDown;

// The opacity label's text: the arrow's share of 255 in whole percent, rounded.
std::u16string ObjectPropertyPercent(double alpha);

class TFormObjectProperty : public TForm {
public:
    explicit TFormObjectProperty(TComponent* owner);
    ~TFormObjectProperty() override;

    // Fills the controls from the object without writing anything back.
    void GetStyle(const CDidudVector* object);
    // Opacity, anti-aliasing and colour always; the line width only for kinds that have one, the rounding
    // only while its box is enabled.
    void SetStyle(TDidudVectorProp& prop) const;
    // The live preview into the active layer's current object.
    void ApplyStyle();
    void UpdateView();
    TBpp32 FillColor() const { return fillColor_; }
    double LineWidthPixels() const { return lineWidth_.PixelWidth(); }
    bool Loading() const { return loading_; }

    TLabel* LabelName = nullptr;
    TEdit* EditName = nullptr;
    TLabel* LabelOpaque = nullptr;
    TPaintBox* PaintBoxAlpha = nullptr;
    TLabel* LabelAlpha = nullptr;
    TLabel* LabelColor = nullptr;
    TPaintBox* PaintBox = nullptr;
    TCheckBox* CheckBoxAA = nullptr;
    TGroupBox* GroupBox = nullptr;
    TLabel* LabelLineWidth = nullptr;
    TEdit* EditLineWidth = nullptr;
    TComboBox* ComboBoxWidth = nullptr;
    TUpDown* UpDownLineWidth = nullptr;
    TCheckBox* CheckBoxRound = nullptr;
    TLabel* LabelFillRoundRate = nullptr;
    TComboBox* ComboBoxFillRound = nullptr;
    TUpDown* UpDownFillRound = nullptr;
    TLabel* LabelFillRoundRatePercent = nullptr;
    TBitBtn* BitBtnOk = nullptr;
    TBitBtn* BitBtnCancel = nullptr;

    CMultiTrackBar alphaBar;
    // The caller's copy of the style from before the dialog.
    TDidudVectorProp spare;

private:
    void ChooseColor();
    void StepLineWidth(int direction);
    void RoundClicked();
    // The resolution lengths are shown at: the active document's.
    int Dpi() const;

    TBpp32 fillColor_{0xFFFFFFFFu};
    CUnitSizeManager lineWidth_;
    bool loading_ = false;
    // The resolution GetStyle took from the object's document, for when no document is active.
    int objectDpi_ = 600;
};

extern TFormObjectProperty* FormObjectProperty;

}  // namespace vuvo
