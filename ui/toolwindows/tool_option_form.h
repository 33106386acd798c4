// TFormControl: the tool option panel. It shows one panel of controls for the current tool (stabilisation
// and anti-aliasing for the brush, opacity and line width for the shapes, reference and gap for the bucket
// and the wand, the gradient's shape, the frame gaps...). The controls are the only place these options
// live between runs: restored from "ControlWindow" at creation, written back at shut-down, and copied into
// the current settings (CDidudControl) every 250 ms, which the canvas input and the tools read. It also
// draws the fill opacity slider and the stamp's two previews (the pattern, or the area the clone copies).
#pragma once

#include <array>

#include "core/image/image_view.h"
#include "toolkit/hook_message.h"
#include "toolkit/unit_size_manager.h"
#include "ui/panels/multi_track_bar.h"
#include "ui/toolwindows/tool_window.h"

namespace vuvo {

class CDidudControl;
class CDidudSystem;
class TCheckBox;
class TComboBox;
class TEdit;
class TLabel;
class TPaintBox;
class TPanel;
class TRadioButton;
class TTimer;
class TUpDown;

inline constexpr int kToolOptionHeaderHeight = 32;
inline constexpr int kToolOptionPanelWidth = 185;

// A fill opacity percentage as a byte: p * 255 / 100, halves away from zero.
int FillOpacityFromPercent(double percent);

class TFormControl : public TToolWindow {
public:
    explicit TFormControl(TComponent* owner);
    ~TFormControl() override;

    // The opacity slider and the stamp previews.
    void UpdateView() override;
    // The current tool's icon, kept by the tool window, at the place of PaintBoxTool.
    void UpdateToolView();
    // The typed line width again, at the active document's resolution.
    void SetFillWidth();
    // The panel of the current tool, and the window sized to it.
    void UpdatePanel();
    // The copy, then the controls that apply to the current tool's mode.
    void EnableDisable();
    // Every control into the current settings. Does nothing once the main window has let them go.
    void UpdateTimer();

    // The resolution of the active document, 600 without one.
    static int ActiveDpi();
    // The panel shown now; null before the first UpdatePanel.
    TPanel* ShownPanel() const { return shown_; }

    std::u16string Str(int index) const;
    UnicodeString NStr(int index) const { return Str(index); }

    CUnitSizeManager FillWidthUnits;
    CMultiTrackBar FillAlphaBar;
    CImageViewWin32 StampPreview{50, 50};
    CImageViewWin32 StampPreview2{50, 50};
    std::array<CHookMessage, 41> KeyHooks;

    TPaintBox* PaintBoxTool = nullptr;
    TLabel* LabelTool = nullptr;
    TTimer* TimerUpdate = nullptr;

    TPanel* PanelBrushType = nullptr;
    TComboBox* ComboBoxBrushType = nullptr;

    TPanel* PanelBrush = nullptr;
    TLabel* LabelLatency = nullptr;
    TComboBox* ComboBoxBrushBuffer = nullptr;
    TCheckBox* CheckBoxBrushBezier = nullptr;
    TCheckBox* CheckBoxBrushPress = nullptr;
    TCheckBox* CheckBoxBrushAA = nullptr;
    TCheckBox* CheckBoxBrushDither = nullptr;

    TPanel* PanelErase = nullptr;
    TCheckBox* CheckBoxErasePressureSize = nullptr;
    TCheckBox* CheckBoxErasePressureTrans = nullptr;
    TCheckBox* CheckBoxEraseFade = nullptr;
    TCheckBox* CheckBoxEraseDither = nullptr;

    TPanel* PanelDot = nullptr;
    TEdit* EditDot = nullptr;
    TUpDown* UpDownDot = nullptr;

    TPanel* PanelStamp = nullptr;
    TLabel* LabelStampMode = nullptr;
    TComboBox* ComboBoxStampMode = nullptr;
    TLabel* LabelStampType = nullptr;
    TComboBox* ComboBoxStampType = nullptr;
    TPaintBox* PaintBoxStamp = nullptr;
    TPaintBox* PaintBoxStamp2 = nullptr;

    TPanel* PanelFill = nullptr;
    TLabel* LabelFillOpacity = nullptr;
    TPaintBox* PaintBoxFillAlpha = nullptr;
    TEdit* EditFillAlpha = nullptr;
    TUpDown* UpDownFillAlpha = nullptr;
    TCheckBox* CheckBoxFillAA = nullptr;
    TCheckBox* CheckBoxFillCenter = nullptr;
    TCheckBox* CheckBoxFillOddEven = nullptr;
    TCheckBox* CheckBoxFillAspect = nullptr;
    TCheckBox* CheckBoxFillRound = nullptr;
    TLabel* LabelFillRoundRate = nullptr;
    TComboBox* ComboBoxFillRound = nullptr;
    TUpDown* UpDownFillRound = nullptr;
    TLabel* LabelFillRoundRatePercent = nullptr;
    TLabel* LabelFillWidth = nullptr;
    TEdit* EditFillWidth = nullptr;
    TUpDown* UpDownFillWidth = nullptr;
    TComboBox* ComboBoxFillWidth = nullptr;

