// The export option dialogs: the quality label and the size line of the export dialog, the PSD dialog's
// controls following the combine box and the document, the settings of the PSD and rasterize dialogs, and
// when the dither dialog rebuilds the application's screen.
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
#include "toolkit/testing/driver.h"
#include "toolkit/trackbar.h"
#include "ui/dialogs/export_dialogs.h"
#include "ui/main/child_form.h"

namespace vuvo::main_test {
namespace {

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
    for (const char16_t* bad : {u"", u"5x", u"x", u"1.5"}) EXPECT_FALSE(ExportDialogInteger(bad).has_value());
}

class ExportDialogsTest : public MainWindowTest {
protected:
    void TearDown() override {
        while (form && form->MDIChildCount() > 0) delete form->MDIChildren(0);
        MainWindowTest::TearDown();
    }
    TMainForm& OpenFrame() {
        TMainForm* raw = nullptr;
        Application->CreateForm(raw);
        form.reset(raw);
        return *form;
    }
};

TEST_F(ExportDialogsTest, ExportDialogShowsTheQualityAndTheActiveDocumentsSize) {
    OpenFrame();
    TFormExport dialog(nullptr);
    EXPECT_EQ(FormExport, &dialog);
    EXPECT_EQ(dialog.TrackBarJpeg->Min(), 5);
    EXPECT_EQ(dialog.TrackBarJpeg->Max(), 95);
    EXPECT_EQ(dialog.TrackBarJpeg->Position(), 80);
    dialog.TrackBarJpeg->SetPosition(79);
    EXPECT_EQ(dialog.LabelJpegValue->Caption(), u"79%");
    EXPECT_EQ(dialog.LabelJpegValue->FontColor(), clRed);
    dialog.TrackBarJpeg->SetPosition(80);
    EXPECT_EQ(dialog.LabelJpegValue->Caption(), u"80%");
    EXPECT_EQ(dialog.LabelJpegValue->FontColor(), clWindowText);
    dialog.StatusBar->SetSimpleText(u"kept");
    dialog.UpdateCaption();
    EXPECT_EQ(dialog.StatusBar->SimpleText(), u"kept") << "without a document the text stays";
    CreateDocument(1024, 768, 300, kLayer32, false, TBpp32{0xFFFFFFFFu}, -1);
    driver::Session session;
    driver::ExpectModal(u"FormExport", [](TForm& f) {
        EXPECT_EQ(static_cast<TFormExport&>(f).StatusBar->SimpleText(), u"1024 * 768 (32bpp)");
        driver::Click(*static_cast<TFormExport&>(f).BitBtnOk);
    });
    EXPECT_EQ(dialog.ShowModal(), mrOk);
}

TEST_F(ExportDialogsTest, PsdOptionsFollowTheCombineBoxAndTheDocument) {
    OpenFrame();
    TFormPSDOption dialog(nullptr);
    EXPECT_TRUE(dialog.CheckBoxCompress->Checked());
    ASSERT_EQ(dialog.ComboBoxBpp->Items()->Count(), 2);
    TMDIChild* grey = CreateDocument(200, 200, 300, kLayer8, false, TBpp32{0xFFFFFFFFu}, -1);
    dialog.CheckBoxCombine->SetChecked(false);
    EXPECT_FALSE(dialog.ComboBoxBpp->Enabled());
    EXPECT_FALSE(dialog.LabelDepth->Enabled());
    EXPECT_FALSE(dialog.CheckBoxIgnoreText->Enabled());
    EXPECT_FALSE(dialog.CheckBoxHalftone->Enabled()) << "no screen in the document";
    dialog.ComboBoxBpp->SetItemIndex(0);
    dialog.CheckBoxCombine->SetChecked(true);  // a caller's change runs the same update as a click
    EXPECT_TRUE(dialog.ComboBoxBpp->Enabled());
    EXPECT_TRUE(dialog.CheckBoxIgnoreText->Enabled());
    EXPECT_EQ(dialog.ComboBoxBpp->ItemIndex(), 1) << "an all-grey document";
    grey->Engine()->LayerAt(0)->halftoneType = 1;
    dialog.UpdateControl();
    EXPECT_TRUE(dialog.CheckBoxHalftone->Enabled()) << "a screened layer";
    delete grey;
    TMDIChild* colour = CreateDocument(200, 200, 300, kLayer32, false, TBpp32{0xFFFFFFFFu}, -1);
    colour->Engine()->LayerAt(0)->image32.Fill(Bpp32(0xFFFF0000u));
    dialog.CheckBoxCombine->SetChecked(false);
    dialog.CheckBoxCombine->SetChecked(true);
    EXPECT_EQ(dialog.ComboBoxBpp->ItemIndex(), 0) << "a colour layer";
    dialog.EnableRange(false);
    for (TControl* c : std::initializer_list<TControl*>{dialog.GroupBoxRange, dialog.EditBegin, dialog.EditTo, dialog.LabelKara}) {
        EXPECT_FALSE(c->Enabled()) << Utf8Of(c->Name());
    }
    dialog.EnableRange(true);
    EXPECT_TRUE(dialog.EditTo->Enabled());
}

TEST_F(ExportDialogsTest, PsdCombineAndRasterizeSizeAreKeptInTheSettings) {
    OpenFrame();
    {
        TFormPSDOption dialog(nullptr);
        EXPECT_TRUE(dialog.CheckBoxCombine->Checked()) << "designed on";
        dialog.CheckBoxCombine->SetChecked(false);
        dialog.SaveSettings();
    }
    {
        TFormPSDOption again(nullptr);
        EXPECT_FALSE(again.CheckBoxCombine->Checked()) << "read back at creation";
    }
    TFormRasterizeOption rasterize(nullptr);
    EXPECT_EQ(rasterize.EditWidth->Text(), u"512");
    EXPECT_FALSE(rasterize.EditWidth->Enabled());
    rasterize.CheckBoxResize->SetChecked(true);
    EXPECT_TRUE(rasterize.EditWidth->Enabled());
    EXPECT_TRUE(rasterize.GroupBox->Enabled());
    rasterize.EditWidth->SetText(u"800");
    rasterize.EditHeight->SetText(u"600");
    driver::Session session;
    driver::ExpectModal(u"FormRasterizeOption", [](TForm& f) { driver::Click(*static_cast<TFormRasterizeOption&>(f).BitBtnCancel); });
    EXPECT_EQ(rasterize.ShowModal(), mrCancel);
    rasterize.EditWidth->SetText(u"wide");
    rasterize.SaveConfig();  // not both whole numbers: nothing is written
    TFormRasterizeOption next(nullptr);
    EXPECT_EQ(next.EditWidth->Text(), u"800") << "Cancel still stores the size";
    EXPECT_EQ(next.EditHeight->Text(), u"600");
}

TEST_F(ExportDialogsTest, DitherStyleAndWhenTheScreenIsRebuilt) {
    OpenFrame();
    TFormDither dialog(nullptr);
    ASSERT_EQ(dialog.ComboBoxStyle->Items()->Count(), 5);
    driver::Select(*dialog.ComboBoxStyle, 2);
    EXPECT_FALSE(dialog.ComboBoxHalftoneLine->Enabled());
    EXPECT_FALSE(dialog.LabelLine->Enabled());
    driver::Select(*dialog.ComboBoxStyle, 0);
    EXPECT_TRUE(dialog.ComboBoxHalftoneLine->Enabled());

    CDither& dither = form->system.dither;
    TMDIChild* child = CreateDocument(100, 100, 600, kLayer8, false, TBpp32{0xFFFFFFFFu}, -1);
    CDidudEngine& doc = *child->Engine();
    ASSERT_EQ(dither.Dpi(), 600);
    struct Step {
        int style, dpi;
        bool force;
        int screenDpi;
        TDither type;
    };
    const Step steps[] = {
        {0, 600, false, 600, kDitherHalftone},  // nothing to do
        {0, 350, false, 350, kDitherHalftone},  // another resolution
        {0, 350, true, 350, kDitherHalftone},
        {3, 350, false, 350, static_cast<TDither>(3)},  // another style
        {0, 350, false, 350, kDitherHalftone},
    };
    for (const Step& s : steps) {
        dialog.ComboBoxStyle->SetItemIndex(s.style);
        doc.SetDpi(s.dpi);
        dialog.DitherUpdate(doc, s.force);
        EXPECT_EQ(dither.Dpi(), s.screenDpi);
        EXPECT_EQ(dither.Type(), s.type);
    }
}

}  // namespace
}  // namespace vuvo::main_test
