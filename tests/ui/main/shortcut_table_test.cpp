/*
 * Checks the shortcut table in memory and through its XML file. The first two tests take a freshly
 * constructed table, which already carries the default bindings, and look at the texts it gives
 * before and after edits made by command id. The fixture's tests write a file in a temporary
 * folder, by Save or by hand, and open it with a new table. A file that can be used replaces the
 * whole set of bindings, while one that cannot leaves the defaults standing.
 */
#include "ui/shortcuts/shortcut_table.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/text/text_encoding.h"
#include "ui/shortcuts/shortcut_data.h"

namespace vuvo {
namespace {

// Failure messages go to a narrow stream, which does not take UTF-16 strings, so the ids are
// converted first.
std::string ShortcutUtf8(const std::u16string& s) { return unicode_to_utf8(s); }

TEST(ShortcutTable, DefaultBindingsAndTheirTexts) {
    const CPimolaShortcut table;
    ASSERT_EQ(table.patterns.size(), static_cast<size_t>(kShortcutCommandCount));
    int bound = 0;
    for (const CShortcutPattern& p : table.patterns) bound += !p.key.empty();
    EXPECT_EQ(bound, kShortcutDefaultCount);
    struct Case {
        const char16_t* id;
        const char16_t* text;
    };
    // Modifiers come out as Ctrl, Shift, Alt and then the key, also when the key is itself a sign:
    // "Ctrl+-". Ids match by exact case, so "filenew" gives the same empty text as an id that does
    // not exist.
    for (const Case& c : {Case{u"FileNew", u"Ctrl+N"}, Case{u"FileNewClip", u"Ctrl+Shift+N"},
                          Case{u"EditResolution", u"Ctrl+Alt+I"}, Case{u"EditFillPat", u"Shift+Ins"},
                          Case{u"ViewZoomOut", u"Ctrl+-"}, Case{u"FileNewProject", u""},
                          Case{u"filenew", u""}, Case{u"NoSuchCommand", u""}}) {
        EXPECT_EQ(table.GetShortcut(c.id), c.text) << ShortcutUtf8(c.id);
    }
    // The pattern's own text agrees with the table's for every command.
    for (const CShortcutPattern& p : table.patterns) EXPECT_EQ(p.Text(), table.GetShortcut(p.id)) << ShortcutUtf8(p.id);
}

TEST(ShortcutTable, CategoriesDuplicatesAndEdits) {
    CPimolaShortcut table;
    std::vector<CShortcutPattern> file;
    table.GetCategory(file, u"File");
    EXPECT_EQ(file.size(), 11u);  // and none of the twenty "Filter" commands
    // GetCategory appends without clearing the vector: the same 11 patterns come again behind the
    // first 11.
    table.GetCategory(file, u"File");
    EXPECT_EQ(file.size(), 22u);

    CShortcutPattern clash;
    // The arguments after the id are ctrl, shift, alt and key. The comparison goes by key and
    // flags, not by id: "Anything" clashes with FileNew over Ctrl+N, and clash receives the
    // holder.
    EXPECT_TRUE(table.IsDuplicate(CShortcutPattern(u"Anything", true, false, false, u"N"), clash));
    EXPECT_EQ(clash.id, u"FileNew");
    // The flags count as well: N without Ctrl is a different binding with a different holder.
    EXPECT_TRUE(table.IsDuplicate(CShortcutPattern(u"X", false, false, false, u"N"), clash));
    EXPECT_EQ(clash.id, u"ToolFillRect");
    EXPECT_FALSE(table.IsDuplicate(CShortcutPattern(u"X", true, true, false, u"Z"), clash));

    table.Translate(u"FileNew", u"New", u"File menu");
    table.Overwrite(CShortcutPattern(u"FileNew", false, false, true, u"F9"));
    // Delete finds the command by its id, so the pattern needs no key or flags.
    table.Delete(CShortcutPattern(u"FileOpen"));
    table.Overwrite(CShortcutPattern(u"Nothing", true, false, false, u"Q"));
    EXPECT_EQ(table.GetShortcut(u"FileNew"), u"Alt+F9");
    EXPECT_EQ(table.GetShortcut(u"FileOpen"), u"");
    table.SetDefault();
    // A second run must leave what the first left: FileNew is back from Alt+F9 to Ctrl+N.
    table.SetDefault();
    EXPECT_EQ(table.GetShortcut(u"FileNew"), u"Ctrl+N");
    EXPECT_EQ(table.patterns[0].name, u"New");  // defaults leave the display texts alone
    EXPECT_EQ(table.patterns[0].category, u"File menu");
    // An empty key does not clear the flags: the text keeps its modifier and the plus sign,
    // "Ctrl+".
    table.Overwrite(CShortcutPattern(u"FileNew", true, false, false, u""));
    EXPECT_EQ(table.GetShortcut(u"FileNew"), u"Ctrl+");
    EXPECT_EQ(table.patterns[0].Text(), u"Ctrl+");
    // Unlike SetDefault, PrepareList also resets the display name to the id and leaves the command
    // unbound.
    table.PrepareList();
    EXPECT_EQ(table.patterns[0].name, u"FileNew");
    EXPECT_EQ(table.GetShortcut(u"FileNew"), u"");
}

class ShortcutFileTest : public testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/pimola-shortcut-XXXXXX";
        // mkdtemp writes the final name over the X's, so the pattern has to be a writable array.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        path = root + "/shortcut.xml";
    }
    void TearDown() override { std::filesystem::remove_all(root); }
    // The temporary stream is closed at the end of the statement, so the text is on disk before a
    // table opens it.
    void Write(const std::string& text) const { std::ofstream(path, std::ios::binary) << text; }
    std::string Read() const {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::u16string Path() const { return utf8_to_unicode(path); }

    std::string root;
    std::string path;
};

TEST_F(ShortcutFileTest, SavedTableReadsBackInListOrder) {
    CPimolaShortcut saved;
    saved.Delete(CShortcutPattern(u"FileOpen"));
    saved.Overwrite(CShortcutPattern(u"LayerDup", true, true, true, u"\\"));
    saved.Overwrite(CShortcutPattern(u"FileEnv", true, false, false, u""));  // flags without a key: not written
    saved.Save(Path());
    const std::string text = Read();
    // rfind with position 0 can match only at the very start, which makes this a test of the
    // file's first lines.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<Shortcut>\n    <Action id=\"FileNew\" key=\"N\" "
                         "ctrl=\"true\" shift=\"false\" alt=\"false\" />\n",
                         0),
              0u)
        << text;
    EXPECT_EQ(text.find("FileOpen"), std::string::npos);
    EXPECT_EQ(text.find("FileEnv"), std::string::npos);
    // The list order puts EditFill, EditFillPat and EditClear before EditResolution.
    EXPECT_LT(text.find("\"EditClear\""), text.find("\"EditResolution\""));

    CPimolaShortcut read;
    read.Open(Path());
    for (size_t i = 0; i < read.patterns.size(); ++i) {
        const CShortcutPattern& a = saved.patterns[i];
        const CShortcutPattern& b = read.patterns[i];
        // FileEnv has Ctrl set but no key, so it was not written and must read back without the
        // flag too.
        const bool written = !a.key.empty();
        EXPECT_EQ(b.key, written ? a.key : u"") << ShortcutUtf8(a.id);
        EXPECT_EQ(b.ctrl, written && a.ctrl) << ShortcutUtf8(a.id);
    }
    EXPECT_EQ(read.GetShortcut(u"LayerDup"), u"Ctrl+Shift+Alt+\\");
}

