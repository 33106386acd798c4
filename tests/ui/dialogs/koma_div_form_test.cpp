// The frame-division dialog: the preview's lines, the OK rule, the gaps from the settings at the first use
// only, and the typed gaps as the document window reads them (held to the up-downs' 0 .. 100).
#include <gtest/gtest.h>

#include "core/image/image_view.h"
#include "tests/ui/dialogs/retype.h"
#include "toolkit/button.h"
#include "toolkit/combobox.h"
#include "toolkit/edit.h"
#include "toolkit/keys.h"
#include "toolkit/paintbox.h"
#include "toolkit/testing/driver.h"
#include "toolkit/updown.h"
#include "ui/dialogs/koma_div_form.h"
#include "ui/main/child_rules.h"

namespace vuvo {
namespace {

using dialogs_test::Retype;

// Compares the whole 32-bit value, so alpha counts too: black with a lower alpha is not taken for
// a line.
bool KomaBlack(const CImage32& image, int x, int y) { return image.PixelGet(x, y).c == 0xFF000000u; }

TEST(KomaDivRules, PreviewLinesAndTheOkRule) {
    CImage32 preview(75, 80);
    // Two rows over a height of 80 put the line at 80 / 2 = 40. (37, 40) lies on it, while (37,
    // 20) is in the middle of the upper frame.
    KomaDivDrawPreview(preview, 2, 1);
    EXPECT_TRUE(KomaBlack(preview, 37, 40)) << "one line across the middle";
    EXPECT_FALSE(KomaBlack(preview, 37, 20));
    EXPECT_TRUE(KomaBlack(preview, 0, 20)) << "the frame";
    EXPECT_TRUE(KomaBlack(preview, 74, 79));
    // Three columns over a width of 75 put the lines at 25 and 50. x = 37 falls between them, so
    // black left at (37, 40) could only come from the previous drawing.
    KomaDivDrawPreview(preview, 1, 3);
    EXPECT_TRUE(KomaBlack(preview, 25, 60));
    EXPECT_TRUE(KomaBlack(preview, 50, 60));
    EXPECT_FALSE(KomaBlack(preview, 37, 40)) << "redrawn from white";
    // Neither white nor black, so even a bare clearing of the preview would show at (5, 5).
    preview.Fill(TBpp32{0xFF123456u});
    KomaDivDrawPreview(preview, 0, 3);
    EXPECT_EQ(preview.PixelGet(5, 5).c, 0xFF123456u) << "nothing for no rows";
    EXPECT_TRUE(KomaDivOkEnabled(2, 1));
    EXPECT_TRUE(KomaDivOkEnabled(1, 2));
    EXPECT_FALSE(KomaDivOkEnabled(1, 1));
}

TEST(KomaDivDialog, GapsFromTheSettingsOnceAndTheOkRule) {
    TFormKomaDiv dialog(nullptr);
    driver::Session session;
    TKomaDivChoice choice;
    driver::ExpectModal(u"FormKomaDiv", [](TForm& form) {
        auto& f = static_cast<TFormKomaDiv&>(form);
        EXPECT_EQ(f.EditFrameMarginX->Text(), u"5");
        EXPECT_EQ(f.EditFrameMarginY->Text(), u"9");
        EXPECT_EQ(f.ComboBoxFrameMarginUnit->ItemIndex(), 1);
        EXPECT_TRUE(f.BitBtnOk->Enabled());
        EXPECT_TRUE(KomaBlack(f.PaintBox->Surface(), 37, 40));
        // The rows go from 2 to 1 while the columns are still 1. That 1 by 1 division switches OK
        // off and takes the line at y = 40 away.
        driver::Step(*f.UpDownRow, -1);
        EXPECT_FALSE(f.BitBtnOk->Enabled()) << "a single frame is no division";
        EXPECT_FALSE(KomaBlack(f.PaintBox->Surface(), 37, 40));
        f.EditColumn->SetFocus();
        driver::PressKey(f, vk::Up);
        EXPECT_EQ(f.UpDownColumn->Position(), 2) << "the Up key steps the buddy";
        Retype(*f.EditColumn, u"3");
        EXPECT_TRUE(f.BitBtnOk->Enabled());
        EXPECT_TRUE(KomaBlack(f.PaintBox->Surface(), 25, 60));
        // The edit keeps 250 as it was typed, and the choice carries the text. The limit is
        // applied only when ChildFrameGaps reads it after the dialog has closed.
        Retype(*f.EditFrameMarginX, u"250");
        // The key goes to the focused edit, so the focus has to move here first. Down then steps
        // this gap from 9 to 8.
        f.EditFrameMarginY->SetFocus();
        driver::PressKey(f, vk::Down);
        EXPECT_EQ(f.EditFrameMarginY->Text(), u"8");
        driver::Click(*f.BitBtnOk);
    });
    ASSERT_TRUE(dialog.Ask({5, 9, 1}, &choice));
    EXPECT_EQ(choice.rows, 1);
    EXPECT_EQ(choice.columns, 3);
    EXPECT_EQ(choice.unit, 1);
    // Starts outside the range 0 .. 100, so an output that was not written cannot pass for a gap.
    int gapX = -1, gapY = -1;
    ChildFrameGaps(choice.gapX, choice.gapY, &gapX, &gapY);
    EXPECT_EQ(gapX, 100) << "a typed gap beyond the up-down is held to it";
    EXPECT_EQ(gapY, 8);
    // Later uses keep what was typed until Initialize.
    driver::ExpectModal(u"FormKomaDiv", [](TForm& form) {
        auto& f = static_cast<TFormKomaDiv&>(form);
        // This use is asked with {2, 6, 0}, yet the edit still shows the 250 typed in the first
        // use. The click on ButtonInit is what brings the 2, the 6 and unit 0.
        EXPECT_EQ(f.EditFrameMarginX->Text(), u"250");
        driver::Click(*f.ButtonInit);
        EXPECT_EQ(f.EditFrameMarginX->Text(), u"2");
        EXPECT_EQ(f.EditFrameMarginY->Text(), u"6");
        EXPECT_EQ(f.ComboBoxFrameMarginUnit->ItemIndex(), 0);
        driver::Click(*f.BitBtnCancel);
    });
    EXPECT_FALSE(dialog.Ask({2, 6, 0}, &choice));
    // The edit held "2" when Cancel was clicked, so a choice written in spite of Cancel would show
    // here.
    EXPECT_EQ(choice.gapX, u"250") << "Cancel answers nothing";
}

}  // namespace
}  // namespace vuvo
