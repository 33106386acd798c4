// TFormNew: the new-document dialog. The Size page gives a canvas in pixel, cm or inch at a resolution,
// the first layer's kind, the paper and a paper preset; the Template page an existing document of the
// template folder. It makes nothing itself: the main window asks it and makes what it answers.
#pragma once

#include <optional>
#include <string>

#include "core/pixel/pixel.h"
#include "fileformats/xml/canvas_styles.h"
#include "toolkit/form.h"
#include "toolkit/unit_size_manager.h"
#include "ui/main/window_table.h"

namespace vuvo {

class CConfigFile;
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

// What OK asks the main window to make: a document of a size, or one from a template file.
struct TNewDocumentChoice {
    int width = 0;
    int height = 0;
    int dpi = 600;
    int32_t layerType = 2;
    bool paperOpaque = false;
    TBpp32 paperColour{0xFFFFFFFFu};
    int templateKind = -1;
    TDidudStyle style;
    std::u16string templatePath;  // not empty: open this file instead of making a size
};

struct TNewDocumentRequest {
    std::u16string templateFolder;  // where the Template page lists ".pmp" files; empty: none
};

// What a page shows and allows: OK on the Template page needs a chosen file, and the status line says so
// instead of the size.
struct TNewFormPage {
    bool templatePage = false;
    int templateCount = 0;
    int templateIndex = -1;
    double pixelWidth = 0.0;  // the size in pixels the edits stand for
    double pixelHeight = 0.0;
};
bool NewFormOkEnabled(const TNewFormPage& page);
std::u16string NewFormStatusText(const TNewFormPage& page);
// A recent style as its list shows it, each side in its own unit: "21.00 cm * 29.80 cm (600 dpi)".
std::u16string NewFormStyleText(const TDidudStyle& style);

// The Size page as the user left it.
struct TNewFormSize {
    std::u16string width;  // the edits' texts, in unitX and unitY
    std::u16string height;
    std::u16string dpi;
    int unitX = 0;
    int unitY = 0;
    double pixelWidth = 0.0;
    double pixelHeight = 0.0;
    int layerIndex = 2;  // the layer box: 0 .. 3
    int paperIndex = 0;  // the paper box: 0 transparent, 1 opaque
    int presetIndex = -1;
    TBpp32 paperColour{0xFFFFFFFFu};
};
// The choice of the Size page; none when a number does not parse.
std::optional<TNewDocumentChoice> NewFormSizeChoice(const TNewFormSize& size);

class TFormNew : public TForm, public ISettingsWriter {
public:
    explicit TFormNew(TComponent* owner);
    ~TFormNew() override;

    // Shows the dialog on the request; true with the choice after OK on a page that can make something.
    // A size chosen is kept at the top of the recent styles.
    bool Ask(const TNewDocumentRequest& request, TNewDocumentChoice* choice);
    void SaveSettings() override { SaveConfig(); }

    CDidudStyles styles;
    TBpp32 paperColour{0xFFFFFFFFu};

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
    // The settings and presets of the last run, from the main window's store (at creation), and back there
    // at shut-down (new_form_config.cpp). Nothing without a main window.
    void LoadConfig();
    void SaveConfig();
    friend void NewFormLoadConfig(TFormNew& form, const CConfigFile& config, const std::u16string& folder);
    friend void NewFormSaveConfig(const TFormNew& form, CConfigFile& config, const std::u16string& folder);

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
    TNewFormPage Page() const;
    TNewFormSize Size() const;
    std::optional<int> Dpi() const;

    CUnitSizeManager size;
    std::u16string templateFolder;
};

extern TFormNew* FormNew;

}  // namespace vuvo
