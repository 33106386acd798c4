/*
 * Shows the print options with a preview of the page, and carries the user's choice through to the
 * print job. PrintDocument is the way in: it asks for a PDF file when the system has no printer,
 * runs the dialog through Ask, then hands the chosen settings to PrintDocument_Print. Initialize
 * must succeed before the dialog is shown, because it reads the printer's capabilities into info_
 * and the document's size into the fields from which Geometry and Preview work. UpdateView draws
 * from those same fields and from the thumbnail made there.
 */
#include "ui/main/print/print_form.h"

#include <algorithm>
#include <cstdio>

#include "core/dialog/dialog.h"
#include "core/dialog/message_pump.h"
#include "core/files/file_name.h"
#include "core/geometry/units.h"
#include "core/image/image_view.h"
#include "core/text/string_helpers.h"
#include "core/text/text_encoding.h"
#include "engine/document/engine.h"
#include "toolkit/button.h"
#include "toolkit/combobox.h"
#include "toolkit/control_rows.h"
#include "toolkit/dialogs.h"
#include "toolkit/edit.h"
#include "toolkit/label.h"
#include "toolkit/paintbox.h"
#include "toolkit/printer.h"
#include "toolkit/statusbar.h"
#include "toolkit/updown.h"
#include "ui/languages/message_tables.h"
#include "ui/languages/own_texts.h"
#include "ui/main/child_form.h"
#include "ui/main/main_form.h"
#include "ui/main/print/print_document.h"
#include "ui/main/windows.h"
#include "view/preview/view_preview.h"

