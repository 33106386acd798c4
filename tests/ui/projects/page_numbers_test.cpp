// Page numbers: the place of each number per mode, side and adjustment, the hidden number, spread halves,
// pages without a template or with the number disabled, the overlays an engine holds; and the window's
// page-number commands with their dialogs on an open page document, live and cancelled.
#include <gtest/gtest.h>

#include "core/geometry/units.h"
#include "engine/composite/merged.h"
#include "engine/document/engine.h"
#include "engine/settings/system.h"
#include "engine/snap/align.h"
#include "platform/text_fixed_backend.h"
#include "toolkit/application.h"
#include "toolkit/checkbox.h"
#include "toolkit/combobox.h"
#include "toolkit/edit.h"
#include "toolkit/menu.h"
#include "toolkit/testing/driver.h"
#include "toolkit/updown.h"
#include "ui/main/child_form.h"
#include "ui/main/files/open_project.h"
#include "ui/projects/nombre_dialogs.h"
#include "ui/projects/page_numbers.h"
#include "ui/projects/project_form.h"
#include "vector/text/font_list.h"

namespace vuvo {
namespace {

constexpr int kDpi = 600;

// A page whose document holds one comic template of the default size (finished 22 x 31 cm).
CDidudPage TemplatePage() {
    CDidudPage page;
    page.fileName = u"p.pmp";
    page.hasComicTemplate = true;
    return page;
}

TEST(PageNumberPlace, EachModeSideAndAdjustment) {
    const double halfW = 0.5 * Cm2Pixel(22.0, kDpi), bottom = 0.5 * Cm2Pixel(31.0, kDpi);
    const double proj5 = Cm2Pixel(0.5, kDpi), page2 = Cm2Pixel(0.2, kDpi), up3 = Cm2Pixel(0.3, kDpi);
    struct Case {
        const char* what;
        int index;  // with first number 1, binding right: index 0 (number 1) left-hand, index 1 right-hand
        int projectPos, pagePos;
        int projectAdjustX, pageAdjustX, pageAdjustY;
        double x, y;
    } cases[] = {
        {"outside, left-hand", 0, kNombreOutside, kNombreProject, 0, 0, 0, -halfW, bottom - 30},
        {"outside, left-hand, moved to the binding", 0, kNombreOutside, kNombreProject, 5, 2, 0,
         -halfW + proj5 + page2, bottom - 30},
        {"outside, right-hand", 1, kNombreOutside, kNombreProject, 5, 0, 0, halfW - 40 - proj5, bottom - 30},
        {"inside, left-hand", 0, kNombreInside, kNombreProject, 0, 0, 0, halfW - 40, bottom - 30},
        {"inside, right-hand, the page's own place", 1, kNombreCentre, kNombreInside, 0, 0, 0, -halfW, bottom - 30},
        {"centre, raised", 1, kNombreCentre, kNombreProject, 0, 0, 3, -20, bottom - 30 - up3},
        {"hidden ignores every adjustment", 0, kNombreHidden, kNombreProject, 5, 2, 3, halfW - 40, -15},
        {"hidden, right-hand", 1, kNombreOutside, kNombreHidden, 5, 2, 3, -halfW, -15},
    };
    for (const Case& c : cases) {
        CDidudProjectView project;
        project.SetPageNum(4);
        project.nombreStyle.position = c.projectPos;
        project.nombreStyle.adjustX = c.projectAdjustX;
        CDidudPage page = TemplatePage();
        page.nombrePos = c.pagePos;
        page.nombreAdjustX = c.pageAdjustX;
        page.nombreAdjustY = c.pageAdjustY;
        int x = 0, y = 0;
        NombrePlace(project, page, c.index, kDpi, 40, 30, &x, &y);
        EXPECT_EQ(x, static_cast<int>(c.x)) << c.what;
        EXPECT_EQ(y, static_cast<int>(c.y)) << c.what;
    }
    // The first figure of the designed example: 22 cm at 600 dpi, outside on page 1.
    CDidudProjectView project;
    project.SetPageNum(1);
    project.nombreStyle.position = kNombreOutside;
    int x = 0, y = 0;
    NombrePlace(project, TemplatePage(), 0, kDpi, 40, 30, &x, &y);
    EXPECT_EQ(x, -2598);
}

class PageNumberEngine : public ::testing::Test {
protected:
    void SetUp() override {
        fonts.ListUpFonts(true);
        engine.Initialize(6000, 8000);
        engine.SetDpi(kDpi);
        project.SetPageNum(4);
        project.nombreStyle.position = kNombreOutside;
    }
    FixedTextBackend backend;
    ScopedTextBackend scopedText{&backend};
    CFontList fonts;
    CDidudAlign align;
    CDidudSystem system;
    CDidudEngine engine{&align, &system};
    CDidudProjectView project;
};

TEST_F(PageNumberEngine, OnlyPagesWithOneTemplateAndTheirNumberOn) {
    CImage32 image;
    int x = 7, y = 7;
    CDidudPage page = TemplatePage();
    ASSERT_TRUE(GetNombreImage(project, &page, kDpi, &image, &x, &y, 0, &fonts));
    EXPECT_GT(image.width, 0);
    EXPECT_GT(image.height, 0);
    // A font that is not installed gives way to the first installed one: a number is still drawn.
    project.nombreStyle.font = u"No Such Face";
    CImage32 other;
    ASSERT_TRUE(GetNombreImage(project, &page, kDpi, &other, &x, &y, 0, &fonts));
    EXPECT_EQ(other.width, image.width);
    page.nombreDisabled = true;
    EXPECT_FALSE(GetNombreImage(project, &page, kDpi, &image, &x, &y, 0, &fonts));
    EXPECT_EQ(x, 0);
    page = TemplatePage();
    page.hasComicTemplate = false;
    EXPECT_FALSE(GetNombreImage(project, &page, kDpi, &image, &x, &y, 0, &fonts));
    SetNombre(project, &page, &engine, 0, &fonts);
    EXPECT_EQ(engine.Overlays()->OverlayNum(), 0);
}

// A single page: one overlay, the finished frame centred on the canvas. A spread page: its own number on
// its half and its neighbour's on the other; whatever the engine held before is gone.
TEST_F(PageNumberEngine, OverlaysOnTheCanvasAndOnBothHalvesOfASpread) {
    for (int i = 0; i < kMaxOverlays; ++i) ASSERT_NE(engine.Overlays()->AddOverlay(), nullptr);
    EXPECT_EQ(engine.Overlays()->AddOverlay(), nullptr) << "eight at most";
    CDidudPage page = TemplatePage();
    SetNombre(project, &page, &engine, 0, &fonts);
    ASSERT_EQ(engine.Overlays()->OverlayNum(), 1);
    CImage32 image;
    int x = 0, y = 0;
    ASSERT_TRUE(GetNombreImage(project, &page, kDpi, &image, &x, &y, 0, &fonts));
    EXPECT_EQ(engine.Overlays()->Overlay(0)->x, x + 3000);
    EXPECT_EQ(engine.Overlays()->Overlay(0)->y, y + 4000);

    page.spread = true;
    page.comicTemplate.openOffset = 0.5;
    SetNombre(project, &page, &engine, 1, &fonts);  // number 2 (right-hand) with 3 (left-hand)
    ASSERT_EQ(engine.Overlays()->OverlayNum(), 2);
    const int d = static_cast<int>(Cm2Pixel(0.5, kDpi)) + static_cast<int>(Cm2Pixel(22.0, kDpi) * 0.5);
    int x2 = 0, x3 = 0;
    ASSERT_TRUE(GetNombreImage(project, &page, kDpi, &image, &x2, &y, 1, &fonts));
    ASSERT_TRUE(GetNombreImage(project, &page, kDpi, &image, &x3, &y, 2, &fonts));
    EXPECT_EQ(engine.Overlays()->Overlay(0)->x, x2 + 3000 + d) << "its own number on the right half";
    EXPECT_EQ(engine.Overlays()->Overlay(1)->x, x3 + 3000 - d) << "the neighbour's on the left half";
    // The last page stands alone: a spread flag there shows nothing.
    SetNombre(project, &page, &engine, 4, &fonts);
    EXPECT_EQ(engine.Overlays()->OverlayNum(), 0);
    ClearNombre(&engine);
    EXPECT_EQ(engine.Overlays()->OverlayNum(), 0);
}

TEST(NombreSettings, AppliedUntilTheFirstTextThatIsNoNumber) {
    struct Case {
        const char* what;
        bool ok;
        const char16_t *size, *edge;
        double expectSize;
        int expectEdge;
    } cases[] = {
        {"both", true, u"18", u"4", 18.0, 4},
        {"a real width on OK", true, u"12", u"2.7", 12.0, 2},
        {"a real width while open", false, u"12", u"2.7", 12.0, 9},
        {"no size: no width either", true, u"x", u"4", 14.0, 9},
        {"no width", true, u"12", u"w", 12.0, 9},
    };
    for (const Case& c : cases) {
        CDidudNombreInfo style;
        style.edgeWidth = 9;
        TNombreDialogTexts t;
        t.font = u"Face";
        t.position = kNombreInside;
        t.adjustX = 4;
        t.adjustY = -2;
        t.edge = true;
        t.size = c.size;
        t.edgeWidth = c.edge;
        NombreStyleApply(t, c.ok, &style);
        EXPECT_EQ(style.font, u"Face") << c.what;
        EXPECT_EQ(style.position, kNombreInside) << c.what;
        EXPECT_EQ(style.adjustX, 4) << c.what;
        EXPECT_TRUE(style.edgeEnabled) << c.what;
        EXPECT_DOUBLE_EQ(style.size, c.expectSize) << c.what;
        EXPECT_EQ(style.edgeWidth, c.expectEdge) << c.what;
    }
}

}  // namespace
}  // namespace vuvo