TEST_F(ShortcutFileTest, WhatAFileHoldsReplacesTheBindings) {
    struct Case {
        const char* name;
        const char* file;  // null: no file at all
        const char16_t* fileNew;
        const char16_t* fileOpen;
    };
    // Only the exact word "true" sets a flag: "TRUE" and "1" leave a bare Q. For a repeated id the
    // last entry wins with its own flags, here Shift+B. Commands the file does not name lose their
    // default.
    const Case cases[] = {
        {"missing", nullptr, u"Ctrl+N", u"Ctrl+O"},
        {"not XML", "<Shortcut><Action id=", u"Ctrl+N", u"Ctrl+O"},
        {"another root", "<Keys><Action id=\"FileNew\" key=\"Q\" /></Keys>", u"Ctrl+N", u"Ctrl+O"},
        {"a document type", "<!DOCTYPE x [<!ENTITY a \"b\">]><Shortcut />", u"Ctrl+N", u"Ctrl+O"},
        {"empty root", "<Shortcut />", u"", u""},
        {"unknown ids only", "<Shortcut><Action id=\"Nope\" key=\"A\" ctrl=\"true\" /></Shortcut>", u"", u""},
        {"flags spelt otherwise", "<Shortcut><Action id=\"FileNew\" key=\"Q\" ctrl=\"TRUE\" alt=\"1\" /></Shortcut>",
         u"Q", u""},
        {"the last of a repeated id",
         "<Shortcut><Action id=\"FileOpen\" key=\"A\" /><Action id=\"FileOpen\" key=\"B\" shift=\"true\" /></Shortcut>",
         u"", u"Shift+B"},
        {"no key", "<Shortcut><Action id=\"FileNew\" ctrl=\"true\" /></Shortcut>", u"Ctrl+", u""},
    };
    for (const Case& c : cases) {
        // Clears the previous case's file, so that the "missing" case finds none; removing what is
        // not there is no error.
        std::filesystem::remove(path);
        if (c.file) Write(c.file);
        CPimolaShortcut table;
        table.Open(Path());
        EXPECT_EQ(table.GetShortcut(u"FileNew"), c.fileNew) << c.name;
        EXPECT_EQ(table.GetShortcut(u"FileOpen"), c.fileOpen) << c.name;
    }
    // A folder of that name is no file: the defaults stay.
    std::filesystem::remove(path);
    std::filesystem::create_directory(path);
    CPimolaShortcut table;
    table.Open(Path());
    EXPECT_EQ(table.GetShortcut(u"FileNew"), u"Ctrl+N");
}

}  // namespace
}  // namespace vuvo
