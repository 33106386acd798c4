// TFormNew: the new-document dialog. The Size page gives a canvas in pixel, cm or inch at a resolution,
// the first layer's kind, the paper and a paper preset; the Template page an existing document of the
// template folder. It makes nothing itself: the main window reads its choice on OK.
#pragma once

#include <optional>
#include <string>

#include "core/pixel/pixel.h"
#include "fileformats/xml/canvas_styles.h"
#include "toolkit/form.h"
#include "toolkit/unit_size_manager.h"
#include "ui/main/window_table.h"

namespace vuvo {

class TBitBtn;
class TButton;
class TComboBox;
class TEdit;
class TLabel;
class TListBox;
class TPageControl;
class TStatusBar;
class TTabSheet;

inline constexpr int kPaperPresetCount = 23;

// The width and height in cm of a paper preset, as written in the table ("21.0"); false (texts untouched)
// outside 0 .. 22.
bool GetTemplateSize(std::u16string& width, std::u16string& height, int index);

// A whole number, the whole text (blanks around it allowed); none otherwise.
std::optional<int> NewFormInteger(const std::u16string& text);
std::optional<double> NewFormNumber(const std::u16string& text);

// What OK on the Size page asks the main window to make; none when a number does not parse.
struct TNewDocumentChoice {
    int width = 0;
    int height = 0;
    int dpi = 600;
    int32_t layerType = 2;
    bool paperOpaque = false;
    TBpp32 paperColour{0xFFFFFFFFu};
    int templateKind = -1;
    TDidudStyle style;
};

class TFormNew : public TForm, public ISettingsWriter {
public:
    explicit TFormNew(TComponent* owner);
    ~TFormNew() override;

    void UpdateStyle();
    void UpdateControl();
    void UpdateStatusCaption();
    void UpdateDpi();
    void ComboBoxTypeSelect();
    void ListBoxStyleClick();
    void ButtonDeleteClick();
    void UpdateTemplateList();
    void ButtonTemplateClick();
    // The full path of the chosen template when it exists, else empty.
    std::u16string TemplateFilename() const;
    std::optional<TNewDocumentChoice> SizeChoice() const;
    // The settings and presets of the last run, from the main window's store (at creation), and back there
    // at shut-down (new_form_config.cpp). Nothing without a main window.
    void LoadConfig();
    void SaveConfig();
    void SaveSettings() override { SaveConfig(); }

    CUnitSizeManager size;
    CDidudStyles styles;
    TBpp32 paperColour{0xFFFFFFFFu};
    std::u16string templateFolder;

    TPageControl* PageControl = nullptr;
    TTabSheet* TabSheetSize = nullptr;
    TTabSheet* TabSheetTemplate = nullptr;
    TEdit* EditWidth = nullptr;
    TEdit* EditHeight = nullptr;
    TComboBox* ComboBoxX = nullptr;
    TComboBox* ComboBoxY = nullptr;
    TComboBox* ComboBoxDpi = nullptr;
    TComboBox* ComboBoxType = nullptr;
    TComboBox* ComboBoxLayer = nullptr;
    TComboBox* ComboBoxAlpha = nullptr;
    TListBox* ListBoxStyle = nullptr;
    TButton* ButtonDelete = nullptr;
    TListBox* ListBoxTemplate = nullptr;
    TButton* ButtonTemplate = nullptr;
    TBitBtn* BitBtnOk = nullptr;
    TBitBtn* BitBtnCancel = nullptr;
    TStatusBar* StatusBar = nullptr;

private:
    int Dpi(bool* ok) const;
};

extern TFormNew* FormNew;

}  // namespace vuvo
