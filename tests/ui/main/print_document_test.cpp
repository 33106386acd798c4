// Printing one document on a recording printer: band by band at device scale, strips at any other scale
// with each axis scaled by its own resolution, white bands and strips left out, and a cancel that drops
// the job.
#include "ui/main/print/print_document.h"

#include <gtest/gtest.h>

#include "tests/ui/main/print_fixture.h"
#include "ui/main/print/print_geometry.h"

namespace vuvo::print_test {
namespace {

constexpr uint32_t kPrintDocBlack = 0xFF000000u;
constexpr uint32_t kPrintDocWhite = 0xFFFFFFFFu;

// A 300 x 300 document at 300 dpi, transparent but for a black square in its second band.
TEST(PrintDocument, DeviceScaleSendsOnlyTheInkedBands) {
    for (const int position : {kPrintUpperLeft, kPrintCenter}) {
        fixture::CSmallDoc doc(300, 300);
        doc.doc.SetDpi(300);
        doc.ColourRect(Bpp32(kPrintDocBlack), 40, 150, 20, 10);
        const TPrinterCaps caps = PrinterCapsOf(300, 300, 1000, 1200, 50, 60);
        RecordingPrinter printer(caps);
        const CPrintOutInfo info = PrintInfoOf(caps);
        const TPrintGeometry g = PrintGeometry(info, 300, 300, 300, position);
        TPrintReport report;
        ASSERT_TRUE(PrintDocument_Print(&printer, &doc.doc, info, position, &report));
        EXPECT_TRUE(report.deviceScale);
        EXPECT_EQ(printer.begun, 1);
        EXPECT_EQ(printer.ended, 1);
        EXPECT_EQ(report.sent, 1);
        EXPECT_EQ(report.skipped, 2);
        ASSERT_EQ(printer.draws.size(), 1u);
        EXPECT_EQ(printer.draws[0].x, g.jobX) << position;
        EXPECT_EQ(printer.draws[0].y, g.jobY + kPrintBandHeight) << position;
        EXPECT_EQ(printer.draws[0].image.width, 300);
        EXPECT_EQ(printer.draws[0].image.height, kPrintBandHeight);
        // Ink where the square is, white (not transparent) around it.
        EXPECT_EQ(printer.JobPixel(g.jobX + 40, g.jobY + 150), kPrintDocBlack);
        EXPECT_EQ(printer.JobPixel(g.jobX + 59, g.jobY + 159), kPrintDocBlack);
        EXPECT_EQ(printer.JobPixel(g.jobX + 60, g.jobY + 159), kPrintDocWhite);
        EXPECT_EQ(printer.JobPixel(g.jobX + 39, g.jobY + 150), kPrintDocWhite);
    }
}

// Each axis by its own resolution: on 300 x 600 dpi a square 20 x 20 of a 300 dpi document prints 20 x 40.
TEST(PrintDocument, StripsScaleEachAxisByItsOwnResolution) {
    struct Case {
        int dpiX, dpiY;
        int left, top, right, bottom;  // the square on the job, inclusive
    };
    const Case cases[] = {
        {300, 600, 100, 200, 119, 239},
        {150, 150, 50, 50, 59, 59},
        {600, 300, 200, 100, 239, 119},
    };
    for (const Case& c : cases) {
        fixture::CSmallDoc doc(300, 300);
        doc.doc.SetDpi(300);
        doc.ColourRect(Bpp32(kPrintDocBlack), 100, 100, 20, 20);
        const TPrinterCaps caps = PrinterCapsOf(c.dpiX, c.dpiY, 700, 700, 0, 0);
        RecordingPrinter printer(caps);
        TPrintReport report;
        ASSERT_TRUE(PrintDocument_Print(&printer, &doc.doc, PrintInfoOf(caps), kPrintUpperLeft, &report));
        EXPECT_FALSE(report.deviceScale);
        ASSERT_GE(printer.draws.size(), 1u);
        for (const TRecordedDraw& d : printer.draws) {
            EXPECT_EQ(d.x, 0);
            EXPECT_EQ(d.y % kPrintStripHeight, 0);
            EXPECT_EQ(d.image.width, 700);
            EXPECT_EQ(d.image.height, kPrintStripHeight);
        }
        EXPECT_EQ(printer.JobPixel(c.left, c.top), kPrintDocBlack) << c.dpiX << "x" << c.dpiY;
        EXPECT_EQ(printer.JobPixel(c.right, c.bottom), kPrintDocBlack) << c.dpiX << "x" << c.dpiY;
        EXPECT_EQ(printer.JobPixel(c.right + 1, c.bottom), kPrintDocWhite) << c.dpiX << "x" << c.dpiY;
        EXPECT_EQ(printer.JobPixel(c.right, c.bottom + 1), kPrintDocWhite) << c.dpiX << "x" << c.dpiY;
        EXPECT_EQ(printer.JobPixel(c.left - 1, c.top), kPrintDocWhite) << c.dpiX << "x" << c.dpiY;
        EXPECT_EQ(printer.JobPixel(c.left, c.top - 1), kPrintDocWhite) << c.dpiX << "x" << c.dpiY;
        EXPECT_EQ(report.sent + report.skipped, 700 / kPrintStripHeight + 1);
    }
}

// A blank page starts and ends its job and sends nothing, on both roads.
TEST(PrintDocument, AWhitePageSendsNothing) {
    for (const int printerDpi : {300, 150}) {
        fixture::CSmallDoc doc(400, 500);
        doc.doc.SetDpi(300);
        doc.Colour(Bpp32(kPrintDocWhite));
        const TPrinterCaps caps = PrinterCapsOf(printerDpi, printerDpi, 1000, 1000, 10, 10);
        RecordingPrinter printer(caps);
        TPrintReport report;
        ASSERT_TRUE(PrintDocument_Print(&printer, &doc.doc, PrintInfoOf(caps), kPrintCenter, &report));
        EXPECT_EQ(printer.begun, 1) << printerDpi;
        EXPECT_EQ(printer.ended, 1) << printerDpi;
        EXPECT_TRUE(printer.draws.empty()) << printerDpi;
        EXPECT_EQ(report.sent, 0);
        EXPECT_GT(report.skipped, 0);
    }
}

// Cancelling in the progress window drops the job: nothing more is drawn and the job is not ended.
TEST(PrintDocument, CancelDropsTheJob) {
    for (const int printerDpi : {300, 150}) {
        fixture::CSmallDoc doc(300, 1000);
        doc.doc.SetDpi(300);
        doc.Colour(Bpp32(0xFF808080u));
        const TPrinterCaps caps = PrinterCapsOf(printerDpi, printerDpi, 1200, 1200, 0, 0);
        RecordingPrinter printer(caps);
        CancellingProgress progress(2);
        ScopedWindowServices scoped(&progress);
        TPrintReport report;
        EXPECT_FALSE(PrintDocument_Print(&printer, &doc.doc, PrintInfoOf(caps), kPrintUpperLeft, &report));
        EXPECT_TRUE(report.cancelled);
        EXPECT_EQ(printer.abortedJobs, 1);
        EXPECT_EQ(printer.ended, 0);
        EXPECT_EQ(printer.draws.size(), 2u) << printerDpi;
        // Running counts without a total: the bands count from 1, the strips from 0.
        ASSERT_EQ(progress.counts.size(), 2u);
        EXPECT_EQ(progress.counts.back().step, printerDpi == 300 ? 2 : 1);
    }
}

TEST(PrintDocument, NoJobWithoutAPrinterOrAPrintableGeometry) {
    fixture::CSmallDoc doc(10, 10);
    const TPrinterCaps caps = PrinterCapsOf(300, 300, 100, 100, 0, 0);
    RecordingPrinter printer(caps);
    printer.ready = false;
    EXPECT_FALSE(PrintDocument_Print(&printer, &doc.doc, PrintInfoOf(caps), 0));
    printer.ready = true;
    EXPECT_FALSE(PrintDocument_Print(&printer, &doc.doc, PrintInfoOf(PrinterCapsOf(0, 300, 100, 100, 0, 0)), 0));
    EXPECT_FALSE(PrintDocument_Print(nullptr, &doc.doc, PrintInfoOf(caps), 0));
    EXPECT_EQ(printer.begun, 0);
}

}  // namespace
}  // namespace vuvo::print_test
