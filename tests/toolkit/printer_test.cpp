// The printer over Qt PrintSupport, printing to PDF: the capabilities a job is laid out by, the job's
// origin at the printable corner (read back with pdftoppm), a dropped job, and the settings dialog.
#include "toolkit/printer.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/text/text_encoding.h"
#include "tests/toolkit/pdf_readback.h"

namespace vuvo {
namespace {

namespace fs = std::filesystem;
using pdf_readback::TDarkBox;
using pdf_readback::TPdfPage;

std::string PrinterTestPath(const char* name) {
    return (fs::temp_directory_path() / (std::string("pimola-printer-") + std::to_string(getpid()) + "-" + name))
        .string();
}

// A 4 x 3 inch page with a 0.25 x 0.5 inch margin at 100 dpi: 400 x 300 pixels, the printable corner at 25, 50.
// (Qt keeps page lengths in whole points, so these are exact.)
void PrinterTestSmallPage(TPrinter& printer, const std::string& path) {
    printer.SetOutputFileName(utf8_to_unicode(path));
    printer.SetResolution(100);
    printer.SetPage(101.6, 76.2, 6.35, 12.7);
}

CImage32 PrinterTestBlock(int w, int h) {
    CImage32 block(w, h);
    block.Fill(Bpp32(0xFF000000u));
    return block;
}

TEST(PrinterPdf, CapsFollowThePaperResolutionAndMargin) {
    struct Case {
        int dpi;
        double widthMm, heightMm, marginXMm, marginYMm;
        TPrinterCaps caps;
    };
    const Case cases[] = {
        {100, 101.6, 76.2, 6.35, 12.7, {100, 100, 400, 300, 25, 50}},
        {300, 210.0, 297.0, 0.0, 0.0, {300, 300, 2480, 3508, 0, 0}},
        {600, 210.0, 297.0, 25.4, 12.7, {600, 600, 4960, 7016, 600, 300}},
    };
    for (const Case& c : cases) {
        TPrinter printer;
        printer.SetOutputFileName(utf8_to_unicode(PrinterTestPath("caps.pdf")));
        printer.SetResolution(c.dpi);
        printer.SetPage(c.widthMm, c.heightMm, c.marginXMm, c.marginYMm);
        EXPECT_TRUE(printer.Ready());
        EXPECT_EQ(printer.PrinterIndex(), -1);
        const TPrinterCaps caps = printer.Caps();
        EXPECT_EQ(caps.dpiX, c.caps.dpiX) << c.dpi;
        EXPECT_EQ(caps.dpiY, c.caps.dpiY) << c.dpi;
        // A4 is 595 x 842 points to Qt, a few pixels off the millimetres.
        EXPECT_NEAR(caps.pageWidth, c.caps.pageWidth, c.dpi / 72 + 1) << c.dpi;
        EXPECT_NEAR(caps.pageHeight, c.caps.pageHeight, c.dpi / 72 + 1) << c.dpi;
        EXPECT_EQ(caps.offsetX, c.caps.offsetX) << c.dpi;
        EXPECT_EQ(caps.offsetY, c.caps.offsetY) << c.dpi;
    }
}

// What is drawn at job (x, y) lies at the paper's (x + 25, y + 50): the margin is counted once.
TEST(PrinterPdf, AJobDrawsFromThePrintableCorner) {
    if (!pdf_readback::PdftoppmAvailable()) GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    const std::string path = PrinterTestPath("corner.pdf");
    TPrinter printer;
    PrinterTestSmallPage(printer, path);
    struct Mark {
        int x, y, w, h;
    };
    const Mark marks[] = {{0, 0, 10, 10}, {200, 100, 6, 4}, {330, 180, 10, 10}};
    ASSERT_TRUE(printer.BeginDoc());
    EXPECT_TRUE(printer.Printing());
    for (const Mark& m : marks) printer.Draw(m.x, m.y, PrinterTestBlock(m.w, m.h));
    printer.EndDoc();
    EXPECT_FALSE(printer.Printing());
    TPdfPage page;
    std::string error;
    ASSERT_TRUE(pdf_readback::ReadPdfPage(path, 100, &page, &error)) << error;
    fs::remove(path);
    EXPECT_EQ(page.width, 400);
    EXPECT_EQ(page.height, 300);
    for (const Mark& m : marks) {
        const int left = 25 + m.x, top = 50 + m.y;
        const TDarkBox box = pdf_readback::DarkBoxOf(page, left - 8, top - 8, left + m.w + 8, top + m.h + 8);
        ASSERT_FALSE(box.Empty()) << m.x << "," << m.y;
        EXPECT_NEAR(box.left, left, 1) << m.x;
        EXPECT_NEAR(box.top, top, 1) << m.y;
        EXPECT_NEAR(box.right, left + m.w - 1, 1) << m.x;
        EXPECT_NEAR(box.bottom, top + m.h - 1, 1) << m.y;
    }
}

TEST(PrinterPdf, ADroppedJobLeavesNoFile) {
    const std::string path = PrinterTestPath("aborted.pdf");
    TPrinter printer;
    PrinterTestSmallPage(printer, path);
    ASSERT_TRUE(printer.BeginDoc());
    EXPECT_FALSE(printer.BeginDoc());  // one job at a time
    printer.Draw(0, 0, PrinterTestBlock(10, 10));
    printer.Abort();
    EXPECT_TRUE(printer.Aborted());
    EXPECT_FALSE(printer.Printing());
    printer.EndDoc();
    EXPECT_FALSE(fs::exists(path));
    // The next job runs as usual.
    ASSERT_TRUE(printer.BeginDoc());
    EXPECT_FALSE(printer.Aborted());
    printer.EndDoc();
    EXPECT_TRUE(fs::exists(path));
    fs::remove(path);
}

TEST(PrinterPdf, CopiesAndAFileLessOutput) {
    TPrinter printer;
    printer.SetNumCopies(0);
    EXPECT_EQ(printer.Copies(), 1);
    printer.SetNumCopies(3);
    EXPECT_EQ(printer.Copies(), 3);
    printer.SetOutputFileName(utf8_to_unicode(PrinterTestPath("named.pdf")));
    EXPECT_EQ(printer.PrinterName(), utf8_to_unicode(PrinterTestPath("named.pdf")));
    if (!printer.Printers().empty()) return;  // a machine with printers goes back to one of them
    printer.SetOutputFileName(u"");
    EXPECT_FALSE(printer.Ready());
    EXPECT_FALSE(printer.BeginDoc());
}

struct PrinterTestDialog : PrintDialogService {
    bool RunPrintDialog(TPrinter& printer, TComponent* owner) override {
        seen = &printer;
        seenOwner = owner;
        return answer;
    }
    TPrinter* seen = nullptr;
    TComponent* seenOwner = nullptr;
    bool answer = true;
};

TEST(PrintDialog, RunsThroughTheInstalledServiceOnTheApplicationsPrinter) {
    TComponent owner(nullptr);
    TPrintDialog dialog(&owner);
    EXPECT_FALSE(dialog.Execute());  // nothing installed: cancelled
    PrinterTestDialog script;
    PrintDialogService* previous = InstallPrintDialogService(&script);
    TPrinter stand;
    TPrinter* before = SetPrinter(&stand);
    EXPECT_TRUE(dialog.Execute());
    EXPECT_EQ(script.seen, &stand);
    EXPECT_EQ(script.seenOwner, &owner);
    SetPrinter(before);
    EXPECT_NE(Printer(), &stand);
    InstallPrintDialogService(previous);
}

}  // namespace
}  // namespace vuvo
