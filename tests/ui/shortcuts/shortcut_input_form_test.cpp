// The key dialog as the user meets it from the editor's Edit button: the names it gives keys, the modifiers,
// a combination held across key-ups, the verdict against the other commands, the overwrite, the reset at
// each showing, and Ctrl+- entered again once changed.
#include <filesystem>

#include "tests/ui/shortcuts/shortcut_fixture.h"
#include "toolkit/keys.h"

namespace vuvo::shortcut_test {
namespace {

using ShortcutInput = ShortcutWindows;

constexpr int kFileCategory = 0;
constexpr int kToolCategory = 7;
constexpr int kFillRectRow = 4;  // ToolFillRect, bound to N alone by default

TEST_F(ShortcutInput, NamesEveryBindableKeyAndNoOther) {
    struct Case {
        uint16_t key;
        const char16_t* name;  // empty: no name
    };
    const Case cases[] = {
        {0x30, u"0"}, {0x39, u"9"}, {0x41, u"A"}, {0x5A, u"Z"}, {vk::F1, u"F1"}, {vk::F1 + 11, u"F12"},
        {vk::Oem1, u":"}, {vk::OemPlus, u";"}, {vk::OemComma, u","}, {vk::OemMinus, u"-"}, {vk::OemPeriod, u"."},
        {vk::Oem3, u"@"}, {vk::Oem4, u"["}, {vk::Oem5, u"\\"}, {vk::Oem6, u"]"}, {vk::Back, u"BkSp"},
        {vk::Insert, u"Ins"}, {vk::Delete, u"Del"}, {vk::Home, u"Home"}, {vk::End, u"End"}, {vk::Prior, u"PgUp"},
        {vk::Next, u"PgDn"}, {vk::Up, u"Up"}, {vk::Down, u"Down"}, {vk::Left, u"Left"}, {vk::Right, u"Right"},
        // Without a name.
        {vk::Space, u""}, {vk::Return, u""}, {vk::Tab, u""}, {vk::Numpad0, u""}, {vk::Numpad0 + 9, u""},
        {vk::F1 + 12, u""}, {0xBF, u""}, {0xDE, u""}, {0xE2, u""},
    };
    Open();
    // The rule alone, for every code: exactly the table's keys have names, and each reads back as its key.
    int named = 0;
    for (int key = 0; key < 256; ++key) {
        const std::u16string name = ShortcutKeyName(static_cast<uint16_t>(key));
        if (name.empty()) continue;
        ++named;
        EXPECT_EQ(TextToShortCut(name), key) << key;
    }
    EXPECT_EQ(named, 10 + 26 + 12 + 9 + 11);
    // Through the dialog: Alt keeps Tab, Space and Enter away from the dialog's own buttons.
    EditRow(kToolCategory, kFillRectRow, [&](TFormShortcutInput& d) {
        const TShiftState alt = TShiftState() << ssAlt;
        for (const Case& c : cases) {
            driver::KeyDown(d, c.key, alt);
            EXPECT_EQ(d.pattern.key, c.name) << c.key;
            EXPECT_EQ(d.Label1->Caption(), u"Alt + " + std::u16string(c.name)) << c.key;
            driver::KeyUp(d, c.key, alt);
        }
        driver::Click(*d.BitBtnCancel);
    });
}

TEST_F(ShortcutInput, ModifiersAndCombinationsAcrossKeyUps) {
    Open();
    EditRow(kToolCategory, kFillRectRow, [&](TFormShortcutInput& d) {
        driver::PressKey(d, 'A');
        // A modifier alone starts a new combination: its text, no verdict, OK off again.
        // (Qt's event of a modifier key carries the state after it, so it is sent without its own flag.)
        driver::KeyDown(d, vk::Shift);
        EXPECT_EQ(d.Label1->Caption(), u"Shift + ");
        EXPECT_EQ(d.Label2->Caption(), u"");
        EXPECT_FALSE(d.BitBtnOk->Enabled());
        // Ctrl joins while Shift is held; Z completes the combination.
        driver::KeyDown(d, vk::Control, TShiftState() << ssShift);
        EXPECT_EQ(d.Label1->Caption(), u"Ctrl + Shift + ");
        driver::KeyDown(d, 'Z', CtrlShift());
        EXPECT_EQ(d.Label1->Caption(), u"Ctrl + Shift + Z");
        EXPECT_EQ(d.Label2->Caption(), u"OK");
        EXPECT_TRUE(d.BitBtnOk->Enabled());
        EXPECT_TRUE(d.pattern.ctrl && d.pattern.shift && !d.pattern.alt);
        // Auto-repeat of the held key changes nothing.
        for (int i = 0; i < 3; ++i) driver::KeyDown(d, 'Z', CtrlShift(), true);
        EXPECT_EQ(d.Label1->Caption(), u"Ctrl + Shift + Z");
        EXPECT_EQ(d.pattern.key, u"Z");
        EXPECT_TRUE(d.BitBtnOk->Enabled());
        // A key-up ends it: Shift + F1 starts afresh, with the Shift flag alone.
        driver::KeyUp(d, 'Z', CtrlShift());
        driver::KeyDown(d, vk::F1, TShiftState() << ssShift);
        EXPECT_EQ(d.Label1->Caption(), u"Shift + F1");
        EXPECT_EQ(d.pattern.key, u"F1");
        EXPECT_TRUE(d.pattern.shift && !d.pattern.ctrl && !d.pattern.alt);
        driver::KeyUp(d, vk::F1, TShiftState() << ssShift);
        // A key without a name leaves the verdict and the buttons as they were.
        driver::KeyDown(d, vk::Space, Ctrl());
        EXPECT_EQ(d.Label1->Caption(), u"Ctrl + ");
        EXPECT_EQ(d.pattern.key, u"");
        EXPECT_FALSE(d.BitBtnOk->Enabled());  // the new combination turned it off
        driver::KeyUp(d, vk::Space, Ctrl());
        driver::KeyDown(d, vk::F1 + 1, Ctrl());
        driver::KeyUp(d, vk::F1 + 1, Ctrl());
        driver::Click(*d.BitBtnOk);
    });
    EXPECT_EQ(KeyOf(u"ToolFillRect"), u"Ctrl+F2");
}

TEST_F(ShortcutInput, VerdictAgainstTheOtherCommands) {
    struct Case {
        int category;
        int row;
        const char16_t* id;
        uint16_t key;
        TShiftState shift;
        bool clash;
        const char16_t* holder;  // the clash line
    };
    const Case cases[] = {
        // Ctrl+N belongs to "New"; for another command that is a clash.
        {kToolCategory, kFillRectRow, u"ToolFillRect", 'N', Ctrl(), true, u"File -> New"},
        {4, 1, u"ViewZoomOut", 'N', Ctrl(), true, u"File -> New"},
        // Nobody holds Ctrl+Shift+Z.
        {kToolCategory, kFillRectRow, u"ToolFillRect", 'Z', CtrlShift(), false, u""},
        // "New" pressing its own binding again: no clash with itself.
        {kFileCategory, 0, u"FileNew", 'N', Ctrl(), false, u""},
    };
    Open();
    for (const Case& c : cases) {
        EditRow(c.category, c.row, [&](TFormShortcutInput& d) {
            EXPECT_EQ(d.pattern.id, c.id);
            driver::KeyDown(d, c.key, c.shift);
            EXPECT_EQ(d.Label2->Caption(), c.clash ? u"Key is duplicated." : u"OK") << &c - cases;
            EXPECT_EQ(d.Label3->Caption(), c.holder) << &c - cases;
            EXPECT_EQ(d.BitBtnOk->Enabled(), !c.clash) << &c - cases;
            EXPECT_EQ(d.ButtonOver->Visible(), c.clash) << &c - cases;
            driver::KeyUp(d, c.key, c.shift);
            driver::Click(*(c.clash ? d.BitBtnCancel : d.BitBtnOk));
        });
    }
    EXPECT_EQ(KeyOf(u"FileNew"), u"Ctrl+N");
    EXPECT_EQ(KeyOf(u"ToolFillRect"), u"Ctrl+Shift+Z");
}

TEST_F(ShortcutInput, OverwriteTakesTheBindingAndEachShowingStartsClean) {
    Open(kLanguageChinese);
    EditRow(kToolCategory, kFillRectRow, [&](TFormShortcutInput& d) {
        EXPECT_EQ(d.Label1->Caption(), u"");
        driver::KeyDown(d, 'N', Ctrl());
        EXPECT_EQ(d.Label2->Caption(), u"按键有重复");
        EXPECT_EQ(d.Label3->Caption(), u"文件 -> 新建");
        driver::Click(*d.ButtonOver);
        // The table changed before the editor saw the answer.
        EXPECT_EQ(KeyOf(u"FileNew"), u"");
        EXPECT_EQ(KeyOf(u"ToolFillRect"), u"Ctrl+N");
    });
    EXPECT_EQ(KeyOf(u"ToolFillRect"), u"Ctrl+N");
    // "New" in its own list is unbound now.
    driver::Select(*editor->ListBoxMenu, kFileCategory);
    EXPECT_EQ(Rows()[0], (std::pair<std::u16string, std::u16string>(u"新建", u"")));
    // The previous use left labels, a disabled OK and the button shown: the next showing clears them all.
    EditRow(kToolCategory, 0, [&](TFormShortcutInput& d) {
        driver::KeyDown(d, 'N', Ctrl());
        EXPECT_TRUE(d.ButtonOver->Visible());
        driver::Click(*d.BitBtnCancel);
    });
    EditRow(kToolCategory, 0, [&](TFormShortcutInput& d) {
        EXPECT_EQ(d.Label1->Caption(), u"");
        EXPECT_EQ(d.Label2->Caption(), u"");
        EXPECT_EQ(d.Label3->Caption(), u"");
        EXPECT_FALSE(d.BitBtnOk->Enabled());
        EXPECT_FALSE(d.ButtonOver->Visible());
        driver::Click(*d.BitBtnCancel);
    });
}

// Ctrl+- ("Zoom Out"'s default) once changed can be entered again, and it survives the file.
TEST_F(ShortcutInput, CtrlMinusCapturedSavedAndReadBack) {
    Open();
    constexpr int kView = 4, kZoomOutRow = 1;
    EditRow(kView, kZoomOutRow, [&](TFormShortcutInput& d) { driver::PressKey(d, 'Q', Ctrl()); driver::Click(*d.BitBtnOk); });
    ASSERT_EQ(KeyOf(u"ViewZoomOut"), u"Ctrl+Q");
    EditRow(kView, kZoomOutRow, [&](TFormShortcutInput& d) {
        driver::KeyDown(d, vk::OemMinus, Ctrl());
        EXPECT_EQ(d.Label1->Caption(), u"Ctrl + -");
        EXPECT_EQ(d.Label2->Caption(), u"OK");
        driver::KeyUp(d, vk::OemMinus, Ctrl());
        driver::Click(*d.BitBtnOk);
    });
    EXPECT_EQ(KeyOf(u"ViewZoomOut"), u"Ctrl+-");
    EXPECT_EQ(Rows()[kZoomOutRow], (std::pair<std::u16string, std::u16string>(u"Zoom Out", u"Ctrl+-")));
    const std::filesystem::path file =
        std::filesystem::path(testing::TempDir()) / ("shortcut-minus-" + std::to_string(::getpid()) + ".xml");
    table.Save(file.u16string());
    CPimolaShortcut read;
    read.ClearKey();
    read.Open(file.u16string());
    std::filesystem::remove(file);
    EXPECT_EQ(read.GetShortcut(u"ViewZoomOut"), u"Ctrl+-");
    EXPECT_EQ(TextToShortCut(read.GetShortcut(u"ViewZoomOut")), scCtrl | vk::OemMinus);
}

}  // namespace
}  // namespace vuvo::shortcut_test
