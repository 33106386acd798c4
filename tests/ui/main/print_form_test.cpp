// The print options window and the print command: the preview outline at the print's own place for each
// position, the labels, the warning without a printer, and the command through the window (copies,
// position, cancel).
#include "ui/main/print/print_form.h"

#include <gtest/gtest.h>

#include "tests/ui/main/main_window_fixture.h"
#include "tests/ui/main/print_fixture.h"
#include "toolkit/action.h"
#include "toolkit/button.h"
#include "toolkit/combobox.h"
#include "toolkit/label.h"
#include "toolkit/paintbox.h"
#include "toolkit/testing/driver.h"
#include "toolkit/updown.h"
#include "ui/main/child_form.h"
#include "ui/main/print/print_document.h"
#include "ui/languages/own_texts.h"
#include "engine/layer/layer.h"
#include "core/text/text_encoding.h"
#include "ui/main/window_table.h"
#include <filesystem>
#include <fstream>

namespace vuvo::main_test {
namespace {

using print_test::RecordingPrinter;

// Paper 2000 x 2560 at 300 dpi, the surface's own aspect: the preview shows it at a tenth, at (0, 0).
TPrinterCaps PrintFormCaps() {
    TPrinterCaps caps;
    caps.dpiX = caps.dpiY = 300;
    caps.pageWidth = 2000;
    caps.pageHeight = 2560;
    caps.offsetX = 100;
    caps.offsetY = 200;
    return caps;
}

bool PrintFormBluish(uint32_t c) {
    const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
    return b > 240 && r > 100 && r < 150 && g > 100 && g < 150;
}

class PrintForm : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        previous = SetPrinter(&printer);
        window.reset(BindWindow(new TFormPrintOut(nullptr)));
    }
    void TearDown() override {
        window.reset();
        SetPrinter(previous);
        MainWindowTest::TearDown();
    }
    RecordingPrinter printer{PrintFormCaps()};
    TPrinter* previous = nullptr;
    std::unique_ptr<TFormPrintOut> window;
};

TEST_F(PrintForm, PreviewOutlinesTheImageWhereItPrints) {
    fixture::CSmallDoc doc(1000, 500);
    doc.doc.SetDpi(300);
    driver::Session session;
    driver::ExpectModal(u"FormPrintOut", [](TForm& form) {
        auto& w = static_cast<TFormPrintOut&>(form);
        EXPECT_EQ(w.LabelPrinterName->Caption(), u"Recorder");
        EXPECT_EQ(w.LabelDpi->Caption(), u"300 dpi");
        EXPECT_EQ(w.LabelPaperX->Caption(), u"16.9 cm (2000 px)");
        EXPECT_EQ(w.LabelPaperY->Caption(), u"21.7 cm (2560 px)");
        EXPECT_EQ(w.LabelMarginX->Caption(), u"0.8 cm (100 px)");
        EXPECT_EQ(w.LabelMarginY->Caption(), u"1.7 cm (200 px)");
        struct Case {
            int position;
            NRECT image;  // on the surface
        };
        const Case cases[] = {{kPrintCenter, NRECT(50, 103, 100, 50)}, {kPrintUpperLeft, NRECT(10, 20, 100, 50)}};
        for (const Case& c : cases) {
            driver::Select(*w.ComboBoxPos, c.position);
            const CImage32& surface = w.PaintBox->Surface();
            const NRECT r = c.image;
            const int right = r.x + r.w - 1, bottom = r.y + r.h - 1;
            for (auto [x, y] : {std::pair{r.x, r.y}, std::pair{right, r.y}, std::pair{r.x, bottom},
                                std::pair{right, bottom}, std::pair{r.x + r.w / 2, r.y}, std::pair{r.x, r.y + r.h / 2}}) {
                EXPECT_TRUE(PrintFormBluish(surface.PixelGet(x, y).c)) << c.position << " at " << x << "," << y;
            }
            // Inside and outside the outline: the white of the document and the paper.
            for (auto [x, y] : {std::pair{r.x + 1, r.y + 1}, std::pair{right - 1, bottom - 1}, std::pair{r.x - 1, r.y},
                                std::pair{right + 1, bottom}, std::pair{r.x, bottom + 1}}) {
                EXPECT_EQ(surface.PixelGet(x, y).c, 0xFFFFFFFFu) << c.position << " at " << x << "," << y;
            }
            // The paper's own outline, black at half strength.
            EXPECT_EQ(surface.PixelGet(0, 255).c & 0xFFFFFF, 0x7F7F7Fu);
            EXPECT_EQ(surface.PixelGet(199, 0).c & 0xFFFFFF, 0x7F7F7Fu);
            // The preview and the print take one geometry.
            const TPreviewGeometry preview = w.Preview();
            EXPECT_EQ(preview.image, c.image);
            EXPECT_EQ(w.Geometry().jobX, c.position == kPrintCenter ? 400 : 0);
        }
        driver::Click(*w.BitBtnOk);
    });
    TPrintChoice choice;
    ASSERT_TRUE(window->Ask(TPrintRequest{&doc.doc}, &choice));
    EXPECT_EQ(choice.position, kPrintUpperLeft);
    EXPECT_EQ(choice.copies, 1);
    EXPECT_EQ(choice.info.pageWidth, 2000) << "the page the window read";
}

TEST_F(PrintForm, WithoutAPrinterItWarnsAndGivesUp) {
    fixture::CSmallDoc doc(10, 10);
    printer.ready = false;
    dialogs.ScriptAnswer(MessageResult::Ok);
    driver::Session session;  // the window never opens
    TPrintChoice choice;
    EXPECT_FALSE(window->Ask(TPrintRequest{&doc.doc}, &choice));
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_EQ(dialogs.Shown()[0].text, u"プリンタが取得できませんでした");
    EXPECT_EQ(dialogs.Shown()[0].icon, MessageIcon::Warning);
}

