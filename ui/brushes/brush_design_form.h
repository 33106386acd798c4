// TFormBrushDesign: the dialog that creates or edits one brush of the brush list, with a sample stroke.
// Every control edits a working copy; nothing reaches a brush of the list before SetBrushInfo.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/image/image_view.h"
#include "engine/brush_info/brush_info.h"
#include "toolkit/form.h"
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

// The family a type belongs to in the dialog: 2 bitmap, 1 script, 0 basic.
int GetBrushGroup(TBrushType type);
// The item of a basic type in the type list (1 to 5 their own number, the smudge 6, any other 0).
int BrushTypeIndex(TBrushType type);
// The item a type is shown as within its family, and the type an item of a family gives.
int BrushDesignItem(TBrushType type);
TBrushType BrushDesignItemType(int family, int item);
// The size after one step of the up-down (step +1 or -1) from f, clamped into [1, 2000].
double BrushDesignStep(double f, int step);
// A typed size clamped into [1, 2000]; none for a text that is no number.
std::optional<double> BrushDesignSize(const std::u16string& text);
// The defaults of a new brush of a type.
bool BrushDefaultPressTrans(TBrushType type);
double BrushDefaultSize(TBrushType type);
int BrushDefaultMinPercent(TBrushType type);
// The pressure exponent of a press at x inside the 80-wide curve: 0.01 to just below 4, 1 at the centre.
double BrushPressExponent(int x);
// The name a copied script gets in its folder: base "_" seconds extension, then "_2", "_3" ... while
// the name is taken there.
std::u16string BrushScriptCopyName(const std::u16string& folder, const std::u16string& source, uint64_t seconds);

class TFormBrushDesign : public TForm {
public:
    explicit TFormBrushDesign(TComponent* owner);
    ~TFormBrushDesign() override;

    // Where bare script and bitmap names are looked up, and the tips a bitmap brush is bound to.
    std::u16string ScriptFolder;
    std::u16string BitmapFolder;
    const CStrokeMaterialMulti* Tips = nullptr;

    void GetBrushInfo(const CBrushInfo* brush);
    void SetDefaultSetting(TBrushType type);
    void SetBrushInfo(CBrushInfo* brush);
    // GetBrushInfo, the defaults for a new brush, the dialog; after OK the brush written into result
    // (for a new brush a fresh record of the chosen type). False when cancelled, and when an outside
    // script could not be copied into the script folder: that is said, and result is left alone.
    bool Ask(const CBrushInfo& source, bool fresh, CBrushInfo* result);

    void SetBrushType(CBrushInfo* brush);
    void UpdateBrushTypeCombo(TBrushType type);
    void UpdatePreview();
    void UpdateView();
    void UpdateWidth();
    void UpDownSizeClick(int step);

    const CBrushInfo& Work() const { return WorkBrush; }
    CImageViewWin32& Preview() { return PreviewImage; }
    CImageViewWin32& Press() { return PressImage; }

    TLabel* LabelName = nullptr;
    TEdit* EditName = nullptr;
    TLabel* LabelStyle = nullptr;
    TComboBox* ComboBoxType = nullptr;
    TLabel* LabelSize = nullptr;
    TComboBox* ComboBoxWidth = nullptr;
    TUpDown* UpDownSize = nullptr;
    TLabel* LabelPixle = nullptr;
    TLabel* LabelMin = nullptr;
    TPaintBox* PaintBoxMin = nullptr;
    TLabel* LabelMinValue = nullptr;
    TLabel* LabelAlpha = nullptr;
    TPaintBox* PaintBoxAlpha = nullptr;
    TLabel* LabelAlphaValue = nullptr;
    TLabel* LabelPressure = nullptr;
    TPaintBox* PaintBoxPress = nullptr;
    TCheckBox* CheckBoxPressSize = nullptr;
    TCheckBox* CheckBoxPressTrans = nullptr;
    TCheckBox* CheckBoxIrinuki = nullptr;
    TCheckBox* CheckBoxSoft = nullptr;
    TLabel* LabelStabi = nullptr;
    TComboBox* ComboBoxStabi = nullptr;
    TPaintBox* PaintBoxPrev = nullptr;
    TBitBtn* BitBtnOk = nullptr;
    TBitBtn* BitBtnCancel = nullptr;
    TStatusBar* StatusBar = nullptr;

    CMultiTrackBar MinBar;
    CMultiTrackBar AlphaBar;

private:
    void ComboBoxTypeSelect();
    void CheckBoxClick();
    void SliderDown(CMultiTrackBar& bar, int x, int y);
    void SliderMove(CMultiTrackBar& bar, int x, int y);
    void SliderUp(CMultiTrackBar& bar, int x, int y, double* target);
    void PressDown(TMouseButton button, int x, int y);
    void PressMove(TShiftState shift, int x);
    void PressUp();
    void ShowSize(double size);
    // The type of the selected item; an outside script is copied into the script folder only with copyScript.
    void ApplyItemType(CBrushInfo* brush, bool copyScript);

    CBrushInfo WorkBrush;
    CImageViewWin32 PressImage;
    CImageViewWin32 PreviewImage;
    uint32_t PreviewSeed = 0;
    bool PressDragging = false;
    bool loading_ = false;
    // The outside script whose copy failed during the last SetBrushType.
    std::u16string failedCopy_;
};

extern TFormBrushDesign* FormBrushDesign;

}  // namespace vuvo
