// The export option dialogs: the quality label and the size line of the export dialog, the PSD dialog's
// controls following the combine box and the document, the settings of the PSD and rasterize dialogs, and
// when the dither dialog rebuilds the application's screen; their rules as tables, their answers asked.
#include <gtest/gtest.h>

#include "engine/document/engine.h"
#include "engine/layer/layer.h"
#include "engine/settings/system.h"
#include "tests/ui/main/main_window_fixture.h"
#include "toolkit/button.h"
#include "toolkit/checkbox.h"
#include "toolkit/combobox.h"
#include "toolkit/edit.h"
#include "toolkit/groupbox.h"
#include "toolkit/label.h"
#include "toolkit/statusbar.h"
#include "toolkit/string_list.h"
#include "toolkit/testing/driver.h"
#include "toolkit/trackbar.h"
#include "ui/dialogs/export_dialogs.h"
#include "ui/main/child_form.h"
#include "ui/main/files/export_render.h"
#include "ui/main/window_table.h"

namespace vuvo::main_test {
namespace {

// Exercises the export dialogs on two levels: plain rule functions run through tables, then the
// real dialogs are opened and answered by scripts. A script is queued with ExpectModal before Ask
// opens the dialog, and it must finish with OK or Cancel; Ask returns true for OK and hands the
// answer back in a choice record. The dialog tests open the main window first, because documents,
// stored settings and the application's dither screen are reached through it. Some dialogs are
// asked several times in one test, so what a control keeps between two askings is part of what is
// checked.
TEST(ExportDialogTexts, QualityLabelTurnsRedBelowEightyAndTheSizeLine) {
    const struct {
        int position;
        const char16_t* text;
        bool red;
    } cases[] = {{5, u"5%", true}, {79, u"79%", true}, {80, u"80%", false}, {95, u"95%", false}};
    for (const auto& c : cases) {
        const TExportQualityText t = ExportQualityText(c.position);
        EXPECT_EQ(t.text, c.text);
        EXPECT_EQ(t.red, c.red) << c.position;
    }
    EXPECT_EQ(ExportSizeCaption(1024, 768), u"1024 * 768 (32bpp)");
    EXPECT_EQ(ExportDialogInteger(u"512"), 512);
    // The whole text must be a whole number; a leading digit as in 5x is not enough.
    for (const char16_t* bad : {u"", u"5x", u"x", u"1.5"}) EXPECT_FALSE(ExportDialogInteger(bad).has_value());
}

TEST(ExportDialogRules, PsdDepthFollowsTheDocumentOnlyWhenCombining) {
    struct Case {
        int usedColor;
        bool halftone, combine;
        // An index into the depth list, where 0 is 32-bit and 1 is 8-bit.
        int bppBefore;
        TPSDOptionRules rules;
    };
    // Combining lets the document choose the depth: used colour 8 moves index 0 to 1, and 32 moves
    // 1 to 0. Without combining, the index stays as it was and both depth and ignore-text are off.
    // The halftone switch follows the document's screens in either case.
    const Case cases[] = {
        {8, false, true, 0, {true, true, false, 1}},   // grey only: 8-bit
        {32, true, true, 1, {true, true, true, 0}},    // colour: 32-bit
        {0, false, true, 1, {true, true, false, 1}},   // no verdict: as chosen
        {8, false, false, 0, {false, false, false, 0}},  // layers kept: the depth is not asked
        {32, true, false, 1, {false, false, true, 1}},
    };
    for (const Case& c : cases) {
        TPSDRequest request;
        request.usedColor = c.usedColor;
        request.includeHalftone = c.halftone;
        const TPSDOptionRules r = PSDOptionRules(request, c.combine, c.bppBefore);
        // The row's distance from the start of the table names the failing case.
        const std::string what = std::to_string(&c - cases);
        EXPECT_EQ(r.depthEnabled, c.rules.depthEnabled) << what;
        EXPECT_EQ(r.ignoreTextEnabled, c.rules.ignoreTextEnabled) << what;
        EXPECT_EQ(r.halftoneEnabled, c.rules.halftoneEnabled) << what;
        EXPECT_EQ(r.bppIndex, c.rules.bppIndex) << what;
    }
}

TEST(ExportDialogRules, RasterizeSizeNeedsTwoWholeNumbers) {
    struct Case {
        const char16_t* width;
        const char16_t* height;
        bool size;
        int w, h;
    };
    // Zero counts as a whole number, so 0 x 7 is a size. If either text fails there is no size at
    // all, not half of one.
    for (const Case& c : {Case{u"800", u"600", true, 800, 600}, Case{u"0", u"7", true, 0, 7},
                          Case{u"wide", u"600", false, 0, 0}, Case{u"800", u"", false, 0, 0},
                          Case{u"1.5", u"2", false, 0, 0}}) {
        TRasterizeChoice choice;
        choice.width = c.width;
        choice.height = c.height;
        const std::optional<TRasterizeSize> size = RasterizeChoiceSize(choice);
        ASSERT_EQ(size.has_value(), c.size) << unicode_to_utf8(c.width) << " x " << unicode_to_utf8(c.height);
        // An empty result must not be dereferenced, and its zeros in the table are placeholders.
        if (!size) continue;
        EXPECT_EQ(size->width, c.w);
        EXPECT_EQ(size->height, c.h);
    }
}

TEST(ExportDialogRules, DitherScreenIsMadeAgainOnlyWhenItDiffers) {
    struct Case {
        bool force;
        int style, screenType, screenDpi, documentDpi;
        bool update;
    };
    // Style 0 matches a halftone screen, so with equal resolutions nothing is due. A different
    // resolution, a different style on either side, or force each asks for a new screen on its
    // own.
    const Case cases[] = {
        {false, 0, kDitherHalftone, 600, 600, false}, {false, 0, kDitherHalftone, 600, 350, true},
        {true, 0, kDitherHalftone, 600, 600, true},   {false, 3, kDitherHalftone, 600, 600, true},
        {false, 0, 3, 600, 600, true},                {false, -1, kDitherHalftone, 600, 600, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DitherNeedsUpdate(c.force, c.style, c.screenType, c.screenDpi, c.documentDpi), c.update)
            << &c - cases;
    }
}

class ExportDialogsTest : public MainWindowTest {
protected:
    // Closes the documents while their main window still exists. The loop takes child 0 each time
    // and relies on a deleted child leaving the list; form is tested first because it may be
    // empty.
    void TearDown() override {
        while (form && form->MDIChildCount() > 0) delete form->MDIChildren(0);
        MainWindowTest::TearDown();
    }
    // Makes the main window through Application and gives it to form, which owns it from then on.
    // Tests call this before they build a dialog or a document.
    TMainForm& OpenFrame() {
        TMainForm* raw = nullptr;
        Application->CreateForm(raw);
        form.reset(raw);
        return *form;
    }
};

TEST_F(ExportDialogsTest, ExportDialogShowsTheQualityAndTheDocumentsSize) {
    OpenFrame();
    TFormExport dialog(nullptr);
    // Binding points the global FormExport at this local dialog, as the next line checks.
    BindWindow(&dialog);
    EXPECT_EQ(FormExport, &dialog);
    EXPECT_EQ(dialog.TrackBarJpeg->Position(), 80) << "as designed";
    // One session covers all the askings of this test; each ExpectModal serves the next dialog to
    // open.
    driver::Session session;
    TExportRequest request;
    // One below the limit for red, so that the script's move to 80 crosses it.
    request.quality = 79;
    request.alphaOffered = true;
    request.width = 1024;
    request.height = 768;
    driver::ExpectModal(u"FormExport", [](TForm& form) {
        auto& f = static_cast<TFormExport&>(form);
        EXPECT_EQ(f.TrackBarJpeg->Min(), 5);
        EXPECT_EQ(f.TrackBarJpeg->Max(), 95);
        EXPECT_EQ(f.LabelJpegValue->Caption(), u"79%");
        EXPECT_EQ(f.LabelJpegValue->FontColor(), clRed);
        EXPECT_EQ(f.StatusBar->SimpleText(), u"1024 * 768 (32bpp)");
        // Moving the bar in code has to refresh the label's text and colour too, without any mouse
        // input.
        f.TrackBarJpeg->SetPosition(80);
        EXPECT_EQ(f.LabelJpegValue->Caption(), u"80%");
        EXPECT_EQ(f.LabelJpegValue->FontColor(), clWindowText);
        driver::Click(*f.CheckBoxAlpha);
        driver::Click(*f.BitBtnOk);
    });
    TExportChoice choice;
    ASSERT_TRUE(dialog.Ask(request, &choice));
    EXPECT_EQ(choice.quality, 80);
    EXPECT_TRUE(choice.alpha);
    // Without a size the line stays; without a quality the track bar is off and the quality is the request's.
    driver::ExpectModal(u"FormExport", [](TForm& form) {
        auto& f = static_cast<TFormExport&>(form);
        EXPECT_EQ(f.StatusBar->SimpleText(), u"1024 * 768 (32bpp)") << "without a document the text stays";
        EXPECT_FALSE(f.TrackBarJpeg->Enabled());
        // The tick from the first asking is gone: the box is reset when the dialog opens.
        EXPECT_FALSE(f.CheckBoxAlpha->Checked());
        driver::Click(*f.BitBtnOk);
    });
    ASSERT_TRUE(dialog.Ask(TExportRequest{}, &choice));
    // The bar still has a position of its own, but while it is disabled the answer is the
    // request's 0.
    EXPECT_EQ(choice.quality, 0);
    driver::ExpectModal(u"FormExport", [](TForm& f) { driver::Click(*static_cast<TFormExport&>(f).BitBtnCancel); });
    EXPECT_FALSE(dialog.Ask(request, &choice));
}

TEST_F(ExportDialogsTest, PsdOptionsFollowTheCombineBoxAndTheDocument) {
    OpenFrame();
    TFormPSDOption dialog(nullptr);
    TMDIChild* grey = CreateDocument(200, 200, 300, kLayer8, false, TBpp32{0xFFFFFFFFu}, -1);
    driver::Session session;
    driver::ExpectModal(u"FormPSDOption", [](TForm& form) {
        auto& f = static_cast<TFormPSDOption&>(form);
        EXPECT_TRUE(f.CheckBoxCompress->Checked());
        ASSERT_EQ(f.ComboBoxBpp->Items()->Count(), 2);
        EXPECT_FALSE(f.CheckBoxCombine->Enabled()) << "one layer: nothing to combine";
        for (TControl* c : std::initializer_list<TControl*>{f.GroupBoxRange, f.EditBegin, f.EditTo, f.LabelKara}) {
            EXPECT_FALSE(c->Enabled()) << "no page range: " << Utf8Of(c->Name());
        }
        // The box is disabled for a single layer, so the script changes it in code instead of by a
        // click.
        f.CheckBoxCombine->SetChecked(false);
        EXPECT_FALSE(f.ComboBoxBpp->Enabled());
        EXPECT_FALSE(f.LabelDepth->Enabled());
        EXPECT_FALSE(f.CheckBoxIgnoreText->Enabled());
        EXPECT_FALSE(f.CheckBoxHalftone->Enabled()) << "no screen in the document";
        // Picks 32-bit on purpose. Only then does index 1 after the box is ticked again show that
        // the grey document chose the depth.
        driver::Select(*f.ComboBoxBpp, 0);
        f.CheckBoxCombine->SetChecked(true);  // a change in code runs the same update as a click
        EXPECT_TRUE(f.ComboBoxBpp->Enabled());
        EXPECT_TRUE(f.CheckBoxIgnoreText->Enabled());
        EXPECT_EQ(f.ComboBoxBpp->ItemIndex(), 1) << "an all-grey document";
        driver::Click(*f.BitBtnOk);
    });
    TPSDChoice choice;
    ASSERT_TRUE(dialog.Ask(PSDRequestFor(*grey->Engine()), &choice));
    EXPECT_TRUE(choice.combine);
    EXPECT_EQ(choice.bppIndex, 1);
    // The request is built from the document anew for the next asking, so a screen set on the
    // layer now reaches the dialog.
    grey->Engine()->LayerAt(0)->halftoneType = 1;
    driver::ExpectModal(u"FormPSDOption", [](TForm& form) {
        auto& f = static_cast<TFormPSDOption&>(form);
        EXPECT_TRUE(f.CheckBoxHalftone->Enabled()) << "a screened layer";
        driver::Click(*f.BitBtnCancel);
    });
    EXPECT_FALSE(dialog.Ask(PSDRequestFor(*grey->Engine()), &choice));
    delete grey;
    TMDIChild* colour = CreateDocument(200, 200, 300, kLayer32, false, TBpp32{0xFFFFFFFFu}, -1);
    // Opaque red, so the layer holds pixels that are not grey and the depth goes back to 32-bit.
    colour->Engine()->LayerAt(0)->image32.Fill(Bpp32(0xFFFF0000u));
    TPSDRequest request = PSDRequestFor(*colour->Engine());
    // Set by hand on top of the document's request; this flag alone switches the four page range
    // controls on.
    request.range = true;
    driver::ExpectModal(u"FormPSDOption", [](TForm& form) {
        auto& f = static_cast<TFormPSDOption&>(form);
        EXPECT_EQ(f.ComboBoxBpp->ItemIndex(), 0) << "a colour layer";
        for (TControl* c : std::initializer_list<TControl*>{f.GroupBoxRange, f.EditBegin, f.EditTo, f.LabelKara}) {
            EXPECT_TRUE(c->Enabled()) << Utf8Of(c->Name());
        }
        driver::Click(*f.BitBtnOk);
    });
    ASSERT_TRUE(dialog.Ask(request, &choice));
    EXPECT_EQ(choice.bppIndex, 0);
}

TEST_F(ExportDialogsTest, PsdCombineAndRasterizeSizeAreKeptInTheSettings) {
    OpenFrame();
    driver::Session session;
    {
        // The block destroys this dialog before the next one is built, so the combine choice can
        // pass between them only through the settings.
        TFormPSDOption dialog(nullptr);
        driver::ExpectModal(u"FormPSDOption", [](TForm& form) {
            auto& f = static_cast<TFormPSDOption&>(form);
            EXPECT_TRUE(f.CheckBoxCombine->Checked()) << "designed on";
            driver::Click(*f.CheckBoxCombine);
            driver::Click(*f.BitBtnOk);
        });
        TPSDRequest request;
        // With a single layer the combine box would be disabled and the click in the script could
        // not clear it.
        request.severalLayers = true;
        TPSDChoice choice;
        ASSERT_TRUE(dialog.Ask(request, &choice));
        EXPECT_FALSE(choice.combine);
        // For this dialog, storing is a separate call after the answer.
        dialog.SaveSettings();
    }
    {
        TFormPSDOption again(nullptr);
        EXPECT_FALSE(again.CheckBoxCombine->Checked()) << "read back at creation";
    }
    TFormRasterizeOption rasterize(nullptr);
    driver::ExpectModal(u"FormRasterizeOption", [](TForm& form) {
        auto& f = static_cast<TFormRasterizeOption&>(form);
        EXPECT_EQ(f.EditWidth->Text(), u"512");
        EXPECT_FALSE(f.EditWidth->Enabled());
        // The size fields wait for this box; before the click they show 512 but can't be edited.
        driver::Click(*f.CheckBoxResize);
        EXPECT_TRUE(f.EditWidth->Enabled());
        EXPECT_TRUE(f.GroupBox->Enabled());
        f.EditWidth->SetText(u"800");
        f.EditHeight->SetText(u"600");
        driver::Click(*f.BitBtnCancel);
    });
    TRasterizeChoice choice;
    IRasterizeOptionDialog& asked = rasterize;
    EXPECT_FALSE(asked.Ask(TRasterizeRequest{}, &choice));
    driver::ExpectModal(u"FormRasterizeOption", [](TForm& form) {
        auto& f = static_cast<TFormRasterizeOption&>(form);
        // The height is still 600, but the pair as a whole gives no size, so the stored 800 x 600
        // must survive this OK.
        f.EditWidth->SetText(u"wide");  // not both whole numbers: nothing is written
        driver::Click(*f.BitBtnOk);
    });
    TRasterizeRequest request;
    request.bppIndex = 1;
    ASSERT_TRUE(asked.Ask(request, &choice));
    // The answer carries the text as typed, even when it is no number; turning it into a size is
    // left to RasterizeChoiceSize.
    EXPECT_EQ(choice.width, u"wide");
    EXPECT_EQ(choice.bppIndex, 1);
    // Ticked during the cancelled asking and not touched since, so the same dialog keeps it.
    EXPECT_TRUE(choice.resize);
    // A new object has no controls left over from before, so the 800 and 600 it shows come from
    // the settings.
    TFormRasterizeOption next(nullptr);
    driver::ExpectModal(u"FormRasterizeOption", [](TForm& form) {
        auto& f = static_cast<TFormRasterizeOption&>(form);
        EXPECT_EQ(f.EditWidth->Text(), u"800") << "Cancel still stores the size";
        EXPECT_EQ(f.EditHeight->Text(), u"600");
        driver::Click(*f.BitBtnCancel);
    });
    EXPECT_FALSE(next.Ask(TRasterizeRequest{}, &choice));
}

TEST_F(ExportDialogsTest, DitherStyleAndWhenTheScreenIsRebuilt) {
    OpenFrame();
    TFormDither dialog(nullptr);
    driver::Session session;
    // Answers OK at once with the style from the request. This leaves the dialog holding that
    // style, which DitherUpdate takes from it afterwards.
    const auto ask = [&dialog](int style) {
        driver::ExpectModal(u"FormDither", [](TForm& f) { driver::Click(*static_cast<TFormDither&>(f).BitBtnOk); });
        TDitherRequest request;
        request.style = style;
        TDitherChoice choice;
        EXPECT_TRUE(dialog.Ask(request, &choice));
        EXPECT_EQ(choice.style, style);
    };
    driver::ExpectModal(u"FormDither", [](TForm& form) {
        auto& f = static_cast<TFormDither&>(form);
        ASSERT_EQ(f.ComboBoxStyle->Items()->Count(), 5);
        // Styles other than 0 have no halftone lines, so the line list and its label go off with
        // them and return with style 0.
        driver::Select(*f.ComboBoxStyle, 2);
        EXPECT_FALSE(f.ComboBoxHalftoneLine->Enabled());
        EXPECT_FALSE(f.LabelLine->Enabled());
        driver::Select(*f.ComboBoxStyle, 0);
        EXPECT_TRUE(f.ComboBoxHalftoneLine->Enabled());
        driver::Click(*f.BitBtnCancel);
    });
    TDitherChoice choice;
    EXPECT_FALSE(dialog.Ask(TDitherRequest{}, &choice));

    // A reference to the application's own screen, so each update in the loop below is visible
    // here.
    CDither& dither = form->system.dither;
    TMDIChild* child = CreateDocument(100, 100, 600, kLayer8, false, TBpp32{0xFFFFFFFFu}, -1);
    CDidudEngine& doc = *child->Engine();
    // The steps count from a 600 dpi screen; from another start the first row would not be the
    // case where nothing changes.
    ASSERT_EQ(dither.Dpi(), 600);
    struct Step {
        int style, dpi;
        bool force;
        int screenDpi;
        TDither type;
    };
    // The rows depend on their order, since each one meets the screen that the row before it left
    // behind. The last row returns from style 3 to the halftone at an unchanged 350 dpi.
    const Step steps[] = {
        {0, 600, false, 600, kDitherHalftone},  // nothing to do
        {0, 350, false, 350, kDitherHalftone},  // another resolution
        {0, 350, true, 350, kDitherHalftone},
        {3, 350, false, 350, static_cast<TDither>(3)},  // another style
        {0, 350, false, 350, kDitherHalftone},
    };
    for (const Step& s : steps) {
        // The dialog gets its style and the document its resolution before the update, which
        // compares both with the current screen.
        ask(s.style);
        doc.SetDpi(s.dpi);
        dialog.DitherUpdate(doc, s.force);
        EXPECT_EQ(dither.Dpi(), s.screenDpi);
        EXPECT_EQ(dither.Type(), s.type);
    }
}

}  // namespace
}  // namespace vuvo::main_test
