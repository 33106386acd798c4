// TFormPrintOut: the print options window. It shows the printer's name, resolution, paper and margins,
// a preview of where the document lands on the paper (the print's own geometry, print_geometry.h), and
// answers the number of copies and the position. PrintDocument is the File menu's print command around it.
#pragma once

#include "core/dialog/print_layout.h"
#include "core/image/image32.h"
#include "toolkit/form.h"
#include "ui/main/print/print_geometry.h"

namespace vuvo {

class CDidudEngine;
class TPrinter;
class TBitBtn;
class TComboBox;
class TEdit;
class TLabel;
class TPaintBox;
class TStatusBar;
class TUpDown;

struct TPrintRequest {
    CDidudEngine* engine = nullptr;  // the document to print; none previews white
    bool oneCopy = false;            // the copies stay at 1 (a job of many documents)
};
struct TPrintChoice {
    int copies = 1;
    int position = 0;    // kPrintUpperLeft, kPrintCenter
    CPrintOutInfo info;  // the printer's page as the window read it
};

class TFormPrintOut : public TForm {
public:
    explicit TFormPrintOut(TComponent* owner);
    ~TFormPrintOut() override;

    // Reads the printer, prepares the window for the request's document and shows it; false, after the
    // warning "Cannot get printer", when no printer can take a job or it reports no usable page.
    bool Ask(const TPrintRequest& request, TPrintChoice* choice);

    // The geometry the preview shows and the print takes.
    TPrintGeometry Geometry() const;
    TPreviewGeometry Preview() const;

    TPaintBox* PaintBox = nullptr;
    TLabel* LabelPrinterName = nullptr;
    TLabel* LabelDpi = nullptr;
    TLabel* LabelPaperX = nullptr;
    TLabel* LabelPaperY = nullptr;
    TLabel* LabelMarginX = nullptr;
    TLabel* LabelMarginY = nullptr;
    TEdit* EditNum = nullptr;
    TUpDown* UpDownNum = nullptr;
    TComboBox* ComboBoxPos = nullptr;
    TBitBtn* BitBtnOk = nullptr;
    TBitBtn* BitBtnCancel = nullptr;
    TStatusBar* StatusBar = nullptr;

private:
    bool Initialize(CDidudEngine* engine);
    // Redraws the preview for the chosen position.
    void UpdateView();
    void FormCreate();
    std::u16string Str(int n) const;
    UnicodeString NStr(int n) const { return UnicodeString(Str(n)); }

    CPrintOutInfo info_;
    CImage32 paper_;
    CImage32 thumbnail_;
    int docWidth_ = 0;
    int docHeight_ = 0;
    int docDpi_ = 0;
};

extern TFormPrintOut* FormPrintOut;

// The print command: the options window for the active document, then the job on Printer(). Nothing
// without a document window, a printer or an OK.
void PrintDocument();
// Without a printer of the system, the user can still print: to a PDF file of A4 at 300 dpi, chosen here
// (the file name proposed from the document's), with the same preview. False when the user declines.
bool PrintFormChoosePdf(TPrinter& printer, const CDidudEngine& engine);

}  // namespace vuvo