// File > Print: the window for the document in front; OK prints with its copies and position, Cancel
// prints nothing.
TEST_F(PrintForm, ThePrintCommandTakesTheWindowsChoice) {
    TMainForm* raw = nullptr;
    Application->CreateForm(raw);
    form.reset(raw);
    TAction* print = form->Action(u"ActionFilePrint");
    ASSERT_TRUE(print->OnExecute) << "bound; its rule enables it with a document";
    {
        driver::Session session;  // without a document no window opens
        print->Execute();
    }
    TMDIChild* child = CreateDocument(300, 300, 300, 2, false, TBpp32{0xFFFFFFFFu}, -1);
    ASSERT_NE(child, nullptr);
    child->Engine()->ActiveLayer()->image32.Fill(Bpp32(0xFF000000u));
    child->Engine()->RevertLayerMipmap();
    {
        driver::Session session;
        session.ExpectModal(u"FormPrintOut", [](TForm& f) { driver::Click(f.FindComponent(u"BitBtnCancel")); });
        print->Execute();
    }
    EXPECT_EQ(printer.begun, 0);
    {
        driver::Session session;
        session.ExpectModal(u"FormPrintOut", [](TForm& f) {
            auto& w = static_cast<TFormPrintOut&>(f);
            // The document shows inside its outline: 30 x 30 at (10, 20) for the upper left.
            EXPECT_EQ(w.Preview().image, NRECT(10, 20, 30, 30));
            EXPECT_EQ(w.PaintBox->Surface().PixelGet(25, 35).c, 0xFF000000u);
            EXPECT_EQ(w.UpDownNum->Position(), 1);
            driver::Step(*w.UpDownNum, +1);
            driver::Step(*w.UpDownNum, +1);
            driver::Select(*w.ComboBoxPos, kPrintCenter);
            driver::Click(*w.BitBtnOk);
        });
        print->Execute();
    }
    EXPECT_EQ(printer.begun, 1);
    EXPECT_EQ(printer.ended, 1);
    EXPECT_EQ(printer.copies, 3);
    ASSERT_FALSE(printer.draws.empty());
    // Centred on the 1800 x 2160 printable area.
    EXPECT_EQ(printer.draws[0].x, 900 - 150);
    EXPECT_EQ(printer.draws[0].y, 1080 - 150);
    delete child;
}

// With no printer installed, File > Print offers a PDF file: the user names it, sees the preview and
// prints; the next print asks again.
TEST_F(PrintForm, WithoutAPrinterThePrintGoesToAPdfFileWithItsPreview) {
    SetPrinter(previous);  // the application's own printer, over the system's printers
    if (!Printer()->Printers().empty()) GTEST_SKIP() << "this machine has a printer installed";
    TMainForm* raw = nullptr;
    Application->CreateForm(raw);
    form.reset(raw);
    TMDIChild* child = CreateDocument(300, 300, 300, 2, false, TBpp32{0xFFFFFFFFu}, -1);
    ASSERT_NE(child, nullptr);
    child->Engine()->ActiveLayer()->image32.Fill(Bpp32(0xFF000000u));
    child->Engine()->RevertLayerMipmap();
    char pattern[] = "/tmp/pimola-pdf-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string pdf = std::string(pattern) + "/page";
    {
        driver::Session session;
        driver::FileDialogs files;
        dialogs.ScriptAnswer(MessageResult::Ok);
        files.Expect([&](const TFileDialogRequest&) { return driver::Chosen({utf8_to_unicode(pdf)}); });
        session.ExpectModal(u"FormPrintOut", [](TForm& f) {
            auto& w = static_cast<TFormPrintOut&>(f);
            EXPECT_GT(w.Preview().image.w, 0);
            driver::Click(*w.BitBtnOk);
        });
        form->Action(u"ActionFilePrint")->Execute();
    }
    EXPECT_EQ(dialogs.Shown().back().text, OwnStr(kOwnNoPrinter));
    std::ifstream in(pdf + ".pdf", std::ios::binary);
    std::string head(4, '\0');
    in.read(head.data(), 4);
    EXPECT_EQ(head, "%PDF");
    EXPECT_TRUE(Printer()->OutputFileName().empty());
    // Declined: nothing prints.
    {
        driver::Session session;
        dialogs.ScriptAnswer(MessageResult::Cancel);
        form->Action(u"ActionFilePrint")->Execute();
    }
    delete child;
    std::filesystem::remove_all(pattern);
    previous = SetPrinter(&printer);
}

struct PrintFormDialogScript : PrintDialogService {
    bool RunPrintDialog(TPrinter& p, TComponent* owner) override {
        printer = &p;
        this->owner = owner;
        return true;
    }
    TPrinter* printer = nullptr;
    TComponent* owner = nullptr;
};

// File > Printer Settings: the system's dialog on the application's printer, owned by the main window.
TEST_F(PrintForm, PrinterSettingsShowTheDialogForThePrinter) {
    Open();
    PrintFormDialogScript script;
    PrintDialogService* before = InstallPrintDialogService(&script);
    TAction* settings = form->Action(u"ActionFilePrintSettings");
    ASSERT_TRUE(settings->Enabled());
    settings->Execute();
    InstallPrintDialogService(before);
    EXPECT_EQ(script.printer, &printer);
    EXPECT_EQ(script.owner, form.get());
}

}  // namespace
}  // namespace vuvo::main_test
