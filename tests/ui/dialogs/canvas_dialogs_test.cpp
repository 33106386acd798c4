// The canvas-size and resolution dialogs: the anchor and frame rules as tables, and what a user's steps
// answer: the anchor from a click, the red frame at each anchor, the aspect rule, units and percent, the
// resolution per unit and the disabled resolution of a layer's scaling.
#include <gtest/gtest.h>

#include "core/image/image_view.h"
#include "tests/support/small_doc.h"
#include "toolkit/button.h"
#include "toolkit/checkbox.h"
#include "toolkit/combobox.h"
#include "toolkit/edit.h"
#include "toolkit/paintbox.h"
#include "tests/ui/dialogs/retype.h"
#include "toolkit/testing/driver.h"
#include "ui/dialogs/canvas_dialogs.h"

namespace vuvo {
namespace {

using dialogs_test::Retype;

// Checks the geometry and text rules with tables of numbers, then plays user input against the two
// dialogs. Each fixture's Ask registers a script for the coming modal window, fills a request and
// calls the dialog's own Ask; the script runs during that call, and the answer is read from choice
// afterwards. The dialog is a fixture member, so a second Ask in the same test shows what is kept,
// such as the anchor, and what starts afresh, such as the size. Frame checks compare preview
// pixels with this opaque red.
constexpr uint32_t kRed = 0xFFFF0000u;

TEST(CanvasDialogRules, AnchorFromAPointAndItsSquare) {
    struct Case {
        int x, y, anchor;
        NRECT square;
    };
    // The picker is 3 x 3 cells of 20 pixels and the anchor is row * 3 + column: (0, 45) is column
    // 0, row 2, so 6. Points outside go to the nearest cell: (-3, 70) is also 6. A square's sides
    // are one less than the cell, 19.
    const Case cases[] = {
        {0, 0, 0, {0, 0, 19, 19}},      {19, 19, 0, {0, 0, 19, 19}},     {20, 0, 1, {20, 0, 19, 19}},
        {59, 0, 2, {40, 0, 19, 19}},    {30, 30, 4, {20, 20, 19, 19}},   {0, 45, 6, {0, 40, 19, 19}},
        {59, 59, 8, {40, 40, 19, 19}},  {60, 60, 8, {40, 40, 19, 19}},  // a press at the far edge stays inside
        {-3, 70, 6, {0, 40, 19, 19}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CanvasAnchorAt(c.x, c.y), c.anchor) << c.x << "," << c.y;
        EXPECT_EQ(CanvasAnchorSquare(c.anchor), c.square) << c.anchor;
    }
    EXPECT_EQ(CanvasAnchorSquare(4, 2).w, 1) << "a tiny picker still draws a pixel";
}

TEST(CanvasDialogRules, ThumbnailAndTheNewCanvasFrame) {
    // 1000 x 800 fits 125 x 100, centred in 125 x 137; scale 1/8.
    const TCanvasThumbnail t = CanvasThumbnailPlace(1000, 800);
    // The height of 137 leaves 37 rows spare, and half of that, rounded down, puts the top at 18.
    EXPECT_EQ(t.rect, NRECT(0, 18, 125, 100));
    EXPECT_DOUBLE_EQ(t.scaleX, 0.125);
    EXPECT_DOUBLE_EQ(t.scaleY, 0.125);
    struct Case {
        const char* name;
        int dx, dy;
        double w, h;
        NRECT frame;
    };
    // Offsets and sizes are canvas pixels, scaled by 1/8 and moved by the thumbnail's corner (0,
    // 18). For the first case x = 400 / 8 = 50, y = 18 + 50 = 68, and the sides are 600 / 8 - 1 =
    // 74 and 400 / 8 - 1 = 49. An offset of -100 gives -12.5, which lands on -12 and 18 - 12 = 6.
    // The single pixel shows that a side does not fall below 1.
    const Case cases[] = {
        {"shrink, bottom-right", 400, 400, 600, 400, {50, 68, 74, 49}},
        {"shrink, centre", 200, 200, 600, 400, {25, 43, 74, 49}},
        {"grow, top-left", 0, 0, 1200, 1000, {0, 18, 149, 124}},
        {"grow, centre", -100, -100, 1200, 1000, {-12, 6, 149, 124}},
        {"unchanged", 0, 0, 1000, 800, {0, 18, 124, 99}},
        {"a single pixel", 0, 0, 1, 1, {0, 18, 1, 1}},
    };
    for (const Case& c : cases) EXPECT_EQ(CanvasNewFrame(t, c.dx, c.dy, c.w, c.h), c.frame) << c.name;
    // A tall canvas fits by height.
    EXPECT_EQ(CanvasThumbnailPlace(100, 1000).rect, NRECT(56, 0, 13, 137));
}

TEST(CanvasDialogRules, AspectAndResolutionText) {
    // The side is scaled by the new reference over the old one: 800 * 500 / 1000 = 400.
    EXPECT_DOUBLE_EQ(CanvasAspectSide(800, 1000, 500), 400);
    EXPECT_DOUBLE_EQ(CanvasAspectSide(1000, 800, 200), 250);
    EXPECT_DOUBLE_EQ(CanvasAspectSide(50, 0, 200), 50) << "no reference: the side stays";
    struct Case {
        const char16_t* text;
        int dpi;
    };
    // Blanks around a whole number are accepted. A fraction is not cut to 12, and zero, a negative
    // and a number too large for int all fall back to 600 as well.
    for (const Case& c : {Case{u"350", 350}, Case{u" 72 ", 72}, Case{u"abc", 600}, Case{u"", 600},
                          Case{u"12.5", 600}, Case{u"0", 600}, Case{u"-300", 600}, Case{u"99999999999", 600}}) {
        EXPECT_EQ(CanvasResoDpi(c.text), c.dpi) << driver::Utf8(c.text);
    }
}

class CanvasSizeDialog : public testing::Test {
protected:
    // Returns the dialog's own answer, true for OK and false for Cancel. The script has to be
    // registered first, because dialog.Ask does not return until the window is closed.
    bool Ask(std::function<void(TFormCanvasSize&)> script) {
        driver::Session session;
        driver::ExpectModal(u"FormCanvasSize", [script](TForm& f) { script(static_cast<TFormCanvasSize&>(f)); });
        TCanvasRequest request;
        request.caption = u"Change Canvas Size";
        request.engine = &doc.doc;
        request.width = doc.doc.width;
        request.height = doc.doc.height;
        request.dpi = 600;
        return dialog.Ask(request, &choice);
    }
    // Whether the preview shows red at (x, y).
    static bool Red(TFormCanvasSize& f, int x, int y) { return f.PaintBox2->Surface().PixelGet(x, y).c == kRed; }
    fixture::CSmallDoc doc{1000, 800};
    // One object serves all the Asks of a test, which is what lets the anchor carry over.
    TFormCanvasSize dialog{nullptr};
    TResizeChoice choice;
};

TEST_F(CanvasSizeDialog, AnchorClickMovesTheRedFrameOverTheThumbnail) {
    ASSERT_TRUE(Ask([](TFormCanvasSize& f) {
        EXPECT_EQ(f.Anchor(), 4) << "the centre at first";
        Retype(*f.EditWidth, u"600");
        Retype(*f.EditHeight, u"400");
        // (55, 55) lies in column 2, row 2, so the anchor is 2 * 3 + 2 = 8.
        driver::MouseDown(*f.PaintBox, mbLeft, TShiftState(), 55, 55);
        driver::MouseUp(*f.PaintBox, mbLeft, TShiftState(), 55, 55);
        EXPECT_EQ(f.Anchor(), 8);
        // The frame of the bottom-right 600 x 400 of the thumbnail at (0, 18) 125 x 100.
        EXPECT_TRUE(Red(f, 50, 68));
        // The far corner is 50 + 74 = 124 and 68 + 49 = 117: the frame's sides are distances to
        // the last pixel, not pixel counts.
        EXPECT_TRUE(Red(f, 124, 117));
        EXPECT_TRUE(Red(f, 80, 68));
        EXPECT_FALSE(Red(f, 25, 43)) << "nothing left of the centred frame";
        EXPECT_FALSE(Red(f, 80, 90)) << "the inside shows the thumbnail";
        // The picker's square moved to the bottom-right cell, half-transparent over white.
        CImage32& picker = f.PaintBox->Surface();
        // (40, 40) is the first pixel of cell 8; (20, 20) is that of cell 4, the centre selected
        // at first, which must be white again.
        EXPECT_NE(picker.PixelGet(40, 40).c, 0xFFFFFFFFu);
        EXPECT_EQ(picker.PixelGet(20, 20).c, 0xFFFFFFFFu);
        driver::Click(*f.BitBtnOk);
    }));
    EXPECT_DOUBLE_EQ(choice.width, 600);
    EXPECT_DOUBLE_EQ(choice.height, 400);
    EXPECT_EQ(choice.anchor, 8);
    // Growing from the top-left: the frame starts at the thumbnail's corner and runs beyond it.
    ASSERT_FALSE(Ask([](TFormCanvasSize& f) {
        EXPECT_EQ(f.Anchor(), 8) << "kept from the last use";
        EXPECT_EQ(f.EditWidth->Text(), u"1000") << "the size is the document's again";
        // The press alone selects the anchor; no release is sent.
        driver::MouseDown(*f.PaintBox, mbLeft, TShiftState(), 3, 3);
        Retype(*f.EditWidth, u"1200");
        Retype(*f.EditHeight, u"1000");
        // The frame is (0, 18) with sides 149 and 124, so its right edge at x = 149 and bottom
        // edge at y = 142 fall outside the preview. The top and left edges are what can be
        // checked.
        EXPECT_TRUE(Red(f, 0, 18));
        EXPECT_TRUE(Red(f, 100, 18));
        EXPECT_TRUE(Red(f, 0, 136));
        EXPECT_FALSE(Red(f, 124, 117)) << "the thumbnail's own corner is inside the frame";
        driver::Click(*f.BitBtnCancel);
    }));
    // Cancel discards the size but not the anchor, which stays where the press put it.
    EXPECT_EQ(dialog.Anchor(), 0);
}

TEST_F(CanvasSizeDialog, ConstrainProportionsFollowsTheCanvas) {
    ASSERT_TRUE(Ask([](TFormCanvasSize& f) {
        EXPECT_FALSE(f.CheckBoxAspect->Checked());
        Retype(*f.EditWidth, u"500");
        EXPECT_EQ(f.EditHeight->Text(), u"800") << "unticked: the height stays";
        driver::Click(*f.CheckBoxAspect);
        // The ratio comes from the 1000 x 800 canvas, not from the 500 x 800 shown when the box
        // was ticked: 500 * 800 / 1000 = 400. In the other direction 1600 * 1000 / 800 = 2000.
        Retype(*f.EditWidth, u"500");
        EXPECT_EQ(f.EditHeight->Text(), u"400");
        Retype(*f.EditHeight, u"1600");
        EXPECT_EQ(f.EditWidth->Text(), u"2000");
        driver::Select(*f.ComboBoxY, 3);
        EXPECT_EQ(f.EditHeight->Text(), u"200") << "percent of the size opened with";
        EXPECT_EQ(f.ComboBoxX->ItemIndex(), 0) << "each axis keeps its own unit here";
        driver::Click(*f.BitBtnOk);
    }));
    // The answer is in pixels even though the height was last shown as 200 percent: 800 * 2 =
    // 1600.
    EXPECT_DOUBLE_EQ(choice.width, 2000);
    EXPECT_DOUBLE_EQ(choice.height, 1600);
}

class CanvasResoDialog : public testing::Test {
protected:
    // Works as the fixture above does, but the request carries plain numbers and no document, so a
    // layer's size can be passed as easily as a canvas's.
    bool Ask(std::function<void(TFormCanvasReso&)> script, int width, int height, int dpi, bool dpiEditable = true) {
        driver::Session session;
        driver::ExpectModal(u"FormCanvasReso", [script](TForm& f) { script(static_cast<TFormCanvasReso&>(f)); });
        TCanvasRequest request;
        request.caption = dpiEditable ? u"Change Image Size" : u"Scale Layer Size";
        request.width = width;
        request.height = height;
        request.dpi = dpi;
        request.dpiEditable = dpiEditable;
        return dialog.Ask(request, &choice);
    }
    TFormCanvasReso dialog{nullptr};
    TResampleChoice choice;
};

TEST_F(CanvasResoDialog, ResolutionKeepsThePhysicalSizeOnlyInCmOrInch) {
    struct Case {
        const char* name;
        int unit;
        double width, height;  // pixels after the resolution doubled
        double slack;          // the shown length is rounded to two places
    };
    // In a length unit the pixels follow the resolution: 1000 pixels at 350 dpi are 2.857 inches,
    // shown as 2.86, and at 700 dpi that makes 2002. The rounding can be off by 0.005 inch, or 3.5
    // pixels, hence a slack of 4; in cm it is about 1.4, hence 2. Pixels and percent do not depend
    // on the resolution, so their slack is 0.
    const Case cases[] = {
        {"cm", 1, 2000, 1600, 2},
        {"inch", 2, 2000, 1600, 4},
        {"pixel", 0, 1000, 800, 0},
        {"percent", 3, 1000, 800, 0},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Ask(
            [&](TFormCanvasReso& f) {
                EXPECT_EQ(f.EditDpi->Text(), u"350");
                EXPECT_TRUE(f.EditDpi->Enabled());
                driver::Select(*f.ComboBoxX, c.unit);
                EXPECT_EQ(f.ComboBoxY->ItemIndex(), c.unit) << "both axes share the unit";
                Retype(*f.EditDpi, u"700");
                driver::Click(*f.BitBtnOk);
            },
            1000, 800, 350))
            << c.name;
        // The extra 1e-9 leaves room for floating-point error where the slack is 0.
        EXPECT_NEAR(choice.width, c.width, c.slack + 1e-9) << c.name;
        EXPECT_NEAR(choice.height, c.height, c.slack + 1e-9) << c.name;
        EXPECT_EQ(choice.dpiText, u"700") << c.name;
    }
}

TEST_F(CanvasResoDialog, PercentAspectAndADpiThatIsNoNumber) {
    ASSERT_TRUE(Ask(
        [](TFormCanvasReso& f) {
            EXPECT_EQ(f.ComboBoxX->ItemIndex(), 0) << "each use opens in pixels";
            EXPECT_TRUE(f.CheckBoxAspect->Checked());
            // The unit is chosen on the height's box here and the width's box follows, so the link
            // works from either side.
            driver::Select(*f.ComboBoxY, 3);
            EXPECT_EQ(f.ComboBoxX->ItemIndex(), 3);
            EXPECT_EQ(f.EditWidth->Text(), u"100");
            Retype(*f.EditWidth, u"50");
            EXPECT_EQ(f.EditHeight->Text(), u"50") << "the aspect keeps the percent equal";
            driver::Click(*f.BitBtnOk);
        },
        1000, 800, 350));
    EXPECT_NEAR(choice.width, 500, 1e-6);
    EXPECT_NEAR(choice.height, 400, 1e-6);
    // A resolution that is no number counts as 600 while typing and goes back to the caller as typed.
    ASSERT_TRUE(Ask(
        [](TFormCanvasReso& f) {
            driver::Select(*f.ComboBoxX, 1);
            Retype(*f.EditDpi, u"x");
            EXPECT_EQ(f.Dpi(), 600);
            // 2.54 cm is one inch, 600 pixels at the fallback resolution. The height is 600 * 800
            // / 1000 = 480 pixels, or 2.032 cm, shown as 2.03. The request's own 300 dpi would
            // give a width of 300 pixels instead.
            Retype(*f.EditWidth, u"2.54");
            EXPECT_EQ(f.EditHeight->Text(), u"2.03") << "the height follows at 600 dpi, in cm";
            driver::Click(*f.BitBtnOk);
        },
        1000, 800, 300));
    // The tolerance covers the two shown places: 2.03 cm read back at 600 dpi is about 479.5
    // pixels.
    EXPECT_NEAR(choice.width, 600, 0.5);
    EXPECT_NEAR(choice.height, 480, 0.5);
    EXPECT_EQ(choice.dpiText, u"x");
}

TEST_F(CanvasResoDialog, ALayersScalingShowsTheResolutionDisabledAndFollowsTheLayer) {
    ASSERT_TRUE(Ask(
        [](TFormCanvasReso& f) {
            EXPECT_EQ(f.Caption(), u"Scale Layer Size");
            EXPECT_FALSE(f.EditDpi->Enabled());
            EXPECT_EQ(f.EditDpi->Text(), u"600");
            // The ratio is taken from the request's size: 100 * 600 / 200 = 300.
            Retype(*f.EditWidth, u"100");
            EXPECT_EQ(f.EditHeight->Text(), u"300") << "the layer's own 200 x 600";
            driver::Click(*f.BitBtnOk);
        },
        200, 600, 600, false));
    EXPECT_NEAR(choice.height, 300, 1e-6);
    EXPECT_EQ(choice.dpiText, u"600");
    // The next use for the document has it editable again.
    ASSERT_FALSE(Ask(
        [](TFormCanvasReso& f) {
            // The same dialog object was left with the field disabled, so each use has to set the
            // state again.
            EXPECT_TRUE(f.EditDpi->Enabled());
            driver::Click(*f.BitBtnCancel);
        },
        1000, 800, 350));
}

}  // namespace
}  // namespace vuvo
