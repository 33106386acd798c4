// The commands' display names and category texts in each interface language, the nine name tables' choice
// of language, and the Tool commands named by the tool window's texts.
#include <gtest/gtest.h>

#include "tests/ui/languages/language_fixture.h"
#include "ui/languages/message_tables.h"
#include "ui/shortcuts/command_names.h"
#include "ui/shortcuts/shortcut_form.h"
#include "ui/shortcuts/shortcut_table.h"

namespace vuvo {
namespace {

using ShortcutNames = LanguageTest;

// The first half looks up sample ids and compares exact texts; the second sweeps the whole table
// for rules that hold in each language. A table is built afresh after each SetSLocale, so no text
// of a language set earlier can be left in it.
TEST_F(ShortcutNames, EveryCommandIsNamedInEachLanguage) {
    struct Case {
        int language;
        const char16_t* id;
        const char16_t* category;
        const char16_t* name;
    };
    const Case cases[] = {
        {kLanguageEnglish, u"EditUndo", u"Edit", u"Undo"},
        {kLanguageEnglish, u"BrushSizeSmall", u"Brush", u"Samll Size"},
        {kLanguageEnglish, u"LayerDup", u"Layer", u"Duplicate"},
        {kLanguageEnglish, u"FilterLast", u"Filter", u"Last Filter"},
        {kLanguageEnglish, u"ToolHandRot", u"Tool", u"Hand (Rotation)"},
        {kLanguageChinese, u"BrushPrev", u"画笔", u"选择前一个画笔"},
        {kLanguageChinese, u"EditPaste", u"编辑", u"状态"},
        {kLanguageChinese, u"ToolWand", u"工具", u"魔棒"},
        {kLanguageJapanese, u"FileRasterNew", u"ファイル", u"新規画像として書き出す (ラスタライズ)"},
        {kLanguageJapanese, u"ToolSpoit", u"ツール", u"スポイト"},
        {kLanguageJapanese, u"SnapOff", u"スナップ", u"Off"},
        {kLanguageChinese, u"SnapCm", u"对齐", u"cm"},
    };
    for (const Case& c : cases) {
        SetSLocale(c.language);
        CPimolaShortcut table;
        RegisterShortcutNames(table);
        CShortcutPattern found;
        for (const CShortcutPattern& p : table.patterns) {
            // An id that the table lacks leaves found default-constructed, so the comparisons
            // below fail instead of passing on another command's texts.
            if (p.id == c.id) found = p;
        }
        // The streamed value is the case's index, from pointer subtraction: a failure marked 5 is
        // BrushPrev in Chinese.
        EXPECT_EQ(found.category, c.category) << &c - cases;
        EXPECT_EQ(found.name, c.name) << &c - cases;
    }
    // Every command gets a name of its own and the text of its category, in every language.
    for (const int language : {kLanguageJapanese, kLanguageEnglish, kLanguageChinese}) {
        SetSLocale(language);
        CPimolaShortcut table;
        RegisterShortcutNames(table);
        for (const CShortcutPattern& p : table.patterns) {
            int category = -1;
            for (int k = 0; k < kShortcutCategoryCount; ++k) {
                // The category is worked out from the id alone, so the check does not lean on the
                // p.category it verifies. An id matching no prefix keeps -1, and the assertion
                // stops the test before -1 reaches ShortcutMenuStr.
                if (p.id.starts_with(ShortcutCategoryPrefix(k))) category = k;
            }
            ASSERT_GE(category, 0);
            EXPECT_EQ(p.category, ShortcutMenuStr(category)) << language;
            EXPECT_FALSE(p.name.empty()) << language;
            if (p.id != u"SnapOff" && p.id != u"SnapCm" && p.id != u"SnapMm") {
                EXPECT_NE(p.name, p.id) << language;
            }
        }
    }
}

TEST_F(ShortcutNames, TablesFallBackToEnglishAndAreEmptyOutside) {
    struct Case {
        int language;
        const char16_t* first;
    };
    for (const Case& c : {Case{kLanguageJapanese, u"前のブラシを選択"}, Case{kLanguageEnglish, u"Prev Brush"},
                          Case{kLanguageChinese, u"选择前一个画笔"}, Case{3, u"Prev Brush"}, Case{-1, u"Prev Brush"}}) {
        SetSLocale(c.language);
        EXPECT_EQ(TFormShortcut::BrushStr(0), c.first) << c.language;
        // The brush table has entries 0 to 3, so 4 is the first index past its end and -1 the one
        // before its start.
        EXPECT_EQ(TFormShortcut::BrushStr(4), u"") << c.language;
        EXPECT_EQ(TFormShortcut::BrushStr(-1), u"") << c.language;
    }
    SetSLocale(kLanguageEnglish);
    // Each table holds its category's commands, the last entry used.
    EXPECT_EQ(TFormShortcut::FileStr(10), u"Settings");
    EXPECT_EQ(TFormShortcut::EditStr(17), u"Delete Draft Layer");
    EXPECT_EQ(TFormShortcut::SelectStr(9), u"Draw Border");
    // Table order and list order differ here: "Last Filter" is entry 19 of this table, but the
    // editor shows it as its category's first row.
    EXPECT_EQ(TFormShortcut::FilterStr(19), u"Last Filter");
    EXPECT_EQ(TFormShortcut::ViewStr(13), u"Onion Skin Mode");
    EXPECT_EQ(TFormShortcut::SnapStr(13), u"Save");
    EXPECT_EQ(TFormShortcut::ColorStr(4), u"Toggle Fore/Transparent");
    EXPECT_EQ(TFormShortcut::LayerStr(16), u"Property");
    EXPECT_EQ(TFormShortcut::FilterStr(20), u"");
}

TEST_F(ShortcutNames, ToolCommandsTakeTheToolWindowsTexts) {
    for (const int language : {kLanguageJapanese, kLanguageEnglish, kLanguageChinese}) {
        SetSLocale(language);
        CPimolaShortcut table;
        RegisterShortcutNames(table);
        std::vector<CShortcutPattern> tools;
        table.GetCategory(tools, u"Tool");
        // Asserted before the loop because tools[i] has no bounds check, and a shorter list would
        // be read past its end.
        ASSERT_EQ(tools.size(), 26u);
        for (int i = 0; i < 26; ++i) {
            // The match goes by position: the i-th Tool command must carry the toolbar's text i,
            // so reordering one side alone breaks this.
            EXPECT_EQ(tools[i].name, ToolbarStr(i)) << i;
            EXPECT_EQ(TFormShortcut::TS(i), ToolbarStr(i)) << i;
        }
    }
}

}  // namespace
}  // namespace vuvo
