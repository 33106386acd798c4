// The new-document dialog's settings: written when the main window closes and read back by the dialog of
// the next start; values of a store edited by hand that no control can show are passed over.
#include "ui/dialogs/new_form_config.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/files/config_file.h"
#include "tests/ui/main/main_window_fixture.h"
#include "toolkit/button.h"
#include "toolkit/combobox.h"
#include "toolkit/edit.h"
#include "toolkit/statusbar.h"
#include "toolkit/testing/driver.h"
#include "ui/dialogs/new_form.h"
#include "ui/main/window_table.h"

namespace vuvo::main_test {
namespace {

using NewFormConfigTest = MainWindowTest;

// Two lifetimes of the main window in one test. The first dialog gets its state partly through
// fields and partly through a scripted modal run, closing the window stores it, and a dialog bound
// after the second Open has to show the same state.
TEST_F(NewFormConfigTest, ClosingWritesTheDialogAndTheNextStartShowsItAgain) {
    Open();
    auto* dialog = BindWindow(new TFormNew(Application));
    // The paper colour and the style list are set as fields, not through the scripted controls, so
    // the checks on them below cover storage alone.
    dialog->paperColour = TBpp32{0xFF102030u};
    dialog->styles.Add(TDidudStyle{21.0, 29.8, suCm, suCm, 600});
    {
        // The user's last settings, left with Cancel.
        driver::Session session;
        // The script has to be registered before Ask below, which runs the form modally and
        // returns only once the script has clicked a button.
        driver::ExpectModal(u"FormNew", [](TForm& form) {
            auto& f = static_cast<TFormNew&>(form);
            driver::Select(*f.ComboBoxDpi, 3);  // 350
            driver::Select(*f.ComboBoxX, suCm);
            driver::Select(*f.ComboBoxY, suInch);
            // The box is emptied first so that the typed digits are its whole content and not an
            // addition to the default.
            f.EditWidth->SetText(u"");
            driver::TypeText(*f.EditWidth, u"21");  // 2893.7 pixels
            f.EditHeight->SetText(u"");
            driver::TypeText(*f.EditHeight, u"5");  // 1750 pixels
            driver::Select(*f.ComboBoxLayer, 1);
            driver::Select(*f.ComboBoxAlpha, 1);
            driver::Click(*f.BitBtnCancel);
        });
        TNewDocumentChoice choice;
        // Cancel makes Ask return false, yet the values typed before it are still expected in the
        // next dialog.
        EXPECT_FALSE(dialog->Ask(TNewDocumentRequest{}, &choice));
    }
    // The close has to come before the delete: it is the close that writes the settings, and it
    // takes them from this dialog.
    CloseAndForget();
    delete dialog;
    EXPECT_NE(ReadFile("config.xml").find("NewWindow"), std::string::npos);
    ASSERT_TRUE(std::filesystem::exists(FilePath("style.xml")));

    Open();
    auto* next = BindWindow(new TFormNew(Application));
    EXPECT_EQ(next->ComboBoxDpi->Text(), u"350");
    EXPECT_EQ(next->ComboBoxX->ItemIndex(), suCm);
    EXPECT_EQ(next->ComboBoxY->ItemIndex(), suInch);
    // 21 cm at 350 dpi is 21 / 2.54 * 350 = 2893.7, so rounding would show 2894. The height is 5 *
    // 350 = 1750 exactly.
    EXPECT_EQ(next->StatusBar->SimpleText(), u"2893 * 1750 pixel") << "the pixel width is kept truncated";
    EXPECT_EQ(next->ComboBoxLayer->ItemIndex(), 1);
    EXPECT_EQ(next->ComboBoxAlpha->ItemIndex(), 1);
    EXPECT_EQ(next->paperColour.c, 0xFF102030u);
    ASSERT_EQ(next->styles.styles.size(), 1u);
    EXPECT_TRUE(next->styles.styles[0].SameAs(TDidudStyle{21.0, 29.8, suCm, suCm, 600}));
    delete next;
}

// Loads a hand-filled store straight into a dialog, with no main window or file involved. Each
// refused value has to leave its control at the default without stopping the load of the other
// keys.
TEST_F(NewFormConfigTest, ValuesNoControlCanShowAreIgnored) {
    struct Case {
        const char* key;
        int value;
    };
    // Width is the one usable value here. The colour components are clamped instead of refused:
    // 300 becomes 255 and -5 becomes 0. ColorB is left out, so the FF in the blue place of the
    // expected colour is the default.
    const Case cases[] = {{"UnitX", 3},  {"UnitY", -1},  {"Layer", 4},     {"Alpha", 2},
                          {"Dpi", 0},    {"Width", 900}, {"ColorR", 300}, {"ColorG", -5}};
    CConfigFile config;
    for (const Case& c : cases) ConfigSetNum(config, "NewWindow", c.key, c.value);
    TFormNew dialog(nullptr);
    NewFormLoadConfig(dialog, config, u"");
    EXPECT_EQ(dialog.ComboBoxX->ItemIndex(), suPixel);
    EXPECT_EQ(dialog.ComboBoxY->ItemIndex(), suPixel);
    EXPECT_EQ(dialog.ComboBoxLayer->ItemIndex(), 2);
    EXPECT_EQ(dialog.ComboBoxAlpha->ItemIndex(), 0);
    EXPECT_EQ(dialog.ComboBoxDpi->Text(), u"600");
    EXPECT_EQ(dialog.StatusBar->SimpleText(), u"900 * 2000 pixel") << "a missing key keeps the default height";
    EXPECT_EQ(dialog.paperColour.c, 0xFFFF00FFu) << "components held to 0 .. 255";
}

}  // namespace
}  // namespace vuvo::main_test
