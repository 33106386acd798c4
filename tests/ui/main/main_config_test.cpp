// The main configuration and the main window's own keys: what a closed window writes comes back at the next
// start, and what a file holds is taken only within its bounds.
#include "ui/main/startup/main_config.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <utility>

#include "core/files/config_file.h"
#include "engine/tool/didud_control.h"
#include "tests/ui/main/main_window_fixture.h"
#include "engine/layer/layer_types.h"
#include "toolkit/action.h"
#include "toolkit/testing/driver.h"
#include "ui/main/child_form.h"
#include "ui/main/child_rules.h"
#include "ui/main/files/save_project.h"
#include "toolkit/menu.h"
#include "ui/languages/own_texts.h"

namespace vuvo::main_test {
namespace {

using MainConfigTest = MainWindowTest;

// The inner block ends the first window's life before the second opens, so the values read below
// can only have come from the files.
TEST_F(MainConfigTest, ClosingWritesEverySettingAndTheNextStartReadsItBack) {
    {
        TMainForm& f = Open();
        f.SetBounds(40, 50, 900, 700);
        // The values differ from the defaults, such as 0 for the language and 256 for the
        // thumbnail width; a setting that was not saved would show up as its default.
        f.mainConfig.LangIndex = 1;
        f.mainConfig.ThumbWidth = 512;
        f.mainConfig.ThumbFolderName = u"small";
        f.mainConfig.TabletMode = 1;
        // A name outside ASCII also tests that the text encoding survives the trip through the
        // file.
        f.mainConfig.paletteNames[2] = u"肌";
        f.files->FileLockUser = u"artist";
        f.recentFiles.Add(u"/home/a/page.pmp");
        f.recentFolders.Add(u"/home/a");
        // The click goes through the menu item's handler. After the restart both the check mark
        // and the flag in DidudControl have to agree with it.
        f.MenuItem(u"FileTabletMouseItem")->Click();
        // The third flag is Alt: the pattern comes back as Alt+F9 on ActionFileNew, though the
        // pattern itself names the command FileNew.
        f.shortcuts.Overwrite(CShortcutPattern(u"FileNew", false, false, true, u"F9"));
        f.system.rulerShow = false;
        // Closing is what writes the files. The reference f must not be used after this.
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
    // Entry 0 was never changed, so saving the labels has to keep its default.
    EXPECT_EQ(f.mainConfig.paletteNames[0], u"--");
    EXPECT_EQ(f.files->FileLockUser, u"artist");
    EXPECT_EQ(f.recentFiles.Entry(0), u"/home/a/page.pmp");
    EXPECT_EQ(f.recentFolders.Entry(0), u"/home/a");
    EXPECT_TRUE(f.MenuItem(u"FileTabletMouseItem")->Checked());
    EXPECT_TRUE(f.DidudControl->tabletAsMouse);
    EXPECT_EQ(f.Action(u"ActionFileNew")->ShortCut(), TextToShortCut(u"Alt+F9"));
    EXPECT_FALSE(f.system.rulerShow);
}

// Values a hand-edited or damaged file may hold: out of range or unsafe ones give way to their defaults.
TEST_F(MainConfigTest, StoredValuesAreBoundedAndFolderNamesChecked) {
    // The last three fields are the results expected after loading. Widths are cut to 1 to 2048,
    // while a value stored as another type is ignored and gives the default, 256.
    struct Case {
        const char* name;
        const char* values;  // the MainWindow section's lines
        int thumbWidth;
        const char16_t* thumbFolder;
        // A folder name that is refused is replaced whole by its default and not trimmed into a
        // usable one: "../../etc" becomes "_thumb_", not "etc".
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
        // Written before Open, because the settings are read while the window starts.
        WriteFile("config.xml", std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<Config><MainWindow>") +
                                    c.values + "</MainWindow></Config>\n");
        TMainForm& f = Open();
        EXPECT_EQ(f.mainConfig.ThumbWidth, c.thumbWidth) << c.name;
        EXPECT_EQ(f.mainConfig.ThumbFolderName, c.thumbFolder) << c.name;
        EXPECT_EQ(f.mainConfig.AutoBackupFolderName, c.backupFolder) << c.name;
        // Drops the window so the next row starts a new one. The settings file is written afresh
        // at the top of the loop.
        form.reset();
    }
}

// A document window's stored place and size, and the numbers with a range, as a hand-edited file may hold
// them: the document opens inside the main window, of a size that shows it, and the numbers in range.
TEST_F(MainConfigTest, TheDocumentWindowAndRangedNumbersStayUsable) {
    // The first group is what the file holds, the want fields what must come out. The quality is
    // held within 1 to 100 and the angle within 1 to 90, so 1000 and 100000 become 100 and 90, and
    // zero or less becomes 1.
    struct Case {
        const char* name;
        int left, top, width, height;
        int jpeg, rot;
        int wantJpeg, wantRot;
    };
    const Case cases[] = {
        {"as left", 30, 40, 500, 400, 90, 45, 90, 45},
        {"no size", 0, 0, 0, 0, 0, 0, 1, 1},
        {"far off", 100000, -100000, 300, 300, 1000, 100000, 100, 90},
        {"huge", -50, 20, 1000000, 1000000, -5, -30, 1, 1},
    };
    for (const Case& c : cases) {
        // Builds one numeric element: num("Top", 0) gives <Top type="num" value="0" />.
        const auto num = [](const char* key, int value) {
            return std::string("<") + key + " type=\"num\" value=\"" + std::to_string(value) + "\" />";
        };
        // The main window gets a fixed place and size, not maximised, so the limits for the
        // document window do not depend on the screen.
        WriteFile("config.xml", "<Config><MainWindow>" + num("Left", 0) + num("Top", 0) + num("Width", 1000) +
                                    num("Height", 800) + num("WindowState", 0) + num("ChildLeft", c.left) +
                                    num("ChildTop", c.top) + num("ChildWidth", c.width) +
                                    num("ChildHeight", c.height) + num("JpegQuality", c.jpeg) +
                                    num("ViewRotDeg", c.rot) + "</MainWindow></Config>");
        TMainForm& f = Open();
        f.Show();
        EXPECT_EQ(f.mainConfig.JpegQuality, c.wantJpeg) << c.name;
        EXPECT_EQ(f.system.viewRotDeg, c.wantRot) << c.name;
        // The stored place and size take effect when a document window is made, so they cannot be
        // checked before this call.
        TMDIChild* child = CreateDocument(64, 64, 300, kLayer32, false, TBpp32{0xFFFFFFFFu}, -1);
        ASSERT_NE(child, nullptr) << c.name;
        // Lets pending window messages run, so that the place and size measured below are settled.
        driver::ProcessMessages();
        EXPECT_GE(child->Width(), kChildMinSize) << c.name;
        EXPECT_GE(child->Height(), kChildMinSize) << c.name;
        EXPECT_LE(child->Width(), f.Width()) << c.name;
        EXPECT_LE(child->Height(), f.Height()) << c.name;
        EXPECT_GE(child->Left(), 0) << c.name;
        EXPECT_GE(child->Top(), 0) << c.name;
        // The right and bottom edges may lie outside, but at least kChildMinSize of the window has
        // to remain within the main window's width and height.
        EXPECT_LE(child->Left() + kChildMinSize, f.Width()) << c.name;
        EXPECT_LE(child->Top() + kChildMinSize, f.Height()) << c.name;
        // Only the "as left" row stores this width. Its values are usable already, so they have to
        // come back unchanged and not merely within the limits.
        if (c.width == 500) {
            EXPECT_EQ(child->Left(), c.left) << c.name;
            EXPECT_EQ(child->Width(), c.width) << c.name;
        }
        // The document window goes first, while the main window that holds it still exists.
        delete child;
        form.reset();
    }
}

// A ".pmp" save killed half-way leaves its scratch files beside the document and its note in the settings
// folder: the next start removes them. A note is read as hostile: only the scratch names of an absolute
// ".pmp" path go, and never through a link.
TEST_F(MainConfigTest, TheNextStartRemovesWhatAKilledSaveLeft) {
    namespace fs = std::filesystem;
    const fs::path docs = fs::path(root) / "docs";
    fs::create_directories(docs);
    // The content does not matter here, only whether the file still exists later.
    const auto touch = [](const fs::path& p) { std::ofstream(p) << "x"; };
    const fs::path doc = docs / "page.pmp";
    touch(doc);
    // The three scratch names a save of page.pmp can leave, each formed by adding an ending to the
    // full document name.
    for (const char* scratch : {"page.pmp.~pmi", "page.pmp.~pmibin", "page.pmp.~tmp"}) touch(docs / scratch);
    touch(docs / "kept.png.~tmp");
    // This file is the target of the link below. No note names its document, so it may only
    // disappear if the clean-up follows the link.
    touch(docs / "elsewhere.pmp.~pmibin");
    fs::create_symlink(docs / "elsewhere.pmp.~pmibin", docs / "linked.pmp.~pmibin");
    // Each note is a file whose text is a document path. In order: a valid one, one that is not a
    // ".pmp", a relative path, and one whose scratch name is a link.
    const std::pair<const char*, std::string> notes[] = {
        {"1-1", doc.string()}, {"1-2", (docs / "kept.png").string()}, {"1-3", "docs/page.pmp"},
        {"1-4", (docs / "linked.pmp").string()}};
    fs::create_directories(FilePath("saving"));
    for (const auto& [name, text] : notes) WriteFile(std::string("saving/") + name, text);
    // The clean-up runs during start-up, so everything it should find has to be on disk before
    // this line.
    TMainForm& f = Open();
    for (const char* scratch : {"page.pmp.~pmi", "page.pmp.~pmibin", "page.pmp.~tmp"})
        EXPECT_FALSE(fs::exists(docs / scratch)) << scratch;
    // The document itself has to survive; only names with the scratch endings are removed.
    EXPECT_TRUE(fs::exists(doc));
    EXPECT_TRUE(fs::exists(docs / "kept.png.~tmp"));
    // The link itself stays too, and the next check shows that its target was not touched.
    EXPECT_TRUE(fs::is_symlink(docs / "linked.pmp.~pmibin"));
    EXPECT_TRUE(fs::exists(docs / "elsewhere.pmp.~pmibin"));
    // Refused notes are removed along with the one that was followed, so they are not read again
    // at the next start.
    EXPECT_TRUE(fs::is_empty(FilePath("saving")));
    // A save that ends leaves no note.
    TMDIChild* child = CreateDocument(32, 32, 300, kLayer32, false, TBpp32{0xFFFFFFFFu}, -1);
    ASSERT_NE(child, nullptr);
    bool cancelled = false;
    // The save has to succeed first, or the empty folder checked next would say nothing about a
    // finished save.
    ASSERT_TRUE(TChildSave(*child).SaveProject(utf8_to_unicode((docs / "new.pmp").string()), false, &cancelled));
    EXPECT_TRUE(fs::is_empty(FilePath("saving")));
    delete child;
    (void)f;
}

// Covers the stored place, size and state, then a start without any file, and last what a
// minimised window writes on closing.
TEST_F(MainConfigTest, WindowKeys) {
    struct Case {
        const char* name;
        const char* values;
        // A width of -1 marks a row whose place and size are not compared.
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
            // The file stored a width of 300. A maximised window has to ignore it, but the actual
            // width depends on the screen, so only the difference is checked.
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
    // The minimised state has to be set before closing, since the keys are written then.
    CloseAndForget();
    const std::string text = ReadFile("config.xml");
    // The space after the key keeps a longer key with the same beginning from matching.
    EXPECT_NE(text.find("<Left "), std::string::npos);
    EXPECT_EQ(text.find("<WindowState "), std::string::npos);
}

// A settings file that cannot be read is kept under a stamped name, the user is told once, and the fresh
// file written at shut-down does not replace it.
TEST_F(MainConfigTest, AnUnreadableFileIsKeptAside) {
    // Cut off inside an element, so the text cannot be parsed as XML.
    const std::string broken = "<Config><MainWindow><LangIndex type=\"num\" value=\"2\"";
    WriteFile("config.xml", broken);
    TMainForm& f = Open();
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    // rfind with position 0 tests for a beginning: the message opens with the fixed text, and the
    // kept file's name has to appear in it too.
    EXPECT_EQ(dialogs.Shown()[0].text.rfind(OwnStr(kOwnConfigUnreadable), 0), 0u);
    // Copied while the window is alive, because the window and its configuration are gone after
    // CloseAndForget.
    const std::u16string kept = f.mainConfig.BrokenConfigName();
    ASSERT_FALSE(kept.empty());
    EXPECT_NE(dialogs.Shown()[0].text.find(kept), std::u16string::npos);
    CloseAndForget();
    std::ifstream in(unicode_to_utf8(kept), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    // The kept file has to match the broken one byte for byte, so that nothing the user had is
    // lost.
    EXPECT_EQ(s.str(), broken);
    // The original name now holds a complete new file, written on closing.
    EXPECT_NE(ReadFile("config.xml").find("<LangIndex"), std::string::npos);
    Open();
    EXPECT_EQ(dialogs.Shown().size(), 1u);  // the fresh file reads: no second message
}

TEST(MainConfigNames, StampedName) {
    const std::u16string name = StampedName(u"/c/config.xml", 0);
    // The stamp is compared only as far as "19", because second 0 falls in 1969 or 1970 depending
    // on the time zone.
    EXPECT_EQ(name.rfind(u"/c/config.xml.unreadable-19", 0), 0u);
    // The length settles the rest of the form: eight digits, a hyphen and six digits.
    EXPECT_EQ(name.size(), std::u16string(u"/c/config.xml.unreadable-19700101-000000").size());
}

}  // namespace
}  // namespace vuvo::main_test

namespace vuvo::main_test {
namespace {

// What CMainConfig and the shared settings take from a "MainWindow" section.
struct SectionCase {
    const char* name;
    const char* values;
    // A plain function pointer, so the lambdas below cannot capture anything; each carries its
    // expected values in its own body.
    void (*check)(const CMainConfig& c, const CDidudSystem& s);
};

// Fills both objects from the text without opening a window. A failed ASSERT leaves only this
// helper, not the calling test, so the caller would go on with values that were never loaded.
void LoadSection(const char* values, CMainConfig& config, CDidudSystem& system) {
    ASSERT_TRUE(config.config.Load(std::string("<Config><MainWindow>") + values + "</MainWindow></Config>"));
    config.LoadConfig(&system);
}

TEST(MainConfigSection, LoadRules) {
    const SectionCase cases[] = {
        {"empty", "",
         [](const CMainConfig& c, const CDidudSystem& s) {
             // The view is a sum: ants count 1 and colour 2, so 3 means both. With both switched
             // off the result falls back to 1, so a selection can still be seen.
             EXPECT_EQ(s.selectView, 3);
             EXPECT_TRUE(c.defaultPlacement);
             EXPECT_EQ(c.layerNames[0], u"Undefined 1");
             // Default names count from 1 while the array counts from 0.
             EXPECT_EQ(c.layerNames[13], u"Undefined 14");
             EXPECT_EQ(c.JpegQuality, 80);
             EXPECT_EQ(s.dragZoomType, 1);
             EXPECT_EQ(s.LayerThumb(), kDefaultLayerThumb);
             EXPECT_TRUE(c.tabFlags[11]);
         }},
        {"placement without a width",
         R"(<ChildLeft type="num" value="5" /><ChildTop type="num" value="6" /><ChildHeight type="num" value="7" />)",
         [](const CMainConfig& c, const CDidudSystem&) {
             // The width alone decides whether a stored placement counts. The other keys are still
             // read, and the missing width keeps its default, 550.
             EXPECT_TRUE(c.defaultPlacement);
             EXPECT_EQ(c.ChildLeft, 5);
             EXPECT_EQ(c.ChildHeight, 7);
             EXPECT_EQ(c.ChildWidth, 550);
         }},
        {"placement with a width", R"(<ChildWidth type="num" value="700" />)",
         [](const CMainConfig& c, const CDidudSystem&) {
             // The reverse case: a width by itself is enough to end the default placement.
             EXPECT_FALSE(c.defaultPlacement);
             EXPECT_EQ(c.ChildWidth, 700);
         }},
        {"pixel grid clamped", R"(<GridPixelX type="num" value="3" /><GridPixelY type="num" value="2000" />)",
         [](const CMainConfig&, const CDidudSystem& s) {
             // Pixel spacing is kept within 5 to 1000, so 3 is raised and 2000 is cut. Storing
             // pixel keys leaves the unit at 0.
             EXPECT_EQ(s.grid.spacingX, 5);
             EXPECT_EQ(s.grid.spacingY, 1000);
             EXPECT_EQ(s.grid.unit, 0);
         }},
        {"centimetres read after pixels",
         R"(<GridCmX type="real" value="0.05" /><GridPixelX type="num" value="3" />)",
         [](const CMainConfig&, const CDidudSystem& s) {
             // 0.05 is raised to the minimum of 0.1. The unit becomes 1 although the pixel key
             // comes later in the text, so the order of reading is set by the loader and not by
             // the file.
             EXPECT_EQ(s.grid.spacingCmX, 0.1);
             EXPECT_EQ(s.grid.spacingCmY, 1.0);
             EXPECT_EQ(s.grid.spacingX, 5);
             EXPECT_EQ(s.grid.unit, 1);
         }},
        {"the unit last", R"(<GridCmX type="real" value="0.05" /><GridUnit type="num" value="0" />)",
         [](const CMainConfig&, const CDidudSystem& s) {
             // GridCmX alone would set the unit to 1, as in the row above; an explicit GridUnit is
             // read after it and wins.
             EXPECT_EQ(s.grid.unit, 0);
             EXPECT_EQ(s.grid.spacingCmX, 0.1);
         }},
        {"both selection views off", R"(<SelectAnts type="bool" value="false" /><SelectColor type="bool" value="false" />)",
         [](const CMainConfig&, const CDidudSystem& s) { EXPECT_EQ(s.selectView, 1); }},
        {"ants missing, colour off", R"(<SelectColor type="bool" value="false" />)",
         [](const CMainConfig&, const CDidudSystem& s) { EXPECT_EQ(s.selectView, 1); }},
        {"colour only", R"(<SelectAnts type="bool" value="false" />)",
         [](const CMainConfig&, const CDidudSystem& s) { EXPECT_EQ(s.selectView, 2); }},
        {"alpha and colour words",
         R"(<SelectColorAlpha type="num" value="300" /><SelectColorValue type="num" value="255" />)",
         [](const CMainConfig&, const CDidudSystem& s) {
             // Only the low byte of the alpha is kept: 300 - 256 = 44. The colour 255 is
             // 0x000000FF, and its top byte is then filled to give 0xFF0000FF.
             EXPECT_EQ(s.selectColorAlpha, 44);
             EXPECT_EQ(s.selectColor, Bpp32(0xFF0000FFu));
         }},
        {"replaced values",
         R"(<TransformFilter type="num" value="0" /><TabletMode type="num" value="5" />)"
         R"(<DragZoomType type="num" value="7" /><DragZoomDir type="num" value="2" />)",
         [](const CMainConfig& c, const CDidudSystem& s) {
             // Values outside the known choices are replaced. For the tablet mode this is a limit,
             // 5 becoming 1 here and -2 becoming 0 in the next row; the drag direction 2 falls
             // back to 0.
             EXPECT_EQ(c.TransformFilter, 1);
             EXPECT_EQ(c.TabletMode, 1);
             EXPECT_EQ(s.dragZoomType, 1);
             EXPECT_EQ(s.dragZoomSense, 0);
         }},
        {"negative tablet mode, drag left and right",
         R"(<TabletMode type="num" value="-2" /><DragZoomDir type="num" value="1" /><DragZoomType type="num" value="0" />)",
         [](const CMainConfig& c, const CDidudSystem& s) {
             EXPECT_EQ(c.TabletMode, 0);
             EXPECT_EQ(s.dragZoomSense, 1);
             // A stored 0 is a valid choice and is kept, unlike the 7 in the row above, which
             // became 1.
             EXPECT_EQ(s.dragZoomType, 0);
         }},
        {"another kind", R"(<GridZoom type="str" value="3" /><LangIndex type="bool" value="true" />)",
         [](const CMainConfig& c, const CDidudSystem& s) {
             // A value stored as another type is not converted: the text "3" does not become a
             // zoom of 3, and true does not become language 1.
             EXPECT_EQ(s.gridZoom, 8);
             EXPECT_EQ(c.LangIndex, 0);
         }},
        {"names and fonts", R"(<LayerName3 type="str" value="線画" /><RecentFont2 type="str" value="IPAGothic" />)"
                            R"(<TabUndo type="bool" value="false" />)",
         [](const CMainConfig& c, const CDidudSystem&) {
             // Keys count from 1 and arrays from 0, so LayerName3 lands at index 2 and RecentFont2
             // at index 1.
             EXPECT_EQ(c.layerNames[2], u"線画");
             EXPECT_EQ(c.recentFonts[1], u"IPAGothic");
             EXPECT_EQ(c.recentFonts[0], u"");
             // TabUndo belongs to index 11, which the first row shows to be true when nothing is
             // stored.
             EXPECT_FALSE(c.tabFlags[11]);
         }},
    };
    for (const SectionCase& c : cases) {
        // The checks run inside lambdas, so without this a failure would not tell which row it
        // came from.
        SCOPED_TRACE(c.name);
        // New objects for each row, so that a key the row does not mention shows its default and
        // not the previous row's value.
        CMainConfig config;
        CDidudSystem system;
        LoadSection(c.values, config, system);
        c.check(config, system);
    }
}

// Saving right after an empty load writes every key with its default, in the file's order, and the file
// reads back to the same values.
TEST(MainConfigSection, SaveWritesEveryKeyInOrder) {
    CMainConfig config;
    CDidudSystem system;
    LoadSection("", config, system);
    config.SaveConfig(&system);
    const auto& folders = config.config.FolderNames();
    ASSERT_EQ(folders.size(), 1u);
    const auto& values = config.config.FolderValues()[0];
    // A setting added to or removed from SaveConfig changes this count, so the number has to be
    // updated with it.
    ASSERT_EQ(values.size(), 89u);
    // A sample spread over the section, not the full set of 89 keys.
    const char* expectedOrder[] = {"ChildLeft", "GridShow", "QuickMaskColor", "LastOpenIndex", "TabletHQ",
                                   "FrameMarginX", "LangIndex", "FontCaution", "ViewRotDeg", "RightSpoit",
                                   "LastOpenFile", "TabNavi", "LayerName1", "RecentFont10"};
    // The position only moves forward. A key that stands before its predecessor is never found,
    // the search runs to the end, and the keys after it fail as well.
    size_t at = 0;
    for (const char* key : expectedOrder) {
        while (at < values.size() && values[at].name != key) ++at;
        EXPECT_LT(at, values.size()) << key << " missing or out of order";
    }
    const std::string text = config.config.Print();
    // Colours are stored as signed 32-bit numbers: 0xFF0000FF is 4278190335, and less 4294967296
    // that is -16776961. In the same way -65536 is 0xFFFF0000.
    EXPECT_NE(text.find("<SelectColorValue type=\"num\" value=\"-16776961\" />"), std::string::npos);
    EXPECT_NE(text.find("<QuickMaskColor type=\"num\" value=\"-65536\" />"), std::string::npos);

    CMainConfig back;
    CDidudSystem backSystem;
    // A second pair of objects loads the printed text and saves it again. Equal output shows that
    // loading and saving agree on names, types and order.
    ASSERT_TRUE(back.config.Load(text));
    back.LoadConfig(&backSystem);
    back.SaveConfig(&backSystem);
    EXPECT_EQ(back.config.Print(), text);
    EXPECT_EQ(backSystem.selectColor, system.selectColor);
    EXPECT_EQ(back.layerNames[4], u"Undefined 5");
}

TEST(MainConfigSection, PaletteLabels) {
    CMainConfig config;
    // With no label file loaded, index 0 is "--" and the letters follow from index 1, which puts
    // "E" at 5.
    config.LoadConfigLabel();
    EXPECT_EQ(config.paletteNames[0], u"--");
    EXPECT_EQ(config.paletteNames[5], u"E");
    // Only A is stored, so its value replaces the default while B, which has no entry, keeps its
    // letter.
    ASSERT_TRUE(config.label.Load(R"(<Config><Palette><A type="str" value="" /></Palette></Config>)"));
    config.LoadConfigLabel();
    EXPECT_EQ(config.paletteNames[1], u"");
    EXPECT_EQ(config.paletteNames[2], u"B");
}

}  // namespace
}  // namespace vuvo::main_test
