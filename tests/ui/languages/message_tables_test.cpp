/*
 * Checks the message tables against an independent list of their names, functions, entry counts
 * and index ranges. The tests look at the data first, then call each table's function for every
 * language and index and compare the answer with the stored entry, and finally pin single texts,
 * shared texts and the "%0" markers. The functions take no language argument: they read the
 * engine's SLocale value, so SetSLocale must come before each group of calls. The fixture resets
 * that value and the message parameters after each test.
 */
#include "ui/languages/message_tables.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/text/engine_strings.h"
#include "tests/ui/languages/language_fixture.h"
#include "ui/languages/message_table_data.h"

namespace vuvo {
namespace {

using TableFunction = std::u16string (*)(int);

// What one table is expected to hold, written by hand here and not read from the data under test.
// The name joins the function to its table in kMessageTables.
struct TableCase {
    const char* name;
    TableFunction function;
    int entries;
    // Their lengths must add up to `entries`: MainStr has 3 + 37 + 4 = 44.
    std::vector<std::pair<int, int>> ranges;  // inclusive index ranges that have entries
};

const std::vector<TableCase>& TableCases() {
    // Built once, at the first call, and shared by reference by the tests.
    static const std::vector<TableCase> cases = {
        {"MainStr", MainStr, 44, {{4, 6}, {12, 48}, {50, 53}}},
        {"ChildStr", ChildStr, 38, {{0, 6}, {10, 40}}},
        {"LayerStr", LayerStr, 8, {{0, 7}}},
        {"ControlStr", ControlStr, 22, {{0, 14}, {20, 26}}},
        {"ToolbarStr", ToolbarStr, 26, {{0, 25}}},
        {"PaletteStr", PaletteStr, 1, {{0, 0}}},
        {"ObjectStr", ObjectStr, 6, {{0, 5}}},
        {"Object3DStr", Object3DStr, 21, {{0, 17}, {20, 22}}},
        {"ObjectComicStr", ObjectComicStr, 4, {{0, 3}}},
        {"AlignStr", AlignStr, 1, {{0, 0}}},
        {"BrushStr", BrushStr, 36, {{0, 24}, {30, 40}}},
        {"BrushControlStr", BrushControlStr, 6, {{0, 5}}},
        {"BrushDesignStr", BrushDesignStr, 14, {{0, 13}}},
        {"EnvStr", EnvStr, 9, {{0, 8}}},
        {"FilterBalanceStr", FilterBalanceStr, 3, {{0, 2}}},
        {"FilterLevelStr", FilterLevelStr, 3, {{0, 2}}},
        {"FilterMosaicStr", FilterMosaicStr, 2, {{0, 1}}},
        {"PrintOutStr", PrintOutStr, 3, {{0, 2}}},
        {"ProjectStr", ProjectStr, 5, {{0, 4}}},
        {"NewStr", NewStr, 12, {{0, 6}, {10, 14}}},
        {"NewProjectStr", NewProjectStr, 8, {{0, 7}}},
        {"ObjectTextStr", ObjectTextStr, 3, {{0, 2}}},
        {"DitherStr", DitherStr, 5, {{0, 4}}},
        {"LayerHalftoneStr", LayerHalftoneStr, 3, {{0, 2}}},
        {"LayerPropertyStr", LayerPropertyStr, 6, {{0, 5}}},
        {"RasterizeOptionStr", RasterizeOptionStr, 2, {{0, 1}}},
        {"ProjectDeleteStr", ProjectDeleteStr, 3, {{0, 2}}},
        {"ProjectExportStr", ProjectExportStr, 4, {{0, 3}}},
        {"ProjectWebStr", ProjectWebStr, 2, {{0, 1}}},
        {"PSDOptionStr", PSDOptionStr, 2, {{0, 1}}},
        {"SelectBorderStr", SelectBorderStr, 3, {{0, 2}}},
        {"ShortcutStr", ShortcutStr, 1, {{0, 0}}},
        {"ShortcutInputStr", ShortcutInputStr, 1, {{0, 0}}},
        {"TextureNameStr", TextureNameStr, 2, {{0, 1}}},
        {"ShortcutMenuStr", ShortcutMenuStr, 10, {{0, 9}}},
    };
    return cases;
}

// Both ends count as inside. For MainStr 48 and 50 are in range, while 49 lies in a gap.
bool InRanges(const TableCase& c, int index) {
    for (auto [first, last] : c.ranges) {
        if (index >= first && index <= last) return true;
    }
    return false;
}

// Names are compared by content, since the two sides hold separate literals. nullptr means that no
// table has the name.
const MessageTable* TableNamed(const char* name) {
    for (const MessageTable* table : kMessageTables) {
        if (std::strcmp(table->name, name) == 0) return table;
    }
    return nullptr;
}

// Object3DStr 12 .. 17 are the object kinds' names, one text whatever the language value.
bool LanguageFree(const TableCase& c, int index) {
    // The index bounds matter: the other entries of this table, 0 .. 11 and 20 .. 22, depend on
    // the language like any other text.
    return std::strcmp(c.name, "Object3DStr") == 0 && index >= 12 && index <= 17;
}

using MessageTablesTest = LanguageTest;

// Compares counts and indices only, without calling a function. An index stored twice in place of
// another would pass here; it shows in the next test, which asks for a text at every index of the
// ranges.
TEST_F(MessageTablesTest, EveryTableHoldsExactlyItsIndices) {
    // Equal sizes, together with the lookup by name below, show a table that was added to the data
    // but not to this list.
    ASSERT_EQ(TableCases().size(), static_cast<size_t>(kMessageTableCount));
    int total = 0;
    for (const TableCase& c : TableCases()) {
        const MessageTable* table = TableNamed(c.name);
        // Must stop the test, as the pointer is dereferenced in the next lines.
        ASSERT_NE(table, nullptr) << c.name;
        EXPECT_EQ(static_cast<int>(table->entries.size()), c.entries) << c.name;
        total += static_cast<int>(table->entries.size());
        for (const MessageEntry& e : table->entries) EXPECT_TRUE(InRanges(c, e.index)) << c.name << " " << e.index;
    }
    // The sum of the 35 entry counts above. A change to any table needs both its own count and
    // this one changed.
    EXPECT_EQ(total, 319);
}

// Each function answers its own table: every index of its ranges has a text in each language, and the
// function gives that entry's text.
TEST_F(MessageTablesTest, FunctionsAnswerTheirTablesInEachLanguage) {
    // The language is set outside the loops over tables and indices, because both the function and
    // LookupText answer for the current value.
    for (int language = 0; language < 3; ++language) {
        SetSLocale(language);
        for (const TableCase& c : TableCases()) {
            // Dereferenced directly, so each name in TableCases must exist in kMessageTables.
            const MessageTable& table = *TableNamed(c.name);
            for (auto [first, last] : c.ranges) {
                for (int index = first; index <= last; ++index) {
                    const std::u16string text = c.function(index);
                    EXPECT_FALSE(text.empty()) << c.name << " " << index << " language " << language;
                    std::u16string stored = LookupText(table, index);
                    // ProjectDeleteStr fills its markers before it answers, so the stored text
                    // goes through the same replacement with the same parameters. The other
                    // functions give the entry as stored, markers included.
                    if (std::strcmp(c.name, "ProjectDeleteStr") == 0) stored = ReplacedText(stored);
                    EXPECT_EQ(text, stored) << c.name << " " << index << " language " << language;
                }
            }
        }
    }
}

// Negative indices, indices past the end, the gaps inside a table and the extremes of int give the empty
// text in every language; with a language value outside 0 .. 2 every entry is empty but the object kinds.
TEST_F(MessageTablesTest, IndicesWithoutAnEntryAndUnknownLanguagesGiveNothing) {
    // 3 is the first value past the known languages, -1 lies below them and 100 far beyond.
    for (int language : {0, 1, 2, 3, -1, 100}) {
        SetSLocale(language);
        const bool known = language >= 0 && language <= 2;
        for (const TableCase& c : TableCases()) {
            const int last = c.ranges.back().second;
            // The extremes catch an index used in arithmetic or as an array position before it is
            // checked.
            std::vector<int> indices = {INT_MIN, INT_MAX, -1000};
            // Runs through the gaps and three steps past both ends. For BrushStr that is -3 .. 43,
            // with the gap 25 .. 29 inside it.
            for (int index = -3; index <= last + 3; ++index) indices.push_back(index);
            for (int index : indices) {
                // An index outside the ranges is empty in any language. One inside has a text if
                // the language is known or the entry is an object kind, so Object3DStr(12) answers
                // even for language 100.
                const bool hasText = InRanges(c, index) && (known || LanguageFree(c, index));
                EXPECT_EQ(c.function(index).empty(), !hasText)
                    << c.name << " " << index << " language " << language;
            }
        }
    }
}

// Takes the first and the last of the object kinds, 12 and 17.
TEST_F(MessageTablesTest, ObjectKindsIgnoreTheLanguage) {
    for (int language : {0, 1, 2, 3, -1}) {
        SetSLocale(language);
        EXPECT_EQ(Object3DStr(12), u"Stage") << language;
        EXPECT_EQ(Object3DStr(17), u"Stairway") << language;
        // An ordinary entry of the same table as a contrast: it is empty for 3 and -1.
        EXPECT_EQ(Object3DStr(0).empty(), language < 0 || language > 2) << language;
    }
}

// Texts the Parts single out: blanks, line breaks, English in a Chinese cell, equal texts in several tables.
TEST_F(MessageTablesTest, TextsAreKeptExactly) {
    struct Case {
        TableFunction function;
        int index;
        int language;
        std::u16string text;
    };
    // Spelling, double blanks, leading blanks and trailing line breaks are part of the
    // expectation, so "Brush Scrpt" and the English text in the Chinese column must stay as they
    // are.
    const Case cases[] = {
        {MainStr, 6, 1, u"The file is locked by other user. \n Continue?"},
        {MainStr, 21, 1,
         u"Ignore the color information? (memory saving mode)\n\n White will be treated as transparent."},
        {MainStr, 46, 1, u"Failed to save the file"},
        {MainStr, 46, 2, u"未能保存文件\n\n(可尝试用另存为)"},
        {MainStr, 47, 1,
         u"In order to update the language setting, the program will be closed.  Please restart the program "
         u"after closing."},
        {MainStr, 23, 0, u"ペンタブレットは接続されていません (wintab32.dll)"},
        {MainStr, 37, 0, u"Ctrl+レイヤー"},
        {MainStr, 38, 2, u"Ctrl+Shift+图层"},
        {ChildStr, 6, 0, u" (反転)"},
        {ChildStr, 6, 1, u" (Invert)"},
        {ChildStr, 6, 2, u" (翻转)"},
        {ChildStr, 32, 1, u"Filtering"},
        {BrushStr, 13, 0, u"上書きしますか？\n\n"},
        {BrushStr, 13, 1, u"Overwrite the file?\n\n"},
        {BrushStr, 15, 1, u"Brush Scrpt (*.bs)|*.bs"},
        {BrushStr, 16, 2, u"画笔图像(*.bmp;*.png;*.jpg;*.pmp)|*.bmp;*.png;*.jpg;*.jpeg;*.pmp"},
        {BrushStr, 24, 2, u"Image size is too large"},
        {BrushStr, 34, 0, u"Osage"},
        {Object3DStr, 4, 1, u"Rotate: "},
        {EnvStr, 0, 1, u"The folder name is inappropriate."},
        {FilterLevelStr, 1, 0, u"RGB"},
        {FilterLevelStr, 1, 2, u"RGB"},
        {NewStr, 3, 0, u"Vector"},
        {NewProjectStr, 7, 1, u"Vector"},
        {NewStr, 10, 2, u"投稿漫画 ( 25.8 x 36.4 cm )"},
        {PrintOutStr, 1, 2, u"左上"},
        {ProjectStr, 0, 1, u"Proceed to overwrite the file?"},
        {ProjectStr, 1, 1, u"Proceed to overwrite the file?"},
        {ShortcutMenuStr, 9, 2, u"画笔"},
        {TextureNameStr, 0, 0, u"不正なファイル名です"},
    };
    for (const Case& c : cases) {
        // Each row names its own language, so the value is set anew for every case.
        SetSLocale(c.language);
        EXPECT_EQ(c.function(c.index), c.text) << c.index << " language " << c.language;
    }
}

TEST_F(MessageTablesTest, TablesThatShareTextsAgree) {
    for (int language = 0; language < 3; ++language) {
        SetSLocale(language);
        // LayerPropertyStr has six entries, but only its first three are shared.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(LayerPropertyStr(i), LayerHalftoneStr(i)) << i;
        // The same four texts sit at different places: NewStr 0 .. 3 equal NewProjectStr 4 .. 7,
        // so NewStr(3) is compared with NewProjectStr(7).
        for (int i = 0; i < 4; ++i) EXPECT_EQ(NewStr(i), NewProjectStr(i + 4)) << i;
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(RasterizeOptionStr(i), ProjectWebStr(i)) << i;
            EXPECT_EQ(RasterizeOptionStr(i), PSDOptionStr(i)) << i;
        }
        EXPECT_EQ(ChildStr(10), ChildStr(20));
        EXPECT_EQ(ToolbarStr(0), BrushStr(17));
    }
}

// Only the layer questions and the page deletion texts hold markers. A table gives "%0" as it stands; the
// layer window's wrapper puts the layer's name in, and ProjectDeleteStr its page numbers itself.
TEST_F(MessageTablesTest, MarkersAreFilledOnlyWhereMeant) {
    for (const MessageTable* table : kMessageTables) {
        const bool layer = std::strcmp(table->name, "LayerStr") == 0;
        const bool pages = std::strcmp(table->name, "ProjectDeleteStr") == 0;
        for (const MessageEntry& e : table->entries) {
            // Marked are LayerStr 0, 1, 3, 4, 5 and 6 and ProjectDeleteStr 0 and 1. Any other
            // entry must be free of "%0" in all its languages.
            const bool marked = (layer && e.index != 2 && e.index != 7) || (pages && e.index != 2);
            for (std::u16string_view text : e.text) {
                EXPECT_EQ(text.find(u"%0") != std::u16string_view::npos, marked) << table->name << " " << e.index;
            }
        }
    }
    // Both parameters are set before the first call, so the unfilled "%0" in the next check shows
    // that LayerStr leaves them alone.
    SParam(0, u"Layer 1");
    SParam(1, u"7");
    SetSLocale(kLanguageEnglish);
    EXPECT_EQ(LayerStr(0), u"Convert %0 to 1bpp layer?");
    EXPECT_EQ(ReplacedText(LayerStr(0)), u"Convert Layer 1 to 1bpp layer?");
    // A text without a marker passes through the replacement unchanged, although a layer name is
    // set.
    EXPECT_EQ(ReplacedText(LayerStr(7)), u"Proceed to delete the layer?");

    // Replaces the layer name: the parameters are shared by all texts, so whoever asks for a
    // marked text must set them first.
    SParam(0, u"3");
    EXPECT_EQ(ProjectDeleteStr(0), u"Delete Page (Only p.3)");
    SetSLocale(kLanguageJapanese);
    EXPECT_EQ(ProjectDeleteStr(0), u"削除対象 (3p のみ)");
    SetSLocale(kLanguageChinese);
    // Only the second page number is new. Parameter 0 still holds "3" from above, which gives "3p"
    // to "5p".
    SParam(1, u"5");
    EXPECT_EQ(ProjectDeleteStr(1), u"删除页 (从 3p 到 5p)");
    EXPECT_EQ(ProjectDeleteStr(2), u"未创建");
    // Index 3 is past the table's last entry, 2, so there is nothing to fill and the answer is
    // empty.
    EXPECT_EQ(ProjectDeleteStr(3), u"");
}

}  // namespace
}  // namespace vuvo
