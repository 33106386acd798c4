// An English session as start-up builds it: every window, its menus and its panels in English from the moment
// the main window shows, before any window was activated (a bare X server or a window manager that never
// activates tool windows).
#include <gtest/gtest.h>

#include <QAction>
#include <QMenuBar>

#include <stdlib.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/ui/main/main_frame.h"
#include "tests/ui/main/main_window_fixture.h"
#include "toolkit/button.h"
#include "toolkit/button_control.h"
#include "toolkit/groupbox.h"
#include "toolkit/label.h"
#include "toolkit/menu.h"
#include "toolkit/pagecontrol.h"
#include "toolkit/testing/driver.h"
#include "toolkit/translate.h"
#include "ui/languages/translator_rows.h"
#include "ui/main/window_table.h"
#include "ui/main/windows.h"
#include "ui/toolwindows/tool_window.h"

namespace vuvo::main_test {
namespace {

// The caption a user reads on the component; null for a kind without one.
const UnicodeString* ShownCaption(TComponent* component) {
    if (auto* c = dynamic_cast<TForm*>(component)) return &c->Caption();
    if (auto* c = dynamic_cast<TMenuItem*>(component)) return &c->Caption();
    if (auto* c = dynamic_cast<TLabel*>(component)) return &c->Caption();
    if (auto* c = dynamic_cast<TButtonControl*>(component)) return &c->Caption();
    if (auto* c = dynamic_cast<TButton*>(component)) return &c->Caption();
    if (auto* c = dynamic_cast<TGroupBox*>(component)) return &c->Caption();
    if (auto* c = dynamic_cast<TTabSheet*>(component)) return &c->Caption();
    return nullptr;
}

// The top menus the window's menu bar draws that still hold kana or kanji.
std::vector<std::string> JapaneseMenuTitles(TForm& form) {
    std::vector<std::string> left;
    auto* bar = WidgetOf(form)->window()->findChild<QMenuBar*>();
    if (!bar) return {"no menu bar"};
    for (QAction* action : bar->actions()) {
        const QString text = action->text();
        for (QChar c : text) {
            if (c.unicode() >= 0x3000) {
                left.push_back(text.toStdString());
                break;
            }
        }
    }
    return left;
}

class StartupLanguage : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        setenv("LANG", "en_GB.UTF-8", 1);
    }
    void TearDown() override {
        CloseDocumentWindows(form.get());
        while (!built.empty()) built.pop_back();
        MainWindowTest::TearDown();
    }
    // The main window, then every window of the table, then the main window shown: start-up's order.
    TMainForm& Start() {
        MakeMainFrame(form);
        for (const WindowRow& row : kWindowRows) {
            if (row.formName == u"MainForm") continue;
            if (TForm* window = MakeWindow(row, Application)) built.emplace_back(window);
        }
        form->Show();
        return *form;
    }
    std::vector<std::unique_ptr<TForm>> built;
};

TEST_F(StartupLanguage, EveryWindowShowsEnglishBeforeItIsActivated) {
    TMainForm& main = Start();
    ASSERT_EQ(SLocale(), kLanguageEnglish);
    ASSERT_TRUE(main.FirstActivate) << "the check is about the texts before any activation";

    // The texts users reported in Japanese.
    struct Case {
        const char16_t* form;
        const char16_t* component;
        const char16_t* caption;
    };
    const Case cases[] = {
        {u"MainForm", u"WindowItem", u"&Window"},
        {u"MainForm", u"WindowNaviItem", u"Navigator"},
        {u"FormBrush", u"FormBrush", u"Brush"},
        {u"FormBrush", u"PatternItem", u"Pattern"},
        {u"FormBrush", u"ViewPatternItem", u"View"},
        {u"FormLayer", u"FormLayer", u"Layer"},
        {u"FormLayer", u"LabelMode", u"Blend"},
        {u"FormControl", u"FormControl", u"Option"},
        {u"FormControl", u"LabelNoToolOption", u"No Tool Settings"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(driver::Utf8(UnicodeString(c.form)) + " " + driver::Utf8(UnicodeString(c.component)));
        TForm* window = Windows().Form(c.form);
        if (!window && std::u16string_view(c.form) == u"MainForm") window = &main;
        ASSERT_NE(window, nullptr);
        const UnicodeString* caption = ShownCaption(FindTextComponent(*window, UnicodeString(c.component)));
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(driver::Utf8(*caption), driver::Utf8(UnicodeString(c.caption)));
    }

    // What the menu bars draw ("パターン(P) 表示(H)" on the brush window).
    EXPECT_EQ(JapaneseMenuTitles(main), std::vector<std::string>{});
    ASSERT_NE(Windows().Form(u"FormBrush"), nullptr);
    EXPECT_EQ(JapaneseMenuTitles(*Windows().Form(u"FormBrush")), std::vector<std::string>{});

    // Every translator of a window start-up built: each caption it writes is there already (the last
    // write of a component is the one that stays), and every tool window is done with its translation.
    int checked = 0;
    for (const TranslatorTable& table : kTranslatorTables) {
        TForm* window = table.form == u"MainForm" ? &main : Windows().Form(table.form);
        if (!window) continue;
        SCOPED_TRACE(table.name);
        if (auto* tool = dynamic_cast<TToolWindow*>(window)) {
            EXPECT_FALSE(tool->TranslatePending);
        }
        std::map<std::u16string_view, std::u16string_view> last;
        for (const TranslationRow& row : table.rows) {
            if (row.property != TextProperty::Caption || row.flags != 0 || row.english.Count() != 1) continue;
            last[row.component] = row.english.items[0];
        }
        for (const auto& [component, english] : last) {
            const UnicodeString* caption = ShownCaption(FindTextComponent(*window, UnicodeString(component)));
            if (!caption) continue;
            EXPECT_EQ(driver::Utf8(*caption), driver::Utf8(UnicodeString(english)))
                << driver::Utf8(UnicodeString(component));
            ++checked;
        }
    }
    EXPECT_GT(checked, 100) << "the translators' captions were found";
}

}  // namespace
}  // namespace vuvo::main_test
