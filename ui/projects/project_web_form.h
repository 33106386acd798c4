// TFormProjectWeb: the options of the project's web export: the box the pages are fitted into (square by
// default), the depth and format, cutting at the finish line, the page numbers, the rasterize options and
// the range of pages. Its box is kept in the "ProjectWebWindow" section between runs.
#pragma once

#include <optional>
#include <string>

#include "toolkit/form.h"
#include "ui/main/window_table.h"
#include "ui/projects/project_export.h"

namespace vuvo {

class CConfigFile;
class TBitBtn;
class TCheckBox;
class TComboBox;
class TEdit;
class TGroupBox;
class TUpDown;

inline constexpr int kProjectWebMaxSide = 5000;

// A side typed into the box: no whole number gives none, above 5000 shows "5000".
std::optional<std::u16string> ProjectWebSideText(const std::u16string& text);

struct TProjectWebRequest {
    bool nombreAvailable = false;  // the project prints page numbers
    int rangeMin = 1;
    int rangeMax = 1;
};

class TFormProjectWeb : public TForm, public ISettingsWriter {
public:
    explicit TFormProjectWeb(TComponent* owner);
    ~TFormProjectWeb() override;

    // The options on OK; false as well for a box side that is no whole number.
    bool Ask(const TProjectWebRequest& request, TProjectWebOptions* options);
    void SaveSettings() override;
    void LoadSettings(const CConfigFile& config);
    void SaveSettings(CConfigFile& config) const;

    TComboBox* ComboBoxWidth = nullptr;
    TComboBox* ComboBoxHeight = nullptr;
    TCheckBox* CheckBoxAspect = nullptr;
    TComboBox* ComboBoxBpp = nullptr;
    TComboBox* ComboBoxFormat = nullptr;
    TCheckBox* CheckBoxCut = nullptr;
    TCheckBox* CheckBoxNombre = nullptr;
    TCheckBox* CheckBoxIgnoreHalftone = nullptr;
    TCheckBox* CheckBoxIgnoreLayercolor = nullptr;
    TGroupBox* GroupBoxRange = nullptr;
    TEdit* EditBegin = nullptr;
    TUpDown* UpDownBegin = nullptr;
    TEdit* EditTo = nullptr;
    TUpDown* UpDownTo = nullptr;
    TBitBtn* BitBtnOk = nullptr;
    TBitBtn* BitBtnCancel = nullptr;

private:
    void SideChanged(TComboBox* from, TComboBox* to);
};

extern TFormProjectWeb* FormProjectWeb;

}  // namespace vuvo
