// The option dialogs of turning a document into a flat image or a file: transparency and JPEG quality of an
// image export (TFormExport), the PSD writer's options (TFormPSDOption), the options of composing a
// document into one image (TFormRasterizeOption) and the style of the dither screen (TFormDither).
//
// Each is one form made at start-up and reached through its global. They hold no document data: a caller
// sets the controls, shows the dialog modally and reads the controls back after OK.
#pragma once

#include <optional>
#include <string>

#include "toolkit/form.h"
#include "ui/main/document/document_dialogs.h"
#include "ui/main/window_table.h"

namespace vuvo {

class CDidudEngine;
class TBitBtn;
class TCheckBox;
class TComboBox;
class TEdit;
class TGroupBox;
class TLabel;
class TStatusBar;
class TTrackBar;
class TUpDown;

// The status text of the export dialog: "1024 * 768 (32bpp)".
std::u16string ExportSizeCaption(int width, int height);
// The quality label: the value and "%", red below 80.
struct TExportQualityText {
    std::u16string text;
    bool red = false;
};
TExportQualityText ExportQualityText(int position);
// A whole number, the whole text; none otherwise (the rasterize dialog's size edits, the halftone lines).
std::optional<int> ExportDialogInteger(const std::u16string& text);

class TFormExport : public TForm {
public:
    explicit TFormExport(TComponent* owner);
    ~TFormExport() override;

    void FormShow();
    // The active document's size in the status bar; without one the text stays.
    void UpdateCaption();
    void TrackBarJpegChange();

    TCheckBox* CheckBoxAlpha = nullptr;
    TLabel* LabelJpeg = nullptr;
    TLabel* LabelJpegValue = nullptr;
    TTrackBar* TrackBarJpeg = nullptr;
    TStatusBar* StatusBar = nullptr;
    TBitBtn* BitBtnOk = nullptr;
    TBitBtn* BitBtnCancel = nullptr;
};

class TFormPSDOption : public TForm, public ISettingsWriter {
public:
    explicit TFormPSDOption(TComponent* owner);
    ~TFormPSDOption() override;

    // Depth and text choices follow the combine box; the halftone box follows the active document. Nothing
    // without an active document.
    void UpdateControl();
    void UpdateControl(const CDidudEngine* engine);
    void EnableRange(bool on);
    void SaveConfig();
    void SaveSettings() override { SaveConfig(); }

    TCheckBox* CheckBoxCompress = nullptr;
    TCheckBox* CheckBoxCombine = nullptr;
    TLabel* LabelDepth = nullptr;
    TComboBox* ComboBoxBpp = nullptr;
    TCheckBox* CheckBoxColor = nullptr;
    TCheckBox* CheckBoxHalftone = nullptr;
    TCheckBox* CheckBoxIgnoreText = nullptr;
    TGroupBox* GroupBoxRange = nullptr;
    TEdit* EditBegin = nullptr;
    TUpDown* UpDownBegin = nullptr;
    TLabel* LabelKara = nullptr;
    TEdit* EditTo = nullptr;
    TUpDown* UpDownTo = nullptr;
    TBitBtn* BitBtnOk = nullptr;
    TBitBtn* BitBtnCancel = nullptr;

private:
    void FormCreate();
};

class TFormRasterizeOption : public TForm, public IRasterizeOptionDialog {
public:
    explicit TFormRasterizeOption(TComponent* owner);
    ~TFormRasterizeOption() override;

    // The depth box enabled at the preselected depth, the two boxes enabled as the request says (their
    // checks kept from the last time); shown modally, the controls read back on OK.
    bool Ask(const TRasterizeRequest& request, TRasterizeChoice* choice) override;

    void CheckBoxResizeClick();
    void UpdateControl() { CheckBoxResizeClick(); }
    // Writes "Width" and "Height" only when both edits hold whole numbers.
    void SaveConfig();

    TLabel* LabelDepth = nullptr;
    TComboBox* ComboBoxBpp = nullptr;
    TCheckBox* CheckBoxColor = nullptr;
    TCheckBox* CheckBoxHalftone = nullptr;
    TCheckBox* CheckBoxResize = nullptr;
    TGroupBox* GroupBox = nullptr;
    TLabel* LabelWidth = nullptr;
    TEdit* EditWidth = nullptr;
    TLabel* LabelWidthPx = nullptr;
    TLabel* LabelHeight = nullptr;
    TEdit* EditHeight = nullptr;
    TLabel* LabelHeightPx = nullptr;
    TStatusBar* StatusBar = nullptr;
    TBitBtn* BitBtnOk = nullptr;
    TBitBtn* BitBtnCancel = nullptr;

private:
    void FormCreate();
};

class TFormDither : public TForm, public IDitherUpdate {
public:
    explicit TFormDither(TComponent* owner);
    ~TFormDither() override;

    void ComboBoxStyleChange();
    // Brings the application's dither screen up to date for a document: nothing unless forced, the style
    // changed or the document's resolution differs from the screen's.
    void DitherUpdate(CDidudEngine& engine, bool force) override;

    TLabel* LabelStyle = nullptr;
    TComboBox* ComboBoxStyle = nullptr;
    TLabel* LabelLine = nullptr;
    TComboBox* ComboBoxHalftoneLine = nullptr;
    TStatusBar* StatusBar = nullptr;
    TBitBtn* BitBtnOk = nullptr;
    TBitBtn* BitBtnCancel = nullptr;
};

extern TFormExport* FormExport;
extern TFormPSDOption* FormPSDOption;
extern TFormRasterizeOption* FormRasterizeOption;
extern TFormDither* FormDither;

}  // namespace vuvo
