// The option dialogs of turning a document into a flat image or a file: transparency and JPEG quality of an
// image export (TFormExport), the PSD writer's options (TFormPSDOption), the options of composing a
// document into one image (TFormRasterizeOption) and the style of the dither screen (TFormDither).
//
// Each is one form made at start-up and reached through its global. They hold no document data: a caller
// asks one with a request and reads its answer after OK; the rules the controls follow are the free
// functions below.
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

struct TExportRequest {
    bool alpha = false;         // the transparency box as checked before
    bool alphaOffered = false;  // the format keeps transparency
    int quality = 0;            // JPEG quality 5 .. 95; 0 for a format without it
    int width = 0;              // the size line; 0 leaves the line as it was
    int height = 0;
};
struct TExportChoice {
    bool alpha = false;
    int quality = 0;  // the request's when it has none
};

class TFormExport : public TForm {
public:
    explicit TFormExport(TComponent* owner);
    ~TFormExport() override;

    bool Ask(const TExportRequest& request, TExportChoice* choice);

    TCheckBox* CheckBoxAlpha = nullptr;
    TLabel* LabelJpeg = nullptr;
    TLabel* LabelJpegValue = nullptr;
    TTrackBar* TrackBarJpeg = nullptr;
    TStatusBar* StatusBar = nullptr;
    TBitBtn* BitBtnOk = nullptr;
    TBitBtn* BitBtnCancel = nullptr;

private:
    void FormShow();
    // The size line of the document asked for; without one the text stays.
    void UpdateCaption();
    void TrackBarJpegChange();

    TExportRequest request_;
};

// ---- PSD options ----
struct TPSDRequest {
    int usedColor = 32;            // the document's colours: 8 grey only, 32 colour (CDidudEngine::UsedColor)
    bool includeHalftone = false;  // some layer has a screen: the ignore-screen box applies
    bool colouredLayers = false;   // the black-or-white box applies
    bool severalLayers = false;    // combining applies
    bool range = false;            // the page range applies
    // The comic project's export: the layers always combined, the depth offered, and the page range
    // rangeMin .. rangeMax proposed as rangeFrom .. rangeTo.
    bool project = false;
    int rangeMin = 1;
    int rangeMax = 1;
    int rangeFrom = 1;
    int rangeTo = 1;
};
struct TPSDChoice {
    bool compress = true;
    bool combine = true;
    int bppIndex = 0;  // 0 32-bit colour, 1 8-bit grey; read only when combining
    bool forceColor = false;
    bool ignoreHalftone = false;
    bool ignoreText = false;
    int rangeFrom = 1;  // read only with a range
    int rangeTo = 0;
};
// What the controls allow: the depth, and ignoring text, only when combining; the depth follows the
// document's colours then, else it stays as chosen.
struct TPSDOptionRules {
    bool depthEnabled = false;
    bool ignoreTextEnabled = false;
    bool halftoneEnabled = false;
    int bppIndex = 0;
};
TPSDOptionRules PSDOptionRules(const TPSDRequest& request, bool combine, int bppIndex);

class TFormPSDOption : public TForm, public ISettingsWriter {
public:
    explicit TFormPSDOption(TComponent* owner);
    ~TFormPSDOption() override;

    bool Ask(const TPSDRequest& request, TPSDChoice* choice);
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
    // Depth and text choices follow the combine box, the screen box the document; nothing before the
    // first request.
    void UpdateControl();
    void EnableRange(bool on);
    void SaveConfig();

    std::optional<TPSDRequest> request_;
};

// ---- Rasterize options ----
// The box of "resize after rasterizing": both edits whole numbers; none otherwise.
struct TRasterizeSize {
    int width = 0;
    int height = 0;
};
std::optional<TRasterizeSize> RasterizeChoiceSize(const TRasterizeChoice& choice);

class TFormRasterizeOption : public TForm, public IRasterizeOptionDialog {
public:
    explicit TFormRasterizeOption(TComponent* owner);
    ~TFormRasterizeOption() override;

    // The depth box enabled at the preselected depth, the two boxes enabled as the request says (their
    // checks kept from the last time); shown modally, the controls read back on OK.
    bool Ask(const TRasterizeRequest& request, TRasterizeChoice* choice) override;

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
    void CheckBoxResizeClick();
    void UpdateControl() { CheckBoxResizeClick(); }
    TRasterizeChoice Choice() const;
    // Writes "Width" and "Height" only when both edits hold whole numbers.
    void SaveConfig();
};

// ---- Dither screen ----
struct TDitherRequest {
    int style = 0;  // 0 halftone, else the other kinds of TDither
    std::u16string lines = u"60";
};
struct TDitherChoice {
    int style = 0;
    std::u16string lines;  // as typed
};
// Whether a document needs the application's screen made again: forced, another style than halftone, or
// a halftone screen of another resolution or kind.
bool DitherNeedsUpdate(bool force, int style, int screenType, int screenDpi, int documentDpi);

class TFormDither : public TForm, public IDitherUpdate {
public:
    explicit TFormDither(TComponent* owner);
    ~TFormDither() override;

    bool Ask(const TDitherRequest& request, TDitherChoice* choice);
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

private:
    void ComboBoxStyleChange();
};

extern TFormExport* FormExport;
extern TFormPSDOption* FormPSDOption;
extern TFormRasterizeOption* FormRasterizeOption;
extern TFormDither* FormDither;

}  // namespace vuvo