namespace vuvo {

TFormPrintOut* FormPrintOut = nullptr;

namespace {

constexpr uint32_t kPrintFormCheckerA = 0xFFFFFFFFu;
constexpr uint32_t kPrintFormCheckerB = 0xFFE8E8E8u;
constexpr uint32_t kPrintFormImageOutline = 0xFF0000FFu;
constexpr uint32_t kPrintFormPaperOutline = 0xFF000000u;
// The thumbnail is drawn at most this large a side; the outline keeps the true size.
constexpr int kPrintFormThumbLimit = 2048;

using K = TControlKind;

// One decimal for the length, whole pixels beside it: 21.0 and 2480 give "21.0 cm (2480 px)".
std::u16string PrintFormCm(double cm, int pixels) {
    char text[64];
    std::snprintf(text, sizeof text, "%.1f cm (%d px)", cm, pixels);
    return utf8_to_unicode(text);
}

void PrintFormOutline(CImage32& image, const NRECT& r, TBpp32 colour) {
    TOutlineLine lines[4];
    OutlineLines(r, lines);
    for (const TOutlineLine& l : lines) {
        // Equal y values mark a horizontal line; the others are drawn as vertical at x1. Both ends
        // are included, so the loops need each line's start to be no greater than its end.
        if (l.y1 == l.y2) {
            for (int x = l.x1; x <= l.x2; ++x) image.PixelSet(x, l.y1, colour, 128);
        } else {
            for (int y = l.y1; y <= l.y2; ++y) image.PixelSet(l.x1, y, colour, 128);
        }
    }
}

// Copies without scaling and clips each pixel to dst, so x and y may be negative: at x = -10 the
// first ten source columns are dropped. The clipping is needed because the pixel is then set with
// PixelSetNC at whatever position was computed.
void PrintFormCopy(CImage32& dst, const CImage32& src, int x, int y) {
    for (int sy = 0; sy < src.height; ++sy) {
        const int dy = y + sy;
        if (dy < 0 || dy >= dst.height) continue;
        for (int sx = 0; sx < src.width; ++sx) {
            const int dx = x + sx;
            if (dx >= 0 && dx < dst.width) dst.PixelSetNC(dx, dy, src.PixelGetNC(sx, sy));
        }
    }
}

}  // namespace

TFormPrintOut::TFormPrintOut(TComponent* owner) : TForm(owner) {
    DesignForm(*this, {u"FormPrintOut", u"印刷オプション", 463, 279});
    // Into fills the member pointers as the controls are built, so this must come before the
    // handlers are set and before FormCreate, which use them.
    BuildControls(*this, {
        {K::PaintBox, u"PaintBox", {}, {0, 0, 200, 256}, {}, Into(PaintBox)},
        {K::Label, u"LabelName", {}, {212, 4, 80, 16}, u"プリンタ名"},
        {K::Label, u"LabelReso", {}, {212, 42, 80, 16}, u"用紙解像度"},
        {K::Label, u"LabelSize", {}, {212, 62, 80, 16}, u"用紙サイズ"},
        {K::Label, u"LabelPaperWidth", {}, {228, 78, 80, 16}, u"幅"},
        {K::Label, u"LabelPaperHeight", {}, {228, 94, 80, 16}, u"高さ"},
        {K::Label, u"LabelMargin", {}, {212, 114, 80, 16}, u"マージン"},
        {K::Label, u"LabelMarginWidth", {}, {228, 130, 80, 16}, u"幅"},
        {K::Label, u"LabelMarginHeight", {}, {228, 146, 80, 16}, u"高さ"},
        {K::Label, u"LabelNum", {}, {212, 172, 80, 16}, u"印刷部数"},
        {K::Label, u"LabelPos", {}, {212, 200, 80, 16}, u"印刷位置"},
        {K::Label, u"LabelPrinterName", {}, {228, 20, 230, 16}, {}, Into(LabelPrinterName)},
        {K::Label, u"LabelDpi", {}, {300, 42, 150, 16}, {}, Into(LabelDpi)},
        {K::Label, u"LabelPaperX", {}, {270, 78, 180, 16}, {}, Into(LabelPaperX)},
        {K::Label, u"LabelPaperY", {}, {270, 94, 180, 16}, {}, Into(LabelPaperY)},
        {K::Label, u"LabelMarginX", {}, {270, 130, 180, 16}, {}, Into(LabelMarginX)},
        {K::Label, u"LabelMarginY", {}, {270, 146, 180, 16}, {}, Into(LabelMarginY)},
        {K::Edit, u"EditNum", {}, {300, 169, 60, 22}, {}, Into(EditNum)},
        {K::UpDown, u"UpDownNum", {}, {360, 169, 16, 22}, {}, Into(UpDownNum),
         {.min = 1, .max = 1000, .position = 1, .associate = u"EditNum"}},
        {K::ComboBox, u"ComboBoxPos", {}, {300, 197, 150, 22}, {}, Into(ComboBoxPos), {.style = csDropDownList}},
        {K::BitBtn, u"BitBtnOk", {}, {290, 230, 80, 25}, {}, Into(BitBtnOk), {.style = bkOK}},
        {K::BitBtn, u"BitBtnCancel", {}, {376, 230, 80, 25}, {}, Into(BitBtnCancel), {.style = bkCancel}},
        {K::StatusBar, u"StatusBar", {}, {}, {}, Into(StatusBar), {.flags = rfSimplePanel}},
    });

    PaintBox->OnPaint = [this](TObject*) { UpdateView(); };
    ComboBoxPos->OnChange = [this](TObject*) {
        UpdateView();
        PaintBox->Repaint();
    };
    OnActivate = [this](TObject*) {
        if (BitBtnOk->Enabled()) BitBtnOk->SetFocus();
    };
    OnResize = [this](TObject*) { PaintBox->Invalidate(); };
    FormCreate();
}

TFormPrintOut::~TFormPrintOut() = default;

std::u16string TFormPrintOut::Str(int n) const { return PrintOutStr(n); }

// The order of the items matters: the item's index is passed on as the position for PrintGeometry
// and for the print job. The first item is selected so that the index is valid from the start.
void TFormPrintOut::FormCreate() {
    ComboBoxPos->Items()->Clear();
    ComboBoxPos->Items()->Add(NStr(1));
    ComboBoxPos->Items()->Add(NStr(2));
    ComboBoxPos->SetItemIndex(0);
}

bool TFormPrintOut::Initialize(CDidudEngine* engine) {
    TPrinter* printer = Printer();
    const TPrinterCaps caps = printer ? printer->Caps() : TPrinterCaps();
    // A missing printer is replaced by empty caps, so one test covers no printer, one that is not
    // ready and one that reports no usable resolution or page.
    if (!printer || !printer->Ready() || caps.dpiX <= 0 || caps.dpiY <= 0 || caps.pageWidth <= 0 ||
        caps.pageHeight <= 0) {
        ShowDialog(Handle(), Str(0), kDialogWarning, kDialogOk);
        return false;
    }
    // The caps, the document's size and its resolution are set before Preview is called, because
    // the geometry is computed from them and the bitmaps below take their sizes from it.
    info_.SetCaps(caps);
    // Without an engine the size is 0, which makes UpdateView show an empty sheet with no image or
    // outline.
    docWidth_ = engine ? engine->width : 0;
    docHeight_ = engine ? engine->height : 0;
    docDpi_ = engine ? engine->Dpi() : 0;
    const TPreviewGeometry preview = Preview();
    paper_.Resize(preview.paper.w, preview.paper.h);
    thumbnail_.Resize(std::min(preview.image.w, kPrintFormThumbLimit), std::min(preview.image.h, kPrintFormThumbLimit));
    if (engine) {
        const HCURSOR cursor = BeginWaitCursor();
        DrawThumbnail(engine, &thumbnail_);
        EndWaitCursor(cursor);
    } else {
        thumbnail_.Fill(Bpp32(0xFFFFFFFFu));
    }
    const std::vector<UnicodeString> names = printer->Printers();
    const int index = printer->PrinterIndex();
    // An index outside the list, such as -1, falls back to the name the printer itself reports.
    LabelPrinterName->SetCaption(index >= 0 && index < static_cast<int>(names.size()) ? names[index]
                                                                                       : printer->PrinterName());
    LabelPaperX->SetCaption(PrintFormCm(info_.pageWidthCm, info_.pageWidth));
    LabelPaperY->SetCaption(PrintFormCm(info_.pageHeightCm, info_.pageHeight));
    LabelMarginX->SetCaption(PrintFormCm(Pixel2Cm(info_.offsetX, info_.dpiX), info_.offsetX));
    LabelMarginY->SetCaption(PrintFormCm(Pixel2Cm(info_.offsetY, info_.dpiY), info_.offsetY));
    LabelDpi->SetCaption(utf8_to_unicode(std::to_string(info_.dpiX)) + u" dpi");
    UpdateView();
    return true;
}

// Reads the position from the combo box on each call, so a new selection takes effect at the next
// preview without being stored.
TPrintGeometry TFormPrintOut::Geometry() const {
    return PrintGeometry(info_, docWidth_, docHeight_, docDpi_, ComboBoxPos->ItemIndex());
}

TPreviewGeometry TFormPrintOut::Preview() const {
    return PreviewGeometry(info_, Geometry(), PaintBox->Width(), PaintBox->Height());
}

void TFormPrintOut::UpdateView() {
    CImage32& surface = PaintBox->Surface();
    for (int y = 0; y < surface.height; ++y) {
        for (int x = 0; x < surface.width; ++x) {
            // Squares of 5 pixels alternate by the parity of their column and row: pixel (7, 3)
            // gives 1 + 0, the darker colour, and (7, 8) gives 1 + 1, the lighter.
            surface.PixelSetNC(x, y, Bpp32(((x / 5 + y / 5) & 1) ? kPrintFormCheckerB : kPrintFormCheckerA));
        }
    }
    // With no page size set there is nothing to place, so only the checkerboard is drawn.
    if (info_.pageWidth <= 0 || info_.pageHeight <= 0) return;
    const TPreviewGeometry preview = Preview();
    if (paper_.width != preview.paper.w || paper_.height != preview.paper.h) paper_.Resize(preview.paper.w, preview.paper.h);
    paper_.Fill(Bpp32(0xFFFFFFFFu));
    if (docWidth_ > 0) {
        // The image goes onto the sheet first and the sheet onto the surface afterwards. That cuts
        // off whatever hangs over the paper's edge, as it could not be if the image were drawn
        // straight onto the surface.
        PrintFormCopy(paper_, thumbnail_, preview.image.x, preview.image.y);
        PrintFormOutline(paper_, preview.image, Bpp32(kPrintFormImageOutline));
    }
    PrintFormCopy(surface, paper_, preview.paper.x, preview.paper.y);
    PrintFormOutline(surface, preview.paper, Bpp32(kPrintFormPaperOutline));
}

// Fills choice only when the user accepts; on a failed Initialize or a cancel it is left
// untouched.
bool TFormPrintOut::Ask(const TPrintRequest& request, TPrintChoice* choice) {
    if (!Initialize(request.engine)) return false;
    // The number of copies starts again at 1 each time, while the position keeps the last
    // selection. With oneCopy both controls for the number are disabled, so it stays 1.
    UpDownNum->SetPosition(1);
    UpDownNum->SetEnabled(!request.oneCopy);
    EditNum->SetEnabled(!request.oneCopy);
    if (ShowModal() != mrOk) return false;
    choice->copies = UpDownNum->Position();
    choice->position = ComboBoxPos->ItemIndex();
    // The job gets the same info_ the preview was drawn from, so both place the image by the same
    // page values.
    choice->info = info_;
    return true;
}

bool PrintFormChoosePdf(TPrinter& printer, const CDidudEngine& engine) {
    if (ShowDialog(MainForm ? MainForm->Handle() : nullptr, OwnStr(kOwnNoPrinter), kDialogInformation,
                   kDialogOkCancel) != kAnswerOk)
        return false;
    TSaveDialog dialog(MainForm);
    dialog.SetFilter(u"PDF (*.pdf)|*.pdf");
    dialog.SetDefaultExt(u"pdf");
    // An unnamed document offers its name as it is; any other is reduced to its file name before
    // the extension is changed.
    const std::u16string name = engine.name == u"Untitled" ? engine.name : GetFileName(engine.name);
    dialog.SetFileName(ChangeFileExt(name, u".pdf"));
    if (!dialog.Execute() || dialog.FileName().empty()) return false;
    std::u16string path = dialog.FileName();
    std::u16string ext = GetFileExt(path);
    ToLower(ext);
    // Compared in lower case, so "out.PDF" is kept, while "out.v2" becomes "out.v2.pdf".
    if (ext != u".pdf") path += u".pdf";
    printer.SetOutputFileName(path);
    // Resolution and page are set here, before the dialog opens, because Initialize reads them
    // back through Caps. A cancel above returns before the printer has been changed.
    printer.SetResolution(300);
    printer.SetPage(210.0, 297.0, 5.0, 5.0);
    return true;
}

void PrintDocument() {
    TMDIChild* child = ActiveDocument();
    if (!child || !FormPrintOut) return;
    CDidudEngine* engine = child->Engine();
    TPrinter* system = Printer();
    // A file is asked for only when no printer is installed and no output file has been set
    // already.
    const bool toPdf = system && system->Printers().empty() && system->OutputFileName().empty();
    if (toPdf && !PrintFormChoosePdf(*system, *engine)) return;
    // The next print asks for its own file again.
    struct PdfReset {
        TPrinter* printer;
        ~PdfReset() {
            if (printer) printer->SetOutputFileName(u"");
        }
    } reset{toPdf ? system : nullptr};
    TPrintChoice choice;
    if (!FormPrintOut->Ask(TPrintRequest{engine}, &choice)) return;
    TPrinter* printer = Printer();
    // Set before PrintDocument_Print, which opens the job.
    printer->SetNumCopies(choice.copies);
    PrintDocument_Print(printer, engine, choice.info, choice.position);
}

}  // namespace vuvo
