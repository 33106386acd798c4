// A document with corner marks printed to a PDF file and read back with pdftoppm: the marks lie where the
// print geometry puts them, for both placements and on both roads (device scale and scaled strips).
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/text/text_encoding.h"
#include "tests/toolkit/pdf_readback.h"
#include "tests/ui/main/print_fixture.h"
#include "ui/main/print/print_document.h"
#include "ui/main/print/print_geometry.h"

namespace vuvo::print_test {
namespace {

namespace fs = std::filesystem;

TEST(PrintToPdf, CornerMarksLandWhereTheGeometrySays) {
    if (!pdf_readback::PdftoppmAvailable()) GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    struct Case {
        int position;
        int docW, docH, docDpi, mark;
        int pageX, pageY;  // where the print's corner lies on the paper
    };
    // On 100 dpi: 120 x 90 at 100 dpi prints band by band; 240 x 180 at 200 dpi in strips, at half size.
    // Both print 120 x 90: at the printable corner (25, 50), or centred on the 350 x 200 printable area.
    const Case cases[] = {
        {kPrintUpperLeft, 120, 90, 100, 4, 25, 50},
        {kPrintCenter, 120, 90, 100, 4, 140, 105},
        {kPrintUpperLeft, 240, 180, 200, 8, 25, 50},
        {kPrintCenter, 240, 180, 200, 8, 140, 105},
    };
    const std::string path =
        (fs::temp_directory_path() / ("pimola-print-pdf-" + std::to_string(getpid()) + ".pdf")).string();
    for (const Case& c : cases) {
        const auto doc = CornerMarkedDoc(c.docW, c.docH, c.docDpi, c.mark);
        TPrinter printer;
        // 4 x 3 inches with a quarter-inch and a half-inch margin: 400 x 300 pixels, printable from (25, 50).
        printer.SetOutputFileName(utf8_to_unicode(path));
        printer.SetResolution(100);
        printer.SetPage(101.6, 76.2, 6.35, 12.7);
        CPrintOutInfo info;
        info.SetCaps(printer.Caps());
        ASSERT_EQ(info.offsetX, 25);
        ASSERT_EQ(info.offsetY, 50);
        const TPrintGeometry g = PrintGeometry(info, c.docW, c.docH, c.docDpi, c.position);
        ASSERT_EQ(g.pageX, c.pageX);
        ASSERT_EQ(g.pageY, c.pageY);
        ASSERT_EQ(g.width, 120);
        ASSERT_EQ(g.height, 90);
        TPrintReport report;
        ASSERT_TRUE(PrintDocument_Print(&printer, &doc->doc, info, c.position, &report));
        EXPECT_EQ(report.deviceScale, c.docDpi == 100);
        pdf_readback::TPdfPage page;
        std::string error;
        ASSERT_TRUE(pdf_readback::ReadPdfPage(path, 100, &page, &error)) << error;
        fs::remove(path);
        ASSERT_EQ(page.width, 400);
        ASSERT_EQ(page.height, 300);
        // The whole print spans the geometry's box on the paper.
        const pdf_readback::TDarkBox all = pdf_readback::DarkBoxOf(page);
        const std::string what = std::to_string(c.position) + "@" + std::to_string(c.docDpi);
        EXPECT_NEAR(all.left, g.pageX, 1) << what;
        EXPECT_NEAR(all.top, g.pageY, 1) << what;
        EXPECT_NEAR(all.right, g.pageX + g.width - 1, 1) << what;
        EXPECT_NEAR(all.bottom, g.pageY + g.height - 1, 1) << what;
        // Each corner holds its own mark, the printed mark's size.
        const int side = static_cast<int>(c.mark * g.scaleX);
        const int xs[] = {g.pageX, g.pageX + g.width - side};
        const int ys[] = {g.pageY, g.pageY + g.height - side};
        for (const int x : xs) {
            for (const int y : ys) {
                const pdf_readback::TDarkBox box = pdf_readback::DarkBoxOf(page, x - 3, y - 3, x + side + 3, y + side + 3);
                ASSERT_FALSE(box.Empty()) << what << " " << x << "," << y;
                EXPECT_NEAR(box.left, x, 1) << what;
                EXPECT_NEAR(box.top, y, 1) << what;
                EXPECT_NEAR(box.right - box.left + 1, side, 1) << what;
                EXPECT_NEAR(box.bottom - box.top + 1, side, 1) << what;
            }
        }
        // Nothing between the marks.
        EXPECT_TRUE(pdf_readback::DarkBoxOf(page, g.pageX + side + 3, g.pageY + side + 3, g.pageX + g.width - side - 3,
                                            g.pageY + g.height - side - 3)
                        .Empty())
            << what;
    }
}

}  // namespace
}  // namespace vuvo::print_test
