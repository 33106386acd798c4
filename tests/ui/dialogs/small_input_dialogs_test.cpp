// The small input dialogs: the homogenise preset and percent, the move units, the stretch constraint, the
// move-item OK rule, the name and the twelve hide boxes in the settings' order.
#include <gtest/gtest.h>

#include "tests/ui/dialogs/retype.h"
#include "toolkit/button.h"
#include "toolkit/checkbox.h"
#include "toolkit/combobox.h"
#include "toolkit/edit.h"
#include "toolkit/label.h"
#include "toolkit/testing/driver.h"
#include "toolkit/trackbar.h"
#include "ui/dialogs/small_input_dialogs.h"

namespace vuvo {
namespace {

using dialogs_test::Retype;

// The preset is 255 minus the mean of the three colour channels: grey 0x80 is 128, which gives
// 127, and pure red has the mean 85, which gives 170.
TEST(SmallDialogRules, HomogeniseValueAndPercent) {
    EXPECT_EQ(HomoInitialValue(TBpp32{0xFF000000u}), 255);
    EXPECT_EQ(HomoInitialValue(TBpp32{0xFF808080u}), 127);
    EXPECT_EQ(HomoInitialValue(TBpp32{0xFFFFFFFFu}), 0);
    EXPECT_EQ(HomoInitialValue(TBpp32{0x00FF0000u}), 170) << "(255 + 0 + 0) / 3, alpha aside";
    struct Case {
        const char16_t* text;
        int value, percent;
    };
    // The value is held to 0 .. 255, and a text that is no number counts as 255. The percentage is
    // cut, not rounded: 127 * 100 / 255 = 49.8 gives 49, and 1 gives 0.
    for (const Case& c : {Case{u"255", 255, 100}, Case{u"127", 127, 49}, Case{u"300", 255, 100}, Case{u"-4", 0, 0},
                          Case{u"0", 0, 0}, Case{u"abc", 255, 100}, Case{u"", 255, 100}, Case{u"1", 1, 0}}) {
        EXPECT_EQ(HomoValue(c.text), c.value) << driver::Utf8(c.text);
        EXPECT_EQ(HomoPercent(c.text), c.percent) << driver::Utf8(c.text);
    }
    EXPECT_TRUE(MoveItemOkEnabled(1, 0));
    EXPECT_FALSE(MoveItemOkEnabled(2, 2));
    // -1 differs from 0 and is refused all the same: being another index is not enough without a
    // real place.
    EXPECT_FALSE(MoveItemOkEnabled(-1, 0));
}

TEST(HomogeniseDialog, PresetTypedValueAndTrackBar) {
    TFormHomo dialog(nullptr);
    driver::Session session;
    int value = -1;
    driver::ExpectModal(u"FormHomo", [](TForm& form) {
        auto& f = static_cast<TFormHomo&>(form);
        // The start value is derived from the colour handed to Ask, whose grey 0x80 gives 127.
        // Edit, track bar and percentage all have to agree on it.
        EXPECT_EQ(f.EditValue->Text(), u"127");
        EXPECT_EQ(f.TrackBar->Position(), 127);
        EXPECT_EQ(f.LabelValue->Caption(), u"49%");
        Retype(*f.EditValue, u"300");
        EXPECT_EQ(f.TrackBar->Position(), 255);
        EXPECT_EQ(f.LabelValue->Caption(), u"100%");
        // The track bar also writes back: setting its position updates the edit and the label,
        // here to 64 * 100 / 255 = 25.1, shown as 25%.
        f.TrackBar->SetPosition(64);
        EXPECT_EQ(f.EditValue->Text(), u"64");
        EXPECT_EQ(f.LabelValue->Caption(), u"25%");
        // The last readable value was 64, yet OK returns 255: this dialog reads the text again and
        // does not fall back on an earlier value.
        Retype(*f.EditValue, u"x");
        driver::Click(*f.BitBtnOk);
    });
    ASSERT_TRUE(dialog.Ask(TBpp32{0xFF808080u}, &value));
    EXPECT_EQ(value, 255) << "no number hands 255";
    driver::ExpectModal(u"FormHomo", [](TForm& form) { driver::Click(*static_cast<TFormHomo&>(form).BitBtnCancel); });
    // Set back to a value the dialog cannot return, so the check after Cancel proves that nothing
    // was written.
    value = -1;
    EXPECT_FALSE(dialog.Ask(TBpp32{0xFF000000u}, &value));
    EXPECT_EQ(value, -1);
}

TEST(MoveDialog, UnitsShowOneDistance) {
    TFormMove dialog(nullptr);
    driver::Session session;
    TMoveOffset offset;
    driver::ExpectModal(u"FormMove", [](TForm& form) {
        auto& f = static_cast<TFormMove&>(form);
        EXPECT_EQ(f.EditX->Text(), u"0");
        // The unit is chosen before the number is typed, so the 1 means one centimetre. Choosing
        // another unit afterwards converts the text instead: 1 / 2.54 = 0.39 inch.
        driver::Select(*f.ComboBoxX, 1);
        Retype(*f.EditX, u"1");
        driver::Select(*f.ComboBoxX, 2);
        EXPECT_EQ(f.EditX->Text(), u"0.39") << "the same distance in inches";
        Retype(*f.EditY, u"-12");
        driver::TypeText(*f.EditY, u"x");  // "-12x" is unreadable: the last reading stays
        driver::Click(*f.BitBtnOk);
    });
    ASSERT_TRUE(dialog.Ask(600, &offset));
    // One centimetre at 600 dpi is 236.2 pixels. Reading the rounded "0.39" inch back would give
    // 234, outside the tolerance, so the distance has to survive the change of unit unrounded.
    EXPECT_NEAR(offset.x, 600 / 2.54, 0.5);
    EXPECT_NEAR(offset.y, -12, 1e-9);
    driver::ExpectModal(u"FormMove", [](TForm& form) {
        auto& f = static_cast<TFormMove&>(form);
        EXPECT_EQ(f.ComboBoxX->ItemIndex(), 0) << "each use starts in pixels at 0";
        EXPECT_EQ(f.EditX->Text(), u"0");
        driver::Click(*f.BitBtnOk);
    });
    ASSERT_TRUE(dialog.Ask(350, &offset));
    EXPECT_EQ(offset.x, 0.0);
}

TEST(ZoomDialog, ConstrainCopiesTheTextOnlyWhenTicked) {
    TFormZoom dialog(nullptr);
    driver::Session session;
    TZoomChoice choice;
    driver::ExpectModal(u"FormZoom", [](TForm& form) {
        auto& f = static_cast<TFormZoom&>(form);
        EXPECT_EQ(f.Caption(), u"Stretch (Fixed Pos)");
        // The box is ticked when the dialog opens, so typing in one edit copies its text into the
        // other.
        Retype(*f.EditX, u"50");
        EXPECT_EQ(f.EditY->Text(), u"50");
        // Unticks the box. From here the two texts are independent, and the 75 typed into Y leaves
        // the 50 in X.
        driver::Click(*f.CheckBoxAspect);
        Retype(*f.EditY, u"75");
        EXPECT_EQ(f.EditX->Text(), u"50");
        driver::Click(*f.BitBtnOk);
    });
    ASSERT_TRUE(dialog.Ask(u"Stretch (Fixed Pos)", &choice));
    // The choice hands back the texts as typed, so turning them into numbers is left to the
    // caller.
    EXPECT_EQ(choice.x, u"50");
    EXPECT_EQ(choice.y, u"75");
}

TEST(MoveItemDialog, OkOnlyForAnotherPlace) {
    TFormMoveItem dialog(nullptr);
    driver::Session session;
    int chosen = -1;
    driver::ExpectModal(u"FormMoveItem", [](TForm& form) {
        auto& f = static_cast<TFormMoveItem&>(form);
        // The dialog opens on the first place. The item is there too in this request, so OK starts
        // disabled; in the second request the item is at index 1, and the same start leaves OK
        // enabled.
        EXPECT_EQ(f.ComboBox->ItemIndex(), 0);
        EXPECT_FALSE(f.BitBtnOk->Enabled()) << "index 0 is where the item is";
        driver::Select(*f.ComboBox, 2);
        EXPECT_TRUE(f.BitBtnOk->Enabled());
        driver::Select(*f.ComboBox, 0);
        EXPECT_FALSE(f.BitBtnOk->Enabled());
        // OK has just been switched off by going back to index 0, so another place has to be
        // selected before it can be clicked.
        driver::Select(*f.ComboBox, 1);
        driver::Click(*f.BitBtnOk);
    });
    ASSERT_TRUE(dialog.Ask({{u"Pen", u"Ink", u"Tone"}, 0}, &chosen));
    EXPECT_EQ(chosen, 1);
    driver::ExpectModal(u"FormMoveItem", [](TForm& form) {
        auto& f = static_cast<TFormMoveItem&>(form);
        EXPECT_TRUE(f.BitBtnOk->Enabled()) << "from elsewhere, the first place is another one";
        driver::Click(*f.BitBtnCancel);
    });
    EXPECT_FALSE(dialog.Ask({{u"Pen", u"Ink"}, 1}, &chosen));
}

TEST(NameAndTabDialogs, TextInAndOutAndTheTwelveBoxesInOrder) {
    TFormName name(nullptr);
    TFormTab tab(nullptr);
    driver::Session session;
    // The same string is the input and the output of Run. OK replaces it, and after Cancel it must
    // still be "Grid" although "Other" was typed.
    std::u16string text = u"Snap 1";
    driver::ExpectModal(u"FormName", [](TForm& form) {
        auto& f = static_cast<TFormName&>(form);
        EXPECT_EQ(f.EditName->Text(), u"Snap 1");
        Retype(*f.EditName, u"Grid");
        driver::Click(*f.BitBtnOk);
    });
    ASSERT_TRUE(name.Run(text));
    EXPECT_EQ(text, u"Grid");
    driver::ExpectModal(u"FormName", [](TForm& form) {
        auto& f = static_cast<TFormName&>(form);
        Retype(*f.EditName, u"Other");
        driver::Click(*f.BitBtnCancel);
    });
    EXPECT_FALSE(name.Run(text));
    EXPECT_EQ(text, u"Grid");

    // The position of a name is the index of its flag in the array passed to Run, so changing the
    // order on one side only breaks the test.
    static constexpr const char16_t* kOrder[12] = {
        u"CheckBoxNavi",    u"CheckBoxLayer",   u"CheckBoxObject",  u"CheckBoxBrush",
        u"CheckBoxBrushControl", u"CheckBoxColor", u"CheckBoxPalette", u"CheckBoxToolbar",
        u"CheckBoxControl", u"CheckBoxAlign",   u"CheckBoxProject", u"CheckBoxUndo"};
    for (size_t flipped = 0; flipped < 12; ++flipped) {
        // Exactly one flag is false in each round, so a box tied to the wrong index is found. The
        // dialog is reused for all twelve rounds, so it has to load the boxes from the array every
        // time.
        std::array<bool, 12> hide;
        hide.fill(true);
        hide[flipped] = false;
        driver::ExpectModal(u"FormTab", [&](TForm& form) {
            auto& f = static_cast<TFormTab&>(form);
            auto* box = dynamic_cast<TCheckBox*>(f.FindComponent(kOrder[flipped]));
            ASSERT_NE(box, nullptr);
            EXPECT_FALSE(box->Checked()) << driver::Utf8(kOrder[flipped]);
            driver::Click(*box);
            // The box after the flipped one, with the last wrapping round to the first: for 11 it
            // is (11 + 1) % 12 = 0.
            auto* next = dynamic_cast<TCheckBox*>(f.FindComponent(kOrder[(flipped + 1) % 12]));
            driver::Click(*next);
            driver::Click(*f.BitBtnOk);
        });
        ASSERT_TRUE(tab.Run(hide));
        // The first click ticked the flipped box and the second unticked its neighbour, so only
        // the neighbour's flag may be false. This checks the order on the way out as well as on
        // the way in.
        for (size_t i = 0; i < 12; ++i) EXPECT_EQ(hide[i], i != (flipped + 1) % 12) << flipped << " " << i;
    }
}

}  // namespace
}  // namespace vuvo
