#include "ui/main/print/print_form.h"

#include <algorithm>
#include <cstdio>

#include "core/dialog/dialog.h"
#include "core/dialog/message_pump.h"
#include "core/geometry/units.h"
#include "core/image/image_view.h"
#include "core/text/text_encoding.h"
#include "engine/document/engine.h"
#include "toolkit/button.h"
#include "toolkit/combobox.h"
#include "toolkit/edit.h"
#include "toolkit/label.h"
#include "toolkit/paintbox.h"
#include "toolkit/printer.h"
#include "toolkit/statusbar.h"
#include "toolkit/updown.h"
#include "ui/languages/message_tables.h"
#include "ui/main/child_form.h"
#include "ui/main/main_form.h"
#include "ui/main/print/print_document.h"
#include "view/preview/view_preview.h"
#include "ui/main/windows.h"

namespace vuvo {

TFormPrintOut* FormPrintOut = nullptr;

namespace {

constexpr uint32_t kPrintFormCheckerA = 0xFFFFFFFFu;
constexpr uint32_t kPrintFormCheckerB = 0xFFE8E8E8u;
constexpr uint32_t kPrintFormImageOutline = 0xFF0000FFu;
constexpr uint32_t kPrintFormPaperOutline = 0xFF000000u;
// The thumbnail is drawn at most this large a side; the outline keeps the true size.
constexpr int kPrintFormThumbLimit = 2048;

template <class T>
T* PrintFormControl(TComponent* owner, const char16_t* name, int x, int y, int w, int h) {
    auto* c = new T(owner);
    c->SetName(name);
    c->SetParent(static_cast<TWinControl*>(owner));
    c->SetBounds(x, y, w, h);
    return c;
}

std::u16string PrintFormCm(double cm, int pixels) {
    char text[64];
    std::snprintf(text, sizeof text, "%.1f cm (%d px)", cm, pixels);
    return utf8_to_unicode(text);
}

void PrintFormOutline(CImage32& image, const NRECT& r, TBpp32 colour) {
    TOutlineLine lines[4];
    OutlineLines(r, lines);
    for (const TOutlineLine& l : lines) {
        if (l.y1 == l.y2) {
            for (int x = l.x1; x <= l.x2; ++x) image.PixelSet(x, l.y1, colour, 128);
        } else {
            for (int y = l.y1; y <= l.y2; ++y) image.PixelSet(l.x1, y, colour, 128);
        }
    }
}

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
    SetName(u"FormPrintOut");
    SetCaption(u"印刷オプション");
    SetBorderStyle(bsDialog);
    SetPosition(poMainFormCenter);
    SetClientWidth(463);
    SetClientHeight(279);
    PaintBox = PrintFormControl<TPaintBox>(this, u"PaintBox", 0, 0, 200, 256);
    struct Caption {
        const char16_t* name;
        const char16_t* text;
        int x, y;
    };
    for (const Caption& c : {Caption{u"LabelName", u"プリンタ名", 212, 4}, Caption{u"LabelReso", u"用紙解像度", 212, 42},
                             Caption{u"LabelSize", u"用紙サイズ", 212, 62}, Caption{u"LabelPaperWidth", u"幅", 228, 78},
                             Caption{u"LabelPaperHeight", u"高さ", 228, 94}, Caption{u"LabelMargin", u"マージン", 212, 114},
                             Caption{u"LabelMarginWidth", u"幅", 228, 130}, Caption{u"LabelMarginHeight", u"高さ", 228, 146},
                             Caption{u"LabelNum", u"印刷部数", 212, 172}, Caption{u"LabelPos", u"印刷位置", 212, 200}}) {
        PrintFormControl<TLabel>(this, c.name, c.x, c.y, 80, 16)->SetCaption(c.text);
    }
    LabelPrinterName = PrintFormControl<TLabel>(this, u"LabelPrinterName", 228, 20, 230, 16);
    LabelDpi = PrintFormControl<TLabel>(this, u"LabelDpi", 300, 42, 150, 16);
    LabelPaperX = PrintFormControl<TLabel>(this, u"LabelPaperX", 270, 78, 180, 16);
    LabelPaperY = PrintFormControl<TLabel>(this, u"LabelPaperY", 270, 94, 180, 16);
    LabelMarginX = PrintFormControl<TLabel>(this, u"LabelMarginX", 270, 130, 180, 16);
    LabelMarginY = PrintFormControl<TLabel>(this, u"LabelMarginY", 270, 146, 180, 16);
    EditNum = PrintFormControl<TEdit>(this, u"EditNum", 300, 169, 60, 22);
    UpDownNum = PrintFormControl<TUpDown>(this, u"UpDownNum", 360, 169, 16, 22);
    UpDownNum->SetMin(1);
    UpDownNum->SetMax(1000);
    UpDownNum->SetAssociate(EditNum);
    UpDownNum->SetPosition(1);
    ComboBoxPos = PrintFormControl<TComboBox>(this, u"ComboBoxPos", 300, 197, 150, 22);
    ComboBoxPos->SetStyle(csDropDownList);
    BitBtnOk = PrintFormControl<TBitBtn>(this, u"BitBtnOk", 290, 230, 80, 25);
    BitBtnOk->SetKind(bkOK);
    BitBtnCancel = PrintFormControl<TBitBtn>(this, u"BitBtnCancel", 376, 230, 80, 25);
    BitBtnCancel->SetKind(bkCancel);
    StatusBar = new TStatusBar(this);
    StatusBar->SetName(u"StatusBar");
    StatusBar->SetParent(this);
    StatusBar->SetSimplePanel(true);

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
    if (!FormPrintOut) FormPrintOut = this;
}

TFormPrintOut::~TFormPrintOut() {
    if (FormPrintOut == this) FormPrintOut = nullptr;
}

std::u16string TFormPrintOut::Str(int n) const { return PrintOutStr(n); }

void TFormPrintOut::FormCreate() {
    ComboBoxPos->Items()->Clear();
    ComboBoxPos->Items()->Add(NStr(1));
    ComboBoxPos->Items()->Add(NStr(2));
    ComboBoxPos->SetItemIndex(0);
}

bool TFormPrintOut::Initialize(CDidudEngine* engine) {
    TPrinter* printer = Printer();
    const TPrinterCaps caps = printer ? printer->Caps() : TPrinterCaps();
    if (!printer || !printer->Ready() || caps.dpiX <= 0 || caps.dpiY <= 0 || caps.pageWidth <= 0 ||
        caps.pageHeight <= 0) {
        ShowDialog(Handle(), Str(0), kDialogWarning, kDialogOk);
        return false;
    }
    info.SetCaps(caps);
    docWidth_ = engine ? engine->width : 0;
    docHeight_ = engine ? engine->height : 0;
    docDpi_ = engine ? engine->Dpi() : 0;
    const TPreviewGeometry preview = Preview();
    paper.Resize(preview.paper.w, preview.paper.h);
    previewScaleX = preview.scaleX;
    previewScaleY = preview.scaleY;
    thumbnail.Resize(std::min(preview.image.w, kPrintFormThumbLimit), std::min(preview.image.h, kPrintFormThumbLimit));
    if (engine) {
        const HCURSOR cursor = BeginWaitCursor();
        DrawThumbnail(engine, &thumbnail);
        EndWaitCursor(cursor);
    } else {
        thumbnail.Fill(Bpp32(0xFFFFFFFFu));
    }
    const std::vector<UnicodeString> names = printer->Printers();
    const int index = printer->PrinterIndex();
    LabelPrinterName->SetCaption(index >= 0 && index < static_cast<int>(names.size()) ? names[index]
                                                                                       : printer->PrinterName());
    LabelPaperX->SetCaption(PrintFormCm(info.pageWidthCm, info.pageWidth));
    LabelPaperY->SetCaption(PrintFormCm(info.pageHeightCm, info.pageHeight));
    LabelMarginX->SetCaption(PrintFormCm(Pixel2Cm(info.offsetX, info.dpiX), info.offsetX));
    LabelMarginY->SetCaption(PrintFormCm(Pixel2Cm(info.offsetY, info.dpiY), info.offsetY));
    LabelDpi->SetCaption(utf8_to_unicode(std::to_string(info.dpiX)) + u" dpi");
    UpdateView();
    return true;
}

TPrintGeometry TFormPrintOut::Geometry() const {
    return PrintGeometry(info, docWidth_, docHeight_, docDpi_, ComboBoxPos->ItemIndex());
}

TPreviewGeometry TFormPrintOut::Preview() const {
    return PreviewGeometry(info, Geometry(), PaintBox->Width(), PaintBox->Height());
}

void TFormPrintOut::UpdateView() {
    CImage32& surface = PaintBox->Surface();
    for (int y = 0; y < surface.height; ++y) {
        for (int x = 0; x < surface.width; ++x) {
            surface.PixelSetNC(x, y, Bpp32(((x / 5 + y / 5) & 1) ? kPrintFormCheckerB : kPrintFormCheckerA));
        }
    }
    if (info.pageWidth <= 0 || info.pageHeight <= 0) return;
    const TPreviewGeometry preview = Preview();
    if (paper.width != preview.paper.w || paper.height != preview.paper.h) paper.Resize(preview.paper.w, preview.paper.h);
    paper.Fill(Bpp32(0xFFFFFFFFu));
    if (docWidth_ > 0) {
        PrintFormCopy(paper, thumbnail, preview.image.x, preview.image.y);
        PrintFormOutline(paper, preview.image, Bpp32(kPrintFormImageOutline));
    }
    PrintFormCopy(surface, paper, preview.paper.x, preview.paper.y);
    PrintFormOutline(surface, preview.paper, Bpp32(kPrintFormPaperOutline));
}

void PrintDocument() {
    TMDIChild* child = ActiveDocument();
    if (!child || !FormPrintOut) return;
    CDidudEngine* engine = child->Engine();
    if (!FormPrintOut->Initialize(engine)) return;
    FormPrintOut->UpDownNum->SetPosition(1);
    FormPrintOut->UpDownNum->SetEnabled(true);
    FormPrintOut->EditNum->SetEnabled(true);
    if (FormPrintOut->ShowModal() != mrOk) return;
    TPrinter* printer = Printer();
    printer->SetNumCopies(FormPrintOut->UpDownNum->Position());
    PrintDocument_Print(printer, engine, FormPrintOut->info, FormPrintOut->ComboBoxPos->ItemIndex());
}

}  // namespace vuvo
