// TFormEnv: the environment settings dialog. It keeps no settings: the main window's command fills its
// controls, shows it and takes the controls back on OK (ui/main/startup/environment_exchange.h). The dialog only
// enables the controls that depend on others and refuses OK while a folder name in use could not be a
// file name.
#pragma once

#include "toolkit/form.h"

namespace vuvo {

class TBitBtn;
class TButton;
class TCheckBox;
class TComboBox;
class TEdit;
class TLabel;
class TPageControl;
class TStatusBar;
class TTabSheet;
class TUpDown;

inline constexpr int kEnvPaletteNames = 6;
inline constexpr int kEnvLayerNames = 14;

class TFormEnv : public TForm {
public:
    explicit TFormEnv(TComponent* owner);
    ~TFormEnv() override;

    void FormCreate();
    // The enabling and folder-name rule.
    void UpdateControl();
    void CheckBoxThumbFolderClick();
    // The six group names back to "--", "A" .. "E".
    void ButtonLabelInitClick();

    TPageControl* PageControl = nullptr;
    TTabSheet* TabSheetSave = nullptr;
    TTabSheet* TabSheetGroup = nullptr;
    TTabSheet* TabSheetLayer = nullptr;
    TTabSheet* TabSheetOther = nullptr;
    TTabSheet* TabSheetOther2 = nullptr;
    TCheckBox* CheckBoxThumb = nullptr;
    TCheckBox* CheckBoxThumbFolder = nullptr;
    TEdit* EditFolderThumb = nullptr;
    TComboBox* ComboBoxLong = nullptr;
    TCheckBox* CheckBoxText = nullptr;
    TCheckBox* CheckBoxBackup = nullptr;
    TEdit* EditFolderBackup = nullptr;
    TCheckBox* CheckBoxAutoSave = nullptr;
    TEdit* EditPalette[kEnvPaletteNames] = {};  // EditPalette__, EditPaletteA .. EditPaletteE
    TButton* ButtonLabelInit = nullptr;
    TEdit* EditLayer[kEnvLayerNames] = {};  // EditLayer1 .. EditLayer14
    TEdit* EditFrameMarginX = nullptr;
    TUpDown* UpDownFrameMarginX = nullptr;
    TEdit* EditFrameMarginY = nullptr;
    TUpDown* UpDownFrameMarginY = nullptr;
    TComboBox* ComboBoxFrameMarginUnit = nullptr;
    TCheckBox* CheckBoxSkipGrid = nullptr;
    TCheckBox* CheckBoxLock = nullptr;
    TEdit* EditLockUser = nullptr;
    TLabel* LabelLockUser = nullptr;
    TCheckBox* CheckBoxNavi = nullptr;
    TCheckBox* CheckBoxFullPath = nullptr;
    TCheckBox* CheckBoxFontCaution = nullptr;
    TComboBox* ComboBoxTail = nullptr;
    TComboBox* ComboBoxRotDeg = nullptr;
    TComboBox* ComboBoxDragType = nullptr;
    TComboBox* ComboBoxDragDir = nullptr;
    TCheckBox* CheckBoxRightSpoit = nullptr;
    TBitBtn* BitBtnOk = nullptr;
    TBitBtn* BitBtnCancel = nullptr;
    TStatusBar* StatusBar = nullptr;
};

extern TFormEnv* FormEnv;

}  // namespace vuvo
