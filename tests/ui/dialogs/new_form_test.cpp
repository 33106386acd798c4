// The new-document dialog: its rules as tables (the OK rule, the status line, the style lines, the choice of
// the Size page, the paper presets), and what a user's steps in the dialog answer: units and dpi, the recent
// styles, the template page.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/text/text_encoding.h"
#include "toolkit/application.h"
#include "toolkit/button.h"
#include "toolkit/combobox.h"
#include "toolkit/edit.h"
#include "toolkit/listbox.h"
#include "toolkit/pagecontrol.h"
#include "toolkit/statusbar.h"
#include "toolkit/string_list.h"
#include "toolkit/testing/driver.h"
#include "ui/dialogs/new_form.h"
#include "ui/languages/message_tables.h"

namespace vuvo {
namespace {

// Runs both rules over one table of page states. On the Size page, where the first value is false,
// OK is on without any selection. On the template page it needs a chosen entry: -1 as the third
// value refuses it, whatever number stands before it.
TEST(NewDocumentRules, OkAndTheStatusLineFollowThePage) {
    struct Case {
        TNewFormPage page;
        bool ok;
        const char16_t* status;  // null: the "choose a template" text
    };
    const Case cases[] = {
        {{false, 0, -1, 2000.0, 2000.0}, true, u"2000 * 2000 pixel"},
        {{false, 0, -1, 4960.6, 7015.5}, true, u"4961 * 7016 pixel"},  // halves away from zero
        {{true, 0, -1, 2000.0, 2000.0}, false, nullptr},
        {{true, 3, -1, 2000.0, 2000.0}, false, nullptr},
        {{true, 3, 1, 640.0, 480.0}, true, u"640 * 480 pixel"},
    };
    for (const Case& c : cases) {
        // The loop takes each case by reference, so the pointer difference is the row's index in
        // the table, and a failure names its row.
        EXPECT_EQ(NewFormOkEnabled(c.page), c.ok) << &c - cases;
        // The expected text for a page without a template is taken from the message table, so the
        // test does not depend on its wording.
        EXPECT_EQ(NewFormStatusText(c.page), c.status ? std::u16string(c.status) : NewStr(6)) << &c - cases;
    }
}

TEST(NewDocumentRules, StyleLinesShowEachSideInItsUnit) {
    // The values are width, height, the unit of each and the dpi. Unit 0 is written as pixels
    // without decimals, 1 as cm and 2 as inch with two decimals. The last case mixes units, so one
    // unit used for both sides would fail.
    EXPECT_EQ(NewFormStyleText(TDidudStyle{2000, 2000, 0, 0, 350}), u"2000 pixel * 2000 pixel (350 dpi)");
    EXPECT_EQ(NewFormStyleText(TDidudStyle{21.0, 29.8, 1, 1, 600}), u"21.00 cm * 29.80 cm (600 dpi)");
    EXPECT_EQ(NewFormStyleText(TDidudStyle{8.5, 1000, 2, 0, 300}), u"8.50 inch * 1000 pixel (300 dpi)");
}

TEST(NewDocumentRules, TheSizePagesChoice) {
    // The typed texts and the pixel sizes are separate inputs. The choice's width and height come
    // from rounding the pixel sizes, while its style keeps the numbers read from the texts.
    TNewFormSize size;
    size.width = u"21.0";
    // Spaces around a number are accepted: the style's height below is 29.7.
    size.height = u" 29.7 ";
    size.dpi = u"300";
    size.unitX = size.unitY = 1;
    // The two sizes round in different directions, 2480.3 down to 2480 and 3507.6 up to 3508, so
    // plain truncation would fail on the height.
    size.pixelWidth = 2480.3;
    size.pixelHeight = 3507.6;
    size.presetIndex = 9;
    size.paperIndex = 1;
    // The alpha here is 0 and the colour is handed on unchanged. That the paper is opaque is
    // reported apart, in paperOpaque.
    size.paperColour = TBpp32{0x00336699u};
    std::optional<TNewDocumentChoice> choice = NewFormSizeChoice(size);
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->width, 2480);
    EXPECT_EQ(choice->height, 3508);
    EXPECT_EQ(choice->dpi, 300);
    EXPECT_EQ(choice->templateKind, 9);
    EXPECT_TRUE(choice->paperOpaque);
    EXPECT_EQ(choice->paperColour.c, 0x00336699u);
    EXPECT_EQ(choice->style.width, 21.0);
    EXPECT_EQ(choice->style.height, 29.7);
    EXPECT_EQ(choice->style.widthUnit, 1);
    EXPECT_EQ(choice->style.dpi, 300);
    EXPECT_TRUE(choice->templatePath.empty());
    struct Layer {
        int index;
        int32_t type;
    };
    // Index and type are not the same number throughout: the fourth entry, index 3, gives type 4.
    // Without a selection, -1, the type is 0.
    for (const Layer& l : {Layer{0, 0}, Layer{1, 1}, Layer{2, 2}, Layer{3, 4}, Layer{-1, 0}}) {
        size.layerIndex = l.index;
        EXPECT_EQ(NewFormSizeChoice(size)->layerType, l.type) << l.index;
    }
    // A number that does not parse makes nothing.
    for (auto broken : {&TNewFormSize::width, &TNewFormSize::height, &TNewFormSize::dpi}) {
        // Starts from a size that was accepted just before, so each refusal can only come from the
        // one text that is broken.
        TNewFormSize bad = size;
        // Begins with a digit, so a reader that stops at the first bad character would take it for
        // 3. The text has to be refused as a whole.
        bad.*broken = u"3x0";
        EXPECT_FALSE(NewFormSizeChoice(bad));
    }
    TNewFormSize fractionalDpi = size;
    fractionalDpi.dpi = u"300.5";
    EXPECT_FALSE(NewFormSizeChoice(fractionalDpi)) << "a resolution is a whole number";
}

TEST(NewDocumentRules, PaperPresets) {
    // Both texts are read and written by the call. An index without a preset, such as -1 or 23,
    // returns false and must leave them as they were.
    std::u16string w = u"10.0", h = u"10.0";
    EXPECT_FALSE(GetTemplateSize(w, h, -1));
    EXPECT_FALSE(GetTemplateSize(w, h, 23));
    EXPECT_EQ(w, u"10.0");
    EXPECT_TRUE(GetTemplateSize(w, h, 1));
    EXPECT_EQ(h, u"29.8");
    EXPECT_TRUE(GetTemplateSize(w, h, 9));
    EXPECT_EQ(w, u"21.0");
    EXPECT_EQ(h, u"29.7");
}

// The dialog and the choice are members, so several Ask calls within one test share what the
// dialog remembers. Each test gets a new fixture and so starts with a new dialog.
class NewDocumentDialog : public testing::Test {
protected:
    // Asks the dialog with the script as the user.
    bool Ask(std::function<void(TFormNew&)> script, const TNewDocumentRequest& request = {}) {
        driver::Session session;
        // The script has to be registered before Ask, since it plays the user while the modal
        // dialog is open. The cast relies on the expected form being the TFormNew named here.
        driver::ExpectModal(u"FormNew", [script](TForm& f) { script(static_cast<TFormNew&>(f)); });
        return dialog.Ask(request, &choice);
    }
    TFormNew dialog{nullptr};
    TNewDocumentChoice choice;
};

TEST_F(NewDocumentDialog, PaperPresetThenDpiKeepsTheSizeInCm) {
    ASSERT_TRUE(Ask([](TFormNew& f) {
        driver::Select(*f.ComboBoxType, 9);  // A4
        EXPECT_EQ(f.ComboBoxX->ItemIndex(), 1);
        // 21.0 cm at 600 dpi is 21.0 / 2.54 * 600 = 4960.6, shown as 4961. 29.7 cm gives 7015.7,
        // shown as 7016.
        EXPECT_EQ(f.StatusBar->SimpleText(), u"4961 * 7016 pixel");
        driver::Click(*f.BitBtnOk);
    }));
    EXPECT_EQ(choice.templateKind, 9);
    EXPECT_EQ(choice.width, 4961);
    ASSERT_TRUE(Ask([](TFormNew& f) {
        driver::Select(*f.ComboBoxType, 9);
        // Half the resolution halves the pixels and leaves the cm alone: 21.0 / 2.54 * 300 =
        // 2480.3, shown as 2480.
        driver::Select(*f.ComboBoxDpi, 4);  // 300
        EXPECT_EQ(f.StatusBar->SimpleText(), u"2480 * 3508 pixel");
        EXPECT_EQ(f.ComboBoxType->ItemIndex(), -1) << "a changed dpi clears the preset: no comic template";
        driver::Click(*f.BitBtnOk);
    }));
    EXPECT_EQ(choice.width, 2480);
    EXPECT_EQ(choice.height, 3508);
    EXPECT_EQ(choice.style.widthUnit, 1);
    EXPECT_EQ(choice.templateKind, -1);
    // A dpi that is no number changes nothing and makes OK create nothing.
    EXPECT_FALSE(Ask([](TFormNew& f) {
        // The resolution is still the one from the previous use. The typed character makes the
        // text unreadable, so the status line keeps the last valid size, and Ask returns false
        // although OK is clicked.
        ASSERT_EQ(f.ComboBoxDpi->Text(), u"300");
        driver::TypeText(*f.ComboBoxDpi, u"x");
        EXPECT_EQ(f.StatusBar->SimpleText(), u"2480 * 3508 pixel");
        driver::Click(*f.BitBtnOk);
    }));
    // The two are A4 at 600 and at 300 dpi. The third use, ended by OK with an unreadable dpi,
    // added nothing.
    EXPECT_EQ(dialog.styles.styles.size(), 2u) << "only the sizes made are kept";
}

TEST_F(NewDocumentDialog, RecentStylesListChooseAndDelete) {
    // The list shows the style added last at the top. This one is added first, so it is row 1
    // below and the 2000 pixel style is row 0.
    dialog.styles.Add(TDidudStyle{21.0, 29.8, 1, 1, 600});
    dialog.styles.Add(TDidudStyle{2000, 2000, 0, 0, 350});
    EXPECT_FALSE(Ask([](TFormNew& f) {
        ASSERT_EQ(f.ListBoxStyle->Items()->Count(), 2);
        EXPECT_EQ(f.ListBoxStyle->Items()->Strings(0), u"2000 pixel * 2000 pixel (350 dpi)");
        EXPECT_FALSE(f.ButtonDelete->Enabled());
        driver::Select(*f.ListBoxStyle, 1);
        EXPECT_EQ(f.ComboBoxDpi->Text(), u"600");
        // The edit gets the plain number, 21, unlike the list line, which writes the same side
        // with two decimals.
        EXPECT_EQ(f.EditWidth->Text(), u"21");
        EXPECT_TRUE(f.ButtonDelete->Enabled());
        driver::Click(*f.ButtonDelete);
        EXPECT_EQ(f.ListBoxStyle->Items()->Count(), 1);
        EXPECT_FALSE(f.ButtonDelete->Enabled());
        driver::Click(*f.ButtonDelete);  // no selection left: nothing
        driver::Click(*f.BitBtnCancel);
    }));
    // The dialog was left by Cancel, yet the style stays deleted: a deletion takes effect at once
    // and does not wait for OK.
    EXPECT_EQ(dialog.styles.styles.size(), 1u);
}

TEST_F(NewDocumentDialog, TemplatePageOkRuleAndNames) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "pimola-new-templates";
    // Clears what an interrupted run may have left, since the list is expected to hold exactly one
    // entry.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // The extension is in capitals and must still be listed. The temporary stream closes at the
    // end of the statement, so the file is complete before the dialog reads the folder.
    std::ofstream(folder / "page.PMP") << "x";
    std::ofstream(folder / "notes.txt") << "x";
    // A name the program could not save under again is not offered.
    std::ofstream(folder / "bad:name.pmp") << "x";
    const TNewDocumentRequest request{utf8_to_unicode(folder.string())};
    const auto chooseTemplate = [](TFormNew& f) {
        // Opening the page selects nothing, so OK is off and the status line asks for a template
        // until an entry is selected.
        driver::ClickTab(*f.PageControl, 1);
        EXPECT_FALSE(f.BitBtnOk->Enabled());
        EXPECT_EQ(f.StatusBar->SimpleText(), UnicodeString(NewStr(6)));
        ASSERT_EQ(f.ListBoxTemplate->Items()->Count(), 1);
        driver::Select(*f.ListBoxTemplate, 0);
        EXPECT_TRUE(f.BitBtnOk->Enabled());
    };
    ASSERT_TRUE(Ask(
        [&](TFormNew& f) {
            chooseTemplate(f);
            driver::Click(*f.BitBtnOk);
        },
        request));
    EXPECT_EQ(choice.templatePath, utf8_to_unicode((folder / "page.PMP").string()));
    EXPECT_FALSE(Ask(
        [&](TFormNew& f) {
            EXPECT_EQ(f.PageControl->ActivePage(), f.TabSheetTemplate) << "the dialog opens where it was left";
            EXPECT_EQ(f.ListBoxTemplate->ItemIndex(), 0) << "with the file still chosen";
            // Removed while the dialog is open, after the list was filled. The entry is still
            // selected and OK can still be clicked, so the file has to be looked for again at that
            // moment.
            std::filesystem::remove(folder / "page.PMP");
            driver::Click(*f.BitBtnOk);
        },
        request))
        << "a template gone since the listing opens nothing";
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace vuvo