    TPanel* PanelBucket = nullptr;
    TLabel* LabelRefBucket = nullptr;
    TComboBox* ComboBoxBucketType = nullptr;
    TLabel* LabelBucketExpand = nullptr;
    TEdit* EditBucketExtend = nullptr;
    TUpDown* UpDownBucketExtend = nullptr;
    TCheckBox* CheckBoxBucketAA = nullptr;
    TCheckBox* CheckBoxBucketProtect = nullptr;

    TPanel* PanelGrad = nullptr;
    TLabel* LabelGradType = nullptr;
    TComboBox* ComboBoxGradType = nullptr;
    TLabel* LabelGradWrap = nullptr;
    TComboBox* ComboBoxGradWrap = nullptr;
    TLabel* LabelGradFill = nullptr;
    TComboBox* ComboBoxGradFill = nullptr;

    TPanel* PanelSelect = nullptr;
    TCheckBox* CheckBoxSelectAA = nullptr;
    TCheckBox* CheckBoxSelectCenter = nullptr;
    TCheckBox* CheckBoxSelectOddEven = nullptr;
    TCheckBox* CheckBoxSelectAspect = nullptr;
    TCheckBox* CheckBoxSelectRound = nullptr;
    TLabel* LabelSelectRoundRatio = nullptr;
    TComboBox* ComboBoxSelectRound = nullptr;
    TUpDown* UpDownSelectRound = nullptr;

    TPanel* PanelWand = nullptr;
    TLabel* LabelRefWand = nullptr;
    TComboBox* ComboBoxWandType = nullptr;
    TLabel* LabelWandExpand = nullptr;
    TEdit* EditWandExtend = nullptr;
    TUpDown* UpDownWandExtend = nullptr;
    TCheckBox* CheckBoxWandAA = nullptr;
    TCheckBox* CheckBoxWandRef = nullptr;

    TPanel* PanelSelectPen = nullptr;
    TRadioButton* RadioButtonSelectPen = nullptr;
    TRadioButton* RadioButtonSelectErase = nullptr;
    TCheckBox* CheckBoxSelectPenAA = nullptr;

    TPanel* PanelPath = nullptr;
    TRadioButton* RadioButtonVertex = nullptr;
    TRadioButton* RadioButtonVertexAdd = nullptr;
    TRadioButton* RadioButtonVertexDelete = nullptr;
    TRadioButton* RadioButtonVertexPick = nullptr;

    TPanel* PanelSpoit = nullptr;
    TCheckBox* CheckBoxSpoitIgnore = nullptr;
    TCheckBox* CheckBoxSpoitDraft = nullptr;

    TPanel* PanelMove = nullptr;
    TCheckBox* CheckBoxMoveActive = nullptr;

    TPanel* PanelDiv = nullptr;
    TCheckBox* CheckBoxEnvDiv = nullptr;
    TLabel* LabelDivWidth = nullptr;
    TEdit* EditDivWidth = nullptr;
    TUpDown* UpDownDivWidth = nullptr;
    TComboBox* ComboBoxDivWidthUnit = nullptr;
    TLabel* LabelDivHeight = nullptr;
    TEdit* EditDivHeight = nullptr;
    TUpDown* UpDownDivHeight = nullptr;
    TComboBox* ComboBoxDivHeightUnit = nullptr;

    TPanel* PanelText = nullptr;
    TCheckBox* CheckBoxTextAA = nullptr;

    TPanel* PanelNone = nullptr;
    TLabel* LabelNoToolOption = nullptr;

    // The control handlers that act at once (also what the tests drive).
    void UpDownFillAlphaClick();
    void EditFillAlphaKeyUp();
    void PaintBoxFillAlphaMouseDown(int x, int y);
    void PaintBoxFillAlphaMouseMove(int x, int y);
    void PaintBoxFillAlphaMouseUp(int x, int y);
    void ComboBoxFillRoundSelect();
    void CheckBoxFillRoundClick() { EnableDisable(); }
    void ComboBoxSelectRoundSelect();
    void CheckBoxSelectRoundClick() { EnableDisable(); }
    void ComboBoxWandTypeSelect() { EnableDisable(); }
    void ComboBoxStampModeSelect();
    void CheckBoxEnvDivClick();
    void ComboBoxBrushTypeSelect();
    void RadioButtonVertexClick(int mode);
    void RadioButtonSelectPenClick(int erase);
    void EditFillWidthKeyUp();
    void ComboBoxFillWidthSelect();
    void UpDownFillWidthClick(bool up);

protected:
    void LoadOwnSettings(const CConfigFile& config) override;
    void SaveOwnSettings(CConfigFile& config) override;

private:
    void BuildHeader();
    void BuildBrushPanels();
    void BuildShapePanels();
    void BuildSelectPanels();
    void BuildOtherPanels();
    void FillItemLists();
    void BindHooks();
    void SetCreationDefaults();
    void PlacePanels();
    void EnableDivGaps();
    void UpdateStampPreviews();
    void DrawFillAlpha();
    CDidudControl* Control() const;
    CDidudSystem* System() const;

    TPanel* shown_ = nullptr;
};

extern TFormControl* FormControl;

}  // namespace vuvo
