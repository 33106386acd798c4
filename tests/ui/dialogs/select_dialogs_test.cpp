// The selection dialogs: the millimetre label, the extend limit, the corner box per caller, the border width
// held to its up-down whatever is typed, and the display dialog's sliders, OK and Cancel.
#include <gtest/gtest.h>

#include "toolkit/button.h"
#include "toolkit/checkbox.h"
#include "toolkit/combobox.h"
#include "toolkit/edit.h"
#include "toolkit/label.h"
#include "toolkit/paintbox.h"
#include "tests/ui/dialogs/retype.h"
#include "toolkit/testing/driver.h"
#include "toolkit/updown.h"
#include "ui/dialogs/select_dialogs.h"

namespace vuvo {
namespace {

using dialogs_test::Retype;

// Checks the three helpers without a dialog. In the swatch cases the chooser's 0x00336699 is read
// as blue 33, green 66 and red 99, which gives 0xFF996633 in the image's order.
TEST(SelectDialogRules, MillimetresLimitAndSwatch) {
    struct Mm {
        int pixels, dpi;
        const char16_t* text;  // null: the label stays
    };
    // The length is pixels / dpi * 25.4: 2 / 600 * 25.4 = 0.085, shown as 0.08, and 100 / 350 *
    // 25.4 = 7.257, shown as 7.26. A resolution of 0 gives no text instead of a division by zero.
    for (const Mm& c : {Mm{2, 600, u"( 0.08 mm )"}, Mm{10, 72, u"( 3.53 mm )"}, Mm{100, 350, u"( 7.26 mm )"},
                        Mm{5, 0, nullptr}}) {
        const std::optional<std::u16string> text = SelectMmCaption(c.pixels, c.dpi);
        // Stops the test on a mismatch, because the text is dereferenced next and must exist by
        // then.
        ASSERT_EQ(text.has_value(), c.text != nullptr) << c.pixels << "@" << c.dpi;
        if (c.text) {
            EXPECT_EQ(*text, c.text);
        }
    }
    struct Typed {
        const char16_t* text;
        const char16_t* limited;  // null: the text stays
    };
    // Only a number above 100 is replaced. 0 is not raised, and an empty or unreadable text is
    // left alone, so an edit can be cleared and typed into again.
    for (const Typed& c : {Typed{u"250", u"100"}, Typed{u"101", u"100"}, Typed{u"100", nullptr}, Typed{u"0", nullptr}, Typed{u"x", nullptr}, Typed{u"", nullptr}}) {
        const std::optional<std::u16string> limited = SelectExtendLimitedText(c.text);
        ASSERT_EQ(limited.has_value(), c.limited != nullptr) << driver::Utf8(c.text);
        if (c.limited) {
            EXPECT_EQ(*limited, c.limited);
        }
    }
    // The chooser speaks 0x00BBGGRR; the swatch is opaque whether it was used or cancelled.
    EXPECT_EQ(SelectSwatchColour(TBpp32{0x400000FFu}, 0x00336699u).c, 0xFF996633u);
    // Without a colour from the chooser the old one stays, and only its alpha goes from 0x40 to
    // 0xFF.
    EXPECT_EQ(SelectSwatchColour(TBpp32{0x400000FFu}, std::nullopt).c, 0xFF0000FFu);
}

// The caption is fixed, so the tests vary only the resolution, which drives the millimetre label,
// and whether the corner box can be used.
TSelectRequest Request(int dpi, bool roundEnabled) {
    TSelectRequest request;
    request.caption = u"Expand Selection";
    request.dpi = dpi;
    request.roundEnabled = roundEnabled;
    return request;
}

TEST(SelectExtendDialog, LimitLabelAndTheCornerBoxPerCaller) {
    // One dialog serves all three uses below, because the test depends on the amount it remembers
    // from one use to the next.
    TFormSelectExtend dialog(nullptr);
    driver::Session session;
    TSelectExtendChoice choice;
    driver::ExpectModal(u"FormSelectExtend", [](TForm& form) {
        auto& f = static_cast<TFormSelectExtend&>(form);
        EXPECT_EQ(f.Caption(), u"Expand Selection");
        EXPECT_EQ(f.Edit->Text(), u"1");
        EXPECT_FALSE(f.CheckBoxRound->Checked());
        EXPECT_TRUE(f.CheckBoxRound->Enabled());
        // 1 / 600 * 25.4 = 0.042, so the label is already filled when the dialog opens, before any
        // key.
        EXPECT_EQ(f.LabelMm->Caption(), u"( 0.04 mm )");
        Retype(*f.Edit, u"250");
        EXPECT_EQ(f.Edit->Text(), u"100") << "limited on key release";
        // Computed from the limited amount: 100 / 600 * 25.4 = 4.23. The typed 250 would have
        // given 10.58.
        EXPECT_EQ(f.LabelMm->Caption(), u"( 4.23 mm )");
        Retype(*f.Edit, u"x");
        EXPECT_EQ(f.LabelMm->Caption(), u"( 4.23 mm )") << "no number: the last amount stays";
        // Puts a readable number back after the "x", so the step below has a known start: 12 - 1 =
        // 11, and 11 / 600 * 25.4 = 0.47.
        Retype(*f.Edit, u"12");
        driver::Step(*f.UpDownPixel, -1);
        EXPECT_EQ(f.LabelMm->Caption(), u"( 0.47 mm )");
        driver::Click(*f.CheckBoxRound);
        driver::Click(*f.BitBtnOk);
    });
    ASSERT_TRUE(dialog.Ask(Request(600, true), &choice));
    EXPECT_EQ(choice.pixels, 11);
    EXPECT_TRUE(choice.round);
    // Blurring greys the corner box out and keeps the amount; growing enables it again.
    driver::ExpectModal(u"FormSelectExtend", [](TForm& form) {
        auto& f = static_cast<TFormSelectExtend&>(form);
        EXPECT_FALSE(f.CheckBoxRound->Enabled());
        EXPECT_EQ(f.Edit->Text(), u"11");
        // The remembered 11 pixels are converted with the resolution of this request: 11 / 72 *
        // 25.4 = 3.88.
        EXPECT_EQ(f.LabelMm->Caption(), u"( 3.88 mm )") << "at this document's 72 dpi";
        // Typed and then cancelled. The caller's choice keeps its 11, but the dialog itself
        // remembers the 40, which the next use returns without any typing.
        Retype(*f.Edit, u"40");
        driver::Click(*f.BitBtnCancel);
    });
    EXPECT_FALSE(dialog.Ask(Request(72, false), &choice));
    EXPECT_EQ(choice.pixels, 11) << "Cancel answers nothing";
    driver::ExpectModal(u"FormSelectExtend", [](TForm& form) {
        auto& f = static_cast<TFormSelectExtend&>(form);
        EXPECT_TRUE(f.CheckBoxRound->Enabled());
        driver::Click(*f.BitBtnOk);
    });
    ASSERT_TRUE(dialog.Ask(Request(600, true), &choice));
    EXPECT_EQ(choice.pixels, 40);
}

TEST(SelectBorderDialog, TypedWidthIsHeldToTheUpDownsRange) {
    TFormSelectBorder dialog(nullptr);
    driver::Session session;
    struct Case {
        const char16_t* typed;
        int width;
    };
    // One width above the range, one below it and one inside. Here 0 is raised to 1, unlike in the
    // extend rule, which leaves a typed 0 alone.
    for (const Case& c : {Case{u"500", 100}, Case{u"0", 1}, Case{u"37", 37}}) {
        TSelectBorderChoice choice;
        // Outside the range 1 .. 100, so a width that was not written back cannot pass.
        choice.width = -1;
        driver::ExpectModal(u"FormSelectBorder", [&](TForm& form) {
            auto& f = static_cast<TFormSelectBorder&>(form);
            Retype(*f.Edit, c.typed);
            driver::Select(*f.ComboBox, 2);
            driver::Click(*f.BitBtnOk);
        });
        ASSERT_TRUE(dialog.Ask(Request(600, true), &choice)) << driver::Utf8(c.typed);
        EXPECT_EQ(choice.width, c.width) << driver::Utf8(c.typed);
        EXPECT_EQ(choice.position, 2);
        EXPECT_TRUE(choice.round) << "rounded corners at design";
    }
    // The dialog used above now holds typed values and position 2, so the values at design can
    // only be seen on a new one.
    TFormSelectBorder fresh(nullptr);
    driver::ExpectModal(u"FormSelectBorder", [](TForm& form) {
        auto& f = static_cast<TFormSelectBorder&>(form);
        EXPECT_EQ(f.Edit->Text(), u"2");
        EXPECT_EQ(f.LabelMm->Caption(), u"( 0.08 mm )");
        ASSERT_EQ(f.ComboBox->Items()->Count(), 3);
        EXPECT_EQ(f.ComboBox->ItemIndex(), 0);
        driver::Click(*f.BitBtnCancel);
    });
    TSelectBorderChoice untouched;
    EXPECT_FALSE(fresh.Ask(Request(600, true), &untouched));
}

TEST(SelectModeDialog, SlidersShowTheirValueAndCancelAnswersNothing) {
    TFormSelectMode dialog(nullptr);
    driver::Session session;
    // The first alpha and colour belong to LabelAlpha and PaintBox, the second pair to LabelAlpha2
    // and PaintBox2. All four values differ, so a mix-up would show.
    TSelectModeValues values{96, TBpp32{0xFF0000FFu}, 128, TBpp32{0xFFFF0000u}};
    driver::ExpectModal(u"FormSelectMode", [](TForm& form) {
        auto& f = static_cast<TFormSelectMode&>(form);
        EXPECT_EQ(f.LabelAlpha->Caption(), u"96");
        EXPECT_EQ(f.LabelAlpha2->Caption(), u"128");
        EXPECT_EQ(f.PaintBox->Surface().PixelGet(8, 8).c, 0xFF0000FFu);
        EXPECT_EQ(f.PaintBox2->Surface().PixelGet(8, 8).c, 0xFFFF0000u);
        // Beyond either end: the value stops at the range.
        driver::Drag(*f.PaintBoxAlpha, {20, 10}, {300, 10});
        EXPECT_EQ(f.LabelAlpha->Caption(), u"255");
        // This drag also ends outside the bar, far to the left. The first bar must still read 255
        // after it.
        driver::Drag(*f.PaintBoxAlpha2, {100, 10}, {-200, 10});
        EXPECT_EQ(f.LabelAlpha2->Caption(), u"0");
        EXPECT_EQ(f.LabelAlpha->Caption(), u"255") << "each bar takes only its own presses";
        driver::Click(*f.BitBtnOk);
    });
    // Run reads its start values from the same object it writes on OK, so the dragged 255 and 0
    // come back here while the colour that was not touched stays.
    ASSERT_TRUE(dialog.Run(values));
    EXPECT_DOUBLE_EQ(values.emphasisAlpha, 255);
    EXPECT_DOUBLE_EQ(values.quickMaskAlpha, 0);
    EXPECT_EQ(values.emphasisColor.c, 0xFF0000FFu);
    // Differs in every value from what the dialog last held, so a form that kept its own state
    // instead of loading the caller's would show 255 rather than 200.
    const TSelectModeValues before{200, TBpp32{0xFF00FF00u}, 40, TBpp32{0xFF123456u}};
    values = before;
    driver::ExpectModal(u"FormSelectMode", [](TForm& form) {
        auto& f = static_cast<TFormSelectMode&>(form);
        EXPECT_EQ(f.LabelAlpha->Caption(), u"200") << "filled again from the caller";
        // Moves the slider away from 200 first, so that Cancel has a change to discard.
        driver::Drag(*f.PaintBoxAlpha, {100, 10}, {10, 10});
        driver::Click(*f.BitBtnCancel);
    });
    EXPECT_FALSE(dialog.Run(values));
    EXPECT_DOUBLE_EQ(values.emphasisAlpha, 200);
    EXPECT_EQ(values.quickMaskColor.c, 0xFF123456u);
}

}  // namespace
}  // namespace vuvo
