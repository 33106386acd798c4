// The main configuration and the main window's own keys: what a closed window writes comes back at the next
// start, and what a file holds is taken only within its bounds.
#include "ui/main/main_config.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/files/config_file.h"
#include "tests/ui/main/main_window_fixture.h"
#include "toolkit/action.h"
#include "toolkit/menu.h"
#include "ui/languages/own_texts.h"

namespace vuvo::main_test {
namespace {

using MainConfigTest = MainWindowTest;

TEST_F(MainConfigTest, ClosingWritesEverySettingAndTheNextStartReadsItBack) {
    {
        TMainForm& f = Open();
        f.SetBounds(40, 50, 900, 700);
        f.mainConfig.LangIndex = 1;
        f.mainConfig.ThumbWidth = 512;
        f.mainConfig.ThumbFolderName = u"small";
        f.mainConfig.TabletMode = 1;
        f.mainConfig.paletteNames[2] = u"肌";
        f.FileLockUser = u"artist";
        f.recentFiles.Add(u"/home/a/page.pmp");
        f.recentFolders.Add(u"/home/a");
        f.MenuItem(u"FileTabletMouseItem")->SetChecked(true);
        f.shortcuts.Overwrite(CShortcutPattern(u"FileNew", false, false, true, u"F9"));
        f.system.rulerShow = false;
        CloseAndForget();
    }
    for (const char* name : {"config.xml", "label.xml", "shortcut.xml"}) {
        EXPECT_TRUE(std::filesystem::exists(FilePath(name))) << name;
    }
    TMainForm& f = Open();
    EXPECT_EQ(f.Left(), 40);
    EXPECT_EQ(f.Top(), 50);
    EXPECT_EQ(f.Width(), 900);
    EXPECT_EQ(f.Height(), 700);
    EXPECT_EQ(f.mainConfig.LangIndex, 1);
    EXPECT_EQ(f.mainConfig.ThumbWidth, 512);
    EXPECT_EQ(f.mainConfig.ThumbFolderName, u"small");
    EXPECT_EQ(f.mainConfig.TabletMode, 1);
    EXPECT_EQ(f.mainConfig.paletteNames[2], u"肌");
    EXPECT_EQ(f.mainConfig.paletteNames[0], u"--");
    EXPECT_EQ(f.FileLockUser, u"artist");
    EXPECT_EQ(f.recentFiles.Entry(0), u"/home/a/page.pmp");
    EXPECT_EQ(f.recentFolders.Entry(0), u"/home/a");
    EXPECT_TRUE(f.MenuItem(u"FileTabletMouseItem")->Checked());
    EXPECT_EQ(f.Action(u"ActionFileNew")->ShortCut(), TextToShortCut(u"Alt+F9"));
    EXPECT_FALSE(f.system.rulerShow);
}

// Values a hand-edited or damaged file may hold: out of range or unsafe ones give way to their defaults.
TEST_F(MainConfigTest, StoredValuesAreBoundedAndFolderNamesChecked) {
    struct Case {
        const char* name;
        const char* values;  // the MainWindow section's lines
        int thumbWidth;
        const char16_t* thumbFolder;
        const char16_t* backupFolder;
    };
    const Case cases[] = {
        {"in range", R"(<ThumbWidth type="num" value="300" /><ThumbFolderName type="str" value="t" />)", 300, u"t",
         u"_backup_"},
        {"width 0", R"(<ThumbWidth type="num" value="0" />)", 1, u"_thumb_", u"_backup_"},
        {"width huge", R"(<ThumbWidth type="num" value="99999" />)", 2048, u"_thumb_", u"_backup_"},
        {"width of another kind", R"(<ThumbWidth type="str" value="12" />)", 256, u"_thumb_", u"_backup_"},
        {"a path", R"(<ThumbFolderName type="str" value="../../etc" />)", 256, u"_thumb_", u"_backup_"},
        {"a control character", "<AutoBackupFolderName type=\"str\" value=\"a&#10;b\" />", 256, u"_thumb_",
         u"_backup_"},
        {"dots", R"(<AutoBackupFolderName type="str" value=".." />)", 256, u"_thumb_", u"_backup_"},
    };
    for (const Case& c : cases) {
        WriteFile("config.xml", std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<Config><MainWindow>") +
                                    c.values + "</MainWindow></Config>\n");
        TMainForm& f = Open();
        EXPECT_EQ(f.mainConfig.ThumbWidth, c.thumbWidth) << c.name;
        EXPECT_EQ(f.mainConfig.ThumbFolderName, c.thumbFolder) << c.name;
        EXPECT_EQ(f.mainConfig.AutoBackupFolderName, c.backupFolder) << c.name;
        form.reset();
    }
}

TEST_F(MainConfigTest, WindowKeys) {
    struct Case {
        const char* name;
        const char* values;
        int left, top, width, height;
        bool maximized;
    };
    const Case cases[] = {
        {"normal", R"(<Left type="num" value="10" /><Top type="num" value="20" /><Width type="num" value="800" />)"
                   R"(<Height type="num" value="600" /><WindowState type="num" value="0" />)",
         10, 20, 800, 600, false},
        {"maximised ignores the size", R"(<Left type="num" value="10" /><Top type="num" value="20" />)"
                                       R"(<Width type="num" value="300" /><WindowState type="num" value="1" />)",
         10, 20, -1, -1, true},
    };
    for (const Case& c : cases) {
        WriteFile("config.xml", std::string("<Config><MainWindow>") + c.values + "</MainWindow></Config>");
        TMainForm& f = Open();
        if (c.width > 0) {
            EXPECT_EQ(f.Left(), c.left) << c.name;
            EXPECT_EQ(f.Top(), c.top) << c.name;
            EXPECT_EQ(f.Width(), c.width) << c.name;
            EXPECT_EQ(f.Height(), c.height) << c.name;
        } else {
            EXPECT_NE(f.Width(), 300) << c.name;
        }
        EXPECT_EQ(f.WindowState() == wsMaximized, c.maximized) << c.name;
        form.reset();
    }
    // A fresh configuration starts at the origin with the full-screen client area.
    std::filesystem::remove(FilePath("config.xml"));
    TMainForm& f = Open();
    EXPECT_EQ(f.Left(), 0);
    EXPECT_EQ(f.Top(), 0);
    EXPECT_EQ(f.WindowState(), wsNormal);
    // A minimised window writes its place only.
    f.SetWindowState(wsMinimized);
    CloseAndForget();
    const std::string text = ReadFile("config.xml");
    EXPECT_NE(text.find("<Left "), std::string::npos);
    EXPECT_EQ(text.find("<WindowState "), std::string::npos);
}

// A settings file that cannot be read is kept under a stamped name, the user is told once, and the fresh
// file written at shut-down does not replace it.
TEST_F(MainConfigTest, AnUnreadableFileIsKeptAside) {
    const std::string broken = "<Config><MainWindow><LangIndex type=\"num\" value=\"2\"";
    WriteFile("config.xml", broken);
    TMainForm& f = Open();
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_EQ(dialogs.Shown()[0].text.rfind(OwnStr(kOwnConfigUnreadable), 0), 0u);
    const std::u16string kept = f.mainConfig.BrokenConfigName();
    ASSERT_FALSE(kept.empty());
    EXPECT_NE(dialogs.Shown()[0].text.find(kept), std::u16string::npos);
    CloseAndForget();
    std::ifstream in(unicode_to_utf8(kept), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    EXPECT_EQ(s.str(), broken);
    EXPECT_NE(ReadFile("config.xml").find("<LangIndex"), std::string::npos);
    Open();
    EXPECT_EQ(dialogs.Shown().size(), 1u);  // the fresh file reads: no second message
}

TEST(MainConfigNames, StampedName) {
    const std::u16string name = StampedName(u"/c/config.xml", 0);
    EXPECT_EQ(name.rfind(u"/c/config.xml.unreadable-19", 0), 0u);
    EXPECT_EQ(name.size(), std::u16string(u"/c/config.xml.unreadable-19700101-000000").size());
}

}  // namespace
}  // namespace vuvo::main_test
