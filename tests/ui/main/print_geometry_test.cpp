// Where a document lands on the paper, for the print and for its preview: the margin counted once, each
// axis scaled by its own resolution, centring on the printable area, and the preview at the same place.
#include "ui/main/print/print_geometry.h"

#include <gtest/gtest.h>

#include "tests/ui/main/print_fixture.h"

namespace vuvo {
namespace {

using print_test::PrintInfoOf;

TEST(PrintGeometry, PlacementAndScaleOnEachAxis) {
    struct Case {
        const char* what;
        CPrintOutInfo info;
        int docW, docH, docDpi, position;
        int width, height, jobX, jobY, pageX, pageY;
        bool deviceScale;
    };
    const Case cases[] = {
        // The image's corner at the printable corner: on the paper one margin in, not two.
        {"upper left", PrintInfoOf(600, 600, 4960, 7016, 100, 120), 2480, 3508, 600, kPrintUpperLeft,
         2480, 3508, 0, 0, 100, 120, true},
        {"centred", PrintInfoOf(600, 600, 4960, 7016, 100, 120), 2480, 3508, 600, kPrintCenter,
         2480, 3508, 1140, 1634, 1240, 1754, true},
        // Printable width 4800: x = 2400 - 1240.
        {"centred, printable 4800", PrintInfoOf(600, 600, 5000, 7000, 100, 100), 2480, 100, 600, kPrintCenter,
         2480, 100, 1160, 3350, 1260, 3450, true},
        {"half size", PrintInfoOf(300, 300, 2480, 3508, 50, 50), 2480, 3508, 600, kPrintUpperLeft,
         1240, 1754, 0, 0, 50, 50, false},
        // 600 x 1200 dpi: the height doubles, the width does not, and the bands are not at device scale.
        {"600 x 1200 dpi", PrintInfoOf(600, 1200, 4960, 14032, 0, 0), 1000, 500, 600, kPrintUpperLeft,
         1000, 1000, 0, 0, 0, 0, false},
        {"rounded down", PrintInfoOf(300, 300, 2480, 3508, 0, 0), 101, 99, 600, kPrintUpperLeft,
         50, 49, 0, 0, 0, 0, false},
        // Larger than the printable area: centred, the corner lies beyond the printable corner.
        {"too large", PrintInfoOf(300, 300, 1000, 1000, 100, 100), 1000, 1000, 300, kPrintCenter,
         1000, 1000, -100, -100, 0, 0, true},
        {"position out of the list", PrintInfoOf(600, 600, 4960, 7016, 100, 120), 10, 10, 600, 7,
         10, 10, 0, 0, 100, 120, true},
    };
    for (const Case& c : cases) {
        const TPrintGeometry g = PrintGeometry(c.info, c.docW, c.docH, c.docDpi, c.position);
        ASSERT_TRUE(g.Valid()) << c.what;
        EXPECT_EQ(g.width, c.width) << c.what;
        EXPECT_EQ(g.height, c.height) << c.what;
        EXPECT_EQ(g.jobX, c.jobX) << c.what;
        EXPECT_EQ(g.jobY, c.jobY) << c.what;
        EXPECT_EQ(g.pageX, c.pageX) << c.what;
        EXPECT_EQ(g.pageY, c.pageY) << c.what;
        EXPECT_EQ(g.deviceScale, c.deviceScale) << c.what;
    }
}

TEST(PrintGeometry, NothingToPrintWithoutAResolutionOrASize) {
    const CPrintOutInfo good = PrintInfoOf(600, 600, 4960, 7016, 0, 0);
    EXPECT_FALSE(PrintGeometry(good, 100, 100, 0, 0).Valid());
    EXPECT_FALSE(PrintGeometry(good, 0, 100, 600, 0).Valid());
    EXPECT_FALSE(PrintGeometry(PrintInfoOf(0, 600, 4960, 7016, 0, 0), 100, 100, 600, 0).Valid());
    EXPECT_FALSE(PrintGeometry(PrintInfoOf(600, -1, 4960, 7016, 0, 0), 100, 100, 600, 0).Valid());
    // A single pixel at a tenth of the scale rounds to nothing.
    EXPECT_FALSE(PrintGeometry(PrintInfoOf(60, 60, 4960, 7016, 0, 0), 1, 1, 600, 0).Valid());
}

// The preview takes the print's own corner and size, each axis at its own preview scale.
TEST(PrintGeometry, PreviewShowsThePrintsPlace) {
    struct Case {
        const char* what;
        CPrintOutInfo info;
        int docW, docH, docDpi, position;
        NRECT paper, image;
    };
    const Case cases[] = {
        // The paper of the surface's own aspect fills it at a tenth.
        {"upper left", PrintInfoOf(300, 300, 2000, 2560, 100, 200), 1000, 500, 300, kPrintUpperLeft,
         NRECT(0, 0, 200, 256), NRECT(10, 20, 100, 50)},
        {"centred", PrintInfoOf(300, 300, 2000, 2560, 100, 200), 1000, 500, 300, kPrintCenter,
         NRECT(0, 0, 200, 256), NRECT(50, 103, 100, 50)},
        {"300 x 600 dpi", PrintInfoOf(300, 600, 2000, 2560, 0, 0), 1000, 500, 300, kPrintUpperLeft,
         NRECT(0, 0, 200, 256), NRECT(0, 0, 100, 100)},
        // A landscape page: centred on the surface, at a twentieth.
        {"landscape", PrintInfoOf(300, 300, 4000, 2560, 200, 100), 1000, 500, 300, kPrintUpperLeft,
         NRECT(0, 64, 200, 128), NRECT(10, 5, 50, 25)},
        // A tiny image keeps one pixel to show.
        {"tiny", PrintInfoOf(300, 300, 2000, 2560, 0, 0), 3, 3, 300, kPrintUpperLeft, NRECT(0, 0, 200, 256),
         NRECT(0, 0, 1, 1)},
    };
    for (const Case& c : cases) {
        const TPrintGeometry g = PrintGeometry(c.info, c.docW, c.docH, c.docDpi, c.position);
        const TPreviewGeometry p = PreviewGeometry(c.info, g, 200, 256);
        EXPECT_EQ(p.paper, c.paper) << c.what;
        EXPECT_EQ(p.image, c.image) << c.what;
    }
}

TEST(PrintGeometry, OutlineLinesMeetAtTheCornersWithoutOverlap) {
    struct Case {
        NRECT r;
        TOutlineLine lines[4];
    };
    const Case cases[] = {
        {NRECT(10, 20, 5, 4), {{10, 20, 14, 20}, {10, 23, 14, 23}, {10, 21, 10, 22}, {14, 21, 14, 22}}},
        // A one-pixel rectangle still gets a two-pixel outline.
        {NRECT(0, 0, 1, 1), {{0, 0, 1, 0}, {0, 1, 1, 1}, {0, 1, 0, 0}, {1, 1, 1, 0}}},
    };
    for (const Case& c : cases) {
        TOutlineLine out[4];
        OutlineLines(c.r, out);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(out[i].x1, c.lines[i].x1) << i;
            EXPECT_EQ(out[i].y1, c.lines[i].y1) << i;
            EXPECT_EQ(out[i].x2, c.lines[i].x2) << i;
            EXPECT_EQ(out[i].y2, c.lines[i].y2) << i;
        }
    }
}

}  // namespace
}  // namespace vuvo
