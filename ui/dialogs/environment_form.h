// TFormEnv: the environment settings dialog. It keeps no settings: the main window's command asks it with
// the settings as they are and takes the answer back on OK (ui/main/startup/environment_exchange.h). The
// dialog only enables the controls that depend on others and refuses OK while a folder name in use could
// not be a file name.
#pragma once

#include <string>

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

// Every value the dialog shows, as its controls hold it; the defaults are the designed ones.
struct TEnvSettings {
    bool thumbSave = false;
    bool thumbFolder = true;
    std::u16string thumbFolderName = u"_thumb_";
    std::u16string thumbWidth = u"256";  // as typed in the size box
    bool textSave = false;
    bool autoBackup = false;
    std::u16string backupFolderName = u"_backup_";
    bool autoSave = true;
    bool fontCaution = true;
    int tailMode = 0;
    int frameMarginX = 2;
    int frameMarginY = 6;
    int frameMarginUnit = 0;  // 0 mm, 1 pixels
    bool skipGrid = false;
    bool lock = false;
    std::u16string lockUser = u"UserName";
    bool naviHQ = true;
    bool fullPath = false;
    std::u16string paletteNames[kEnvPaletteNames];
    std::u16string layerNames[kEnvLayerNames];
    int rotDegIndex = 2;  // 90, 45, 30, 15 degrees
    int dragZoomType = 0;
    int dragZoomDir = 0;
    bool rightSpoit = false;
};

struct TEnvRequest {
    TEnvSettings settings;
    bool lockEditable = true;  // the lock switch and user change only while no document is open
};

// What the switches and folder names allow: the thumbnail folder and size with thumbnails on, its name
// with the folder on, the backup name with backups on; OK only while each name in use could be a file
// name. The status line says why a thumbnail folder name is refused (status 0) or says nothing (-1).
struct TEnvControlRules {
    bool thumbFolderEnabled = false;
    bool thumbWidthEnabled = false;
    bool thumbFolderNameEnabled = false;
    bool backupFolderNameEnabled = false;
    bool okEnabled = true;
    int status = -1;
};
TEnvControlRules EnvControlRules(const TEnvSettings& settings);

class TFormEnv : public TForm {
public:
    explicit TFormEnv(TComponent* owner);
    ~TFormEnv() override;

    bool Ask(const TEnvRequest& request, TEnvSettings* choice);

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

private:
    void FormCreate();
    void UpdateControl();
    void CheckBoxThumbFolderClick();
    // The six group names back to "--", "A" .. "E".
    void ButtonLabelInitClick();
    void Fill(const TEnvRequest& request);
    TEnvSettings Settings() const;
};

extern TFormEnv* FormEnv;

}  // namespace vuvo
