// The paper-colour dialog: the swatch's ring, a choice that shows in the document at the release, and
// Cancel's revert to the exact colour from before.
#include <gtest/gtest.h>

#include "core/image/image_view.h"
#include "tests/support/small_doc.h"
#include "toolkit/button.h"
#include "toolkit/label.h"
#include "toolkit/paintbox.h"
#include "toolkit/testing/driver.h"
#include "ui/dialogs/bg_color_form.h"

namespace vuvo {
namespace {

// Checks the swatch painter and the label text directly, then plays two scripted sessions against
// one dialog object. InitColor hands over the document and the colour to go back to, and it comes
// before each Run. The script given to ExpectModal acts while Run is in progress. A release writes
// the document's bgColor and calls OnPaperChange, and after a cancelled Run the caller itself asks
// for RevertColor.
TEST(BgColorRules, SwatchRingAndLabels) {
    CImage32 swatch(8, 6);
    BgColorDrawSwatch(swatch, TBpp32{0xFF336699u});
    // The ring is two pixels thick: in 8 x 6 it leaves x 2..5 and y 2..3, so (1, 1) and (3, 4) are
    // red while (2, 2) and (5, 3) are opposite corners of the inside.
    for (const auto& [x, y] : {std::pair{0, 0}, {7, 5}, {1, 1}, {6, 4}, {1, 3}, {3, 4}}) {
        EXPECT_EQ(swatch.PixelGet(x, y).c, 0xFFFF0000u) << x << "," << y;
    }
    for (const auto& [x, y] : {std::pair{2, 2}, {5, 3}}) EXPECT_EQ(swatch.PixelGet(x, y).c, 0xFF336699u) << x << "," << y;
    // An image smaller than the ring ends up all red.
    CImage32 tiny(1, 1);
    BgColorDrawSwatch(tiny, TBpp32{0xFF000000u});
    EXPECT_EQ(tiny.PixelGet(0, 0).c, 0xFFFF0000u);
    EXPECT_EQ(BgColorComponentText(u"G", 7), u"G : 7");
}

TEST(BgColorDialog, AChoiceShowsAtTheReleaseAndCancelRevertsExactly) {
    fixture::CSmallDoc doc(32, 32);
    const TBpp32 before{0xFFFFEEDDu};
    doc.doc.bgColor = before;
    TFormBgColor dialog(nullptr);
    int redraws = 0;
    dialog.OnPaperChange = [&redraws] { ++redraws; };
    driver::Session session;
    TBpp32 shown{0};
    driver::ExpectModal(u"FormBgColor", [&](TForm& form) {
        auto& f = static_cast<TFormBgColor&>(form);
        // 0xFFFFEEDD holds red 0xFF = 255 and blue 0xDD = 221.
        EXPECT_EQ(f.LabelR->Caption(), u"R : 255");
        EXPECT_EQ(f.LabelB->Caption(), u"B : 221");
        driver::MouseDown(*f.PaintBoxGrad, mbLeft, TShiftState(), 10, 10);
        driver::MouseMove(*f.PaintBoxGrad, TShiftState() << ssLeft, 60, 100);
        EXPECT_EQ(doc.doc.bgColor, before) << "the paper waits for the release";
        driver::MouseUp(*f.PaintBoxGrad, mbLeft, TShiftState(), 60, 100);
        shown = doc.doc.bgColor;
        EXPECT_NE(shown, before);
        EXPECT_EQ(shown.c >> 24, 0xFFu);
        EXPECT_EQ(f.PaintBox->Surface().PixelGet(16, 16), shown) << "the swatch shows the choice";
        EXPECT_EQ(f.LabelG->Caption(), BgColorComponentText(u"G", (shown.c >> 8) & 0xFF));
        driver::Click(*f.BitBtnCancel);
    });
    dialog.InitColor(&doc.doc, before);
    EXPECT_FALSE(dialog.Run());
    // The drag counts once, for its release, and Cancel by itself adds no call.
    EXPECT_EQ(redraws, 1);
    dialog.RevertColor();
    EXPECT_EQ(doc.doc.bgColor, before);
    EXPECT_EQ(redraws, 2);
    // OK keeps the choice in the document; the caller records it.
    driver::ExpectModal(u"FormBgColor", [&](TForm& form) {
        auto& f = static_cast<TFormBgColor&>(form);
        // Releasing at the same point as in the first session makes the result comparable with
        // shown.
        driver::MouseDown(*f.PaintBoxGrad, mbLeft, TShiftState(), 60, 100);
        driver::MouseUp(*f.PaintBoxGrad, mbLeft, TShiftState(), 60, 100);
        driver::Click(*f.BitBtnOk);
    });
    dialog.InitColor(&doc.doc, before);
    EXPECT_TRUE(dialog.Run());
    EXPECT_EQ(doc.doc.bgColor, shown);
    // Without a document nothing is changed or reverted.
    dialog.InitColor(nullptr, before);
    // The document now holds shown, not before, so a revert that still reached it would be
    // noticed.
    dialog.RevertColor();
    EXPECT_EQ(doc.doc.bgColor, shown);
}

}  // namespace
}  // namespace vuvo
