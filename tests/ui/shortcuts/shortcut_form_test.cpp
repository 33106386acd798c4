// The shortcut editor: its categories and columns, the enabling of Edit and Clear, edits through the key
// dialog, clear and reset, and the main window's protocol around it (OK applies, the close box puts the
// bindings back, the category stays between openings).
#include "tests/ui/main/actions_fixture.h"
#include "tests/ui/shortcuts/shortcut_fixture.h"
#include "toolkit/action.h"
#include "toolkit/keys.h"
#include "ui/languages/translators.h"
#include "ui/shortcuts/shortcut_data.h"

namespace vuvo::shortcut_test {
namespace {

using ShortcutEditor = ShortcutWindows;
using Row = std::pair<std::u16string, std::u16string>;

TEST_F(ShortcutEditor, CategoriesListTheirCommandsInTableOrder) {
    Open();
    const int counts[] = {11, 18, 10, 20, 14, 14, 5, 26, 17, 4};
    ASSERT_EQ(editor->ListBoxMenu->Items()->Count(), 10);
    EXPECT_EQ(editor->ListBoxMenu->ItemIndex(), 0);
    EXPECT_EQ(editor->ListBoxMenu->Items()->Strings(7), u"Tool");
    size_t next = 0;  // the commands of all categories in turn are the table's
    for (int k = 0; k < 10; ++k) {
        driver::Select(*editor->ListBoxMenu, k);
        const std::vector<Row> rows = Rows();
        ASSERT_EQ(static_cast<int>(rows.size()), counts[k]) << k;
        for (const Row& row : rows) {
            const CShortcutPattern& p = table.patterns[next++];
            EXPECT_EQ(row.first, p.name);
            EXPECT_EQ(row.second, p.Text());
        }
    }
    EXPECT_EQ(next, table.patterns.size());
    driver::Select(*editor->ListBoxMenu, 3);
    EXPECT_EQ(Rows()[0].first, u"Last Filter");
    driver::Select(*editor->ListBoxMenu, 0);
    EXPECT_EQ(Rows()[0], Row(u"New", u"Ctrl+N"));
}

TEST_F(ShortcutEditor, ColumnsAtActivationAndTheButtonsFollowTheSelection) {
    Open();
    // The translator replaces both columns; activation gives the new ones their widths.
    TranslateShortcut();
    ASSERT_EQ(editor->ListView->Columns()->Count(), 2);
    EXPECT_EQ(editor->ListView->Columns()->Items(1)->Caption(), u"Shortcut");
    EXPECT_EQ(ShortcutNameColumnWidth(325), 195);
    EXPECT_EQ(ShortcutKeyColumnWidth(325), 130);
    EXPECT_EQ(ShortcutNameColumnWidth(333), 199);  // truncated, not rounded
    driver::ExpectModal(u"FormShortcut", [&](TForm&) {
        driver::ProcessMessages();
        EXPECT_EQ(editor->ListView->Columns()->Items(0)->Width(), 195);
        EXPECT_EQ(editor->ListView->Columns()->Items(1)->Width(), 130);
        EXPECT_FALSE(editor->ButtonEdit->Enabled());
        EXPECT_FALSE(editor->ButtonClear->Enabled());
        driver::Select(*editor->ListView, 2);
        EXPECT_TRUE(editor->ButtonEdit->Enabled());
        EXPECT_TRUE(editor->ButtonClear->Enabled());
        // Another category: the list is rebuilt without a selection.
        driver::Select(*editor->ListBoxMenu, 1);
        EXPECT_FALSE(editor->ButtonEdit->Enabled());
        driver::Click(*editor->BitBtnOk);
    });
    EXPECT_TRUE(editor->Run());
}

TEST_F(ShortcutEditor, EditClearAndInitialize) {
    Open();
    struct Case {
        const char* step;
        std::function<void()> act;
        const char16_t* fileNew;  // the binding of "New" afterwards
        bool editEnabled;         // a change rebuilds the list, which drops the selection
    };
    const Case cases[] = {
        {"OK with a key", [&] { EditRow(0, 0, [](TFormShortcutInput& d) { driver::PressKey(d, 'J', CtrlShift()); driver::Click(*d.BitBtnOk); }); },
         u"Ctrl+Shift+J", false},
        {"Cancel", [&] { EditRow(0, 0, [](TFormShortcutInput& d) { driver::PressKey(d, 'K', Ctrl()); driver::Click(*d.BitBtnCancel); }); },
         u"Ctrl+Shift+J", true},
        // A nameless key within a combination empties the key but leaves OK on: OK then takes nothing.
        {"empty key", [&] { EditRow(0, 0, [](TFormShortcutInput& d) {
             driver::KeyDown(d, 'J', CtrlShift());  // its own binding: OK
             driver::KeyDown(d, vk::Space, CtrlShift());
             EXPECT_TRUE(d.BitBtnOk->Enabled());
             driver::Click(*d.BitBtnOk);
         }); },
         u"Ctrl+Shift+J", true},
        {"Clear", [&] { driver::Select(*editor->ListView, 0); driver::Click(*editor->ButtonClear); }, u"", false},
        {"Initialize, No", [&] { boxes.ScriptAnswer(MessageResult::No); driver::Click(*editor->ButtonInit); }, u"", false},
        {"Initialize, Yes", [&] { boxes.ScriptAnswer(MessageResult::Yes); driver::Click(*editor->ButtonInit); }, u"Ctrl+N", false},
    };
    editor->Show();
    for (const Case& c : cases) {
        c.act();
        EXPECT_EQ(KeyOf(u"FileNew"), c.fileNew) << c.step;
        EXPECT_EQ(Rows()[0].second, c.fileNew) << c.step;
        EXPECT_EQ(editor->ButtonEdit->Enabled(), c.editEnabled) << c.step;
    }
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Shown()[1].text, u"Are you sure you want to initialize?");
}

// The real editor under the main window's command, finding its key dialog and the actions as the run does.
class ShortcutEditorInMainWindow : public main_test::ActionsTest {
protected:
    void SetUp() override {
        ActionsTest::SetUp();
        SetSLocale(kLanguageEnglish);
        input = new TFormShortcutInput(Application);
        editor = new TFormShortcut(Application);
        fakes.push_back(input);
        fakes.push_back(editor);
        OpenFrame();
        // Made before the main window, as the command is bound to what exists; the names come now. The key
        // dialog, the table and the actions are the main window's.
        editor->Translate();
    }
    void TearDown() override {
        ActionsTest::TearDown();
        SetSLocale(kLanguageJapanese);
    }
    TShortCut ActionKey(const char16_t* action) { return form->Action(action)->ShortCut(); }
    void EditRow(int row, std::function<void(TFormShortcutInput&)> script) {
        driver::Select(*editor->ListView, row);
        driver::ExpectModal(u"FormShortcutInput", [script](TForm& f) { script(static_cast<TFormShortcutInput&>(f)); });
        driver::Click(*editor->ButtonEdit);
    }
    Row FirstRow() const {
        TListItem* item = editor->ListView->Items()->Items(0);
        return {item->Caption(), item->SubItems()->Strings(0)};
    }

