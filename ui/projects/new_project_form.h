// TFormNewProject: the settings of a comic project (page count, first page number, binding side, page
// numbers, and the paper of its pages), for File > New Project and for the project window's Property
// command. It keeps nothing between uses and changes no project: the caller copies its answer in with
// NewProjectSetSetting.
#pragma once

#include <string>

#include "toolkit/form.h"
#include "toolkit/unit_size_manager.h"

namespace vuvo {

class CDidudProjectView;
class TBitBtn;
class TCheckBox;
class TComboBox;
class TEdit;
class TGroupBox;
class TLabel;
class TStatusBar;

// The comic presets the type list offers (the first two rows of the paper presets).
inline constexpr int kNewProjectPresetCount = 2;

struct TNewProjectRequest {
    std::u16string caption;
    // File > New Project: the page count may be set, and the first comic preset is proposed. Otherwise the
    // project's own values are shown, its page count greyed.
    bool newProject = true;
    const CDidudProjectView* project = nullptr;
};

// The dialog as OK left it: the texts as typed, the lists' indexes.
struct TNewProjectChoice {
    std::u16string pageNum = u"8";
    std::u16string pageBegin = u"1";
    int pageDir = 0;
    bool nombre = false;
    std::u16string width;
    std::u16string height;
    std::u16string dpi = u"600";
    int unitX = 0;
    int unitY = 0;
    int type = 0;
    int layerType = 0;
};

// Copies the choice into the project in three groups: the page count (when setPageCount) and the first
// page; direction, numbers, width, height and dpi; the units, type and layer. A text that is not a number
// ends its group there, the later groups still run. Counts and sizes are held to the project's limits.
void NewProjectSetSetting(const TNewProjectChoice& choice, bool setPageCount, CDidudProjectView& project);
// The status line: the pixel size, rounded.
std::u16string NewProjectStatusText(double pixelWidth, double pixelHeight);

class TFormNewProject : public TForm {
public:
    explicit TFormNewProject(TComponent* owner);
    ~TFormNewProject() override;

    bool Ask(const TNewProjectRequest& request, TNewProjectChoice* choice);

    // The first comic preset in cm; the other settings keep what the dialog showed last.
    void InitTemplate();
    // The project's paper, direction and numbers (not its page count or first page).
    void GetSetting(const CDidudProjectView& project);
    TNewProjectChoice Choice() const;
    double PixelWidth() const { return size.PixelWidth(); }
    double PixelHeight() const { return size.PixelHeight(); }

    TGroupBox* GroupBoxProject = nullptr;
    TLabel* LabelPageNum = nullptr;
    TComboBox* ComboBoxPageNum = nullptr;
    TComboBox* ComboBoxPageBegin = nullptr;
    TComboBox* ComboBoxFeed = nullptr;
    TCheckBox* CheckBoxNombre = nullptr;
    TGroupBox* GroupBoxPage = nullptr;
    TEdit* EditWidth = nullptr;
    TEdit* EditHeight = nullptr;
    TComboBox* ComboBoxX = nullptr;
    TComboBox* ComboBoxY = nullptr;
    TComboBox* ComboBoxDpi = nullptr;
    TComboBox* ComboBoxType = nullptr;
    TComboBox* ComboBoxLayer = nullptr;
    TStatusBar* StatusBar = nullptr;
    TBitBtn* BitBtnOk = nullptr;
    TBitBtn* BitBtnCancel = nullptr;

private:
    void UpdateUSM(const std::u16string& width, const std::u16string& height);
    void ComboBoxTypeSelect();
    void UpdateDpi();
    void UpdateStatusCaption();

    CUnitSizeManager size;
};

extern TFormNewProject* FormNewProject;

}  // namespace vuvo