    driver::Session session;
    TFormShortcutInput* input = nullptr;
    TFormShortcut* editor = nullptr;
};

TEST_F(ShortcutEditorInMainWindow, OkAppliesTheCloseBoxPutsTheBindingsBack) {
    ASSERT_TRUE(form->Action(u"ActionFileShortcut")->Enabled());
    // OK: a cleared binding reaches the action at once.
    driver::ExpectModal(u"FormShortcut", [&](TForm&) {
        driver::Select(*editor->ListView, 0);
        driver::Click(*editor->ButtonClear);
        driver::Click(*editor->BitBtnOk);
    });
    Run(u"ActionFileShortcut");
    EXPECT_EQ(ActionKey(u"ActionFileNew"), 0);
    // The close box: the reset to the defaults and an edit go back, the actions stay as they were.
    driver::ExpectModal(u"FormShortcut", [&](TForm& f) {
        dialogs.ScriptAnswer(MessageResult::Yes);
        driver::Click(*editor->ButtonInit);
        EXPECT_EQ(form->shortcuts.GetShortcut(u"FileNew"), u"Ctrl+N");
        driver::Select(*editor->ListBoxMenu, 7);
        EditRow(0, [](TFormShortcutInput& d) { driver::PressKey(d, 'K', CtrlShift()); driver::Click(*d.BitBtnOk); });
        EXPECT_EQ(form->shortcuts.GetShortcut(u"ToolBrush"), u"Ctrl+Shift+K");
        f.Close();
    });
    Run(u"ActionFileShortcut");
    EXPECT_EQ(form->shortcuts.GetShortcut(u"FileNew"), u"");
    EXPECT_EQ(form->shortcuts.GetShortcut(u"ToolBrush"), u"B");
    EXPECT_EQ(ActionKey(u"ActionFileNew"), 0);
    // The Tool category chosen last is the one the next opening shows.
    driver::ExpectModal(u"FormShortcut", [&](TForm&) {
        EXPECT_EQ(editor->ListBoxMenu->ItemIndex(), 7);
        EXPECT_EQ(FirstRow(), Row(u"Brush", u"B"));
        driver::Click(*editor->BitBtnOk);
    });
    Run(u"ActionFileShortcut");
}

}  // namespace
}  // namespace vuvo::shortcut_test
