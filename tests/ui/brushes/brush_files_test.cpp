// The brush window's files: a first start, the size candidates, a list that cannot be read, the script
// brushes' check on read, and a list on disk that matches the window after every command.
#include <functional>

#include "brush/script/script_host.h"
#include "fileformats/xml/brush_size_file.h"
#include "tests/ui/brushes/brush_fixture.h"
#include "toolkit/panel.h"
#include "ui/brushes/brush_sizes.h"

namespace vuvo::main_test {
namespace {

namespace fs = std::filesystem;

// The literal names need the English locale, set before the window builds its set. The order
// matters as well as the names: the first nine brushes are built in and indices 9 to 18 are the
// ten script brushes, so 9 is Bichu and 12 is Marker in the checks further down.
TEST_F(BrushWindowTest, FirstStartBuildsTheBuiltInSetAndItsScripts) {
    SetSLocale(kLanguageEnglish);
    MakeAll();
    const std::vector<std::u16string> expected = {
        u"Pen",   u"Pen (FadeIn/Out)", u"Pencil",    u"Airbrush",  u"Watercolor", u"EdgePen",      u"Blur",
        u"Smudge", u"Eraser",          u"Bichu",     u"Fluffy",    u"Kakeami",    u"Marker",       u"Osage",
        u"Polka dot", u"Symmetry Rot", u"Symmetry Rot 2", u"Symmetry", u"Thorn"};
    EXPECT_EQ(Names(brush->Brushes), expected);
    EXPECT_EQ(brush->BrushView.activeIndex, 0);
    // Addresses are compared, so the control has to paint with the element inside the window's
    // vector, not with a copy. Code that reallocates or reorders that vector must therefore choose
    // the current brush again.
    EXPECT_EQ(control->BrushNormal(), &brush->Brushes[0]) << "the first brush paints";
    EXPECT_EQ(brush->Caption(), u"Brush");
    EXPECT_TRUE(brush->BrushPreviewVisible);
    EXPECT_TRUE(brush->PanelBrush->Visible());
    int scripts = 0;
    // The comparison adds 1 for a .bs file and 0 for anything else, so other entries in the folder
    // do not disturb the count.
    for (const auto& e : fs::directory_iterator(FilePath("brush_script"))) scripts += e.path().extension() == ".bs";
    EXPECT_EQ(scripts, 10);
    EXPECT_FALSE(fs::exists(FilePath("brush_script/seaweed.bs")));
    EXPECT_TRUE(fs::is_directory(FilePath("brush_bitmap")));
    EXPECT_TRUE(fs::is_empty(FilePath("brush_bitmap")));
    // Script brushes take the sizes their scripts declare.
    const CBrushInfo& bichu = brush->Brushes[9];
    EXPECT_EQ(bichu.size, 50);
    EXPECT_EQ(bichu.storedSize, 50);
    EXPECT_EQ(bichu.minR, 1.0);
    EXPECT_EQ(bichu.prop.count, 1);
    EXPECT_EQ(brush->Brushes[12].size, 10);
    EXPECT_EQ(brush->Brushes[12].minR, 0);
    EXPECT_EQ(brush->Brushes[12].prop.count, 2);
    // The two pens differ only by the taper and the name.
    CBrushInfo fade = brush->Brushes[1];
    fade.iriNuki = false;
    fade.name = u"Pen";
    EXPECT_EQ(fade.size, brush->Brushes[0].size);
    EXPECT_TRUE(brush->Brushes[1].iriNuki);
    EXPECT_EQ(brush->Brushes[8].size, 8.5);
    EXPECT_TRUE(brush->Brushes[4].softEdge);
    // The brushes share the window's one BrushMaterial by pointer, so a CBrushInfo copied out of
    // the list still refers to storage the window holds.
    for (const CBrushInfo& b : brush->Brushes) EXPECT_EQ(b.tips, &brush->BrushMaterial);
    // InitSizeList fills a vector passed to it, so a lambda called on the spot turns its result
    // into a value that can be compared.
    EXPECT_EQ(brush->SizeList, [] {
        std::vector<double> d;
        InitSizeList(d);
        return d;
    }());
}

TEST_F(BrushWindowTest, RebuildingTheSetKeepsTheUsersScriptEdits) {
    fs::create_directories(FilePath("brush_script"));
    // The edit has to exist before Make, because building the window is what writes the scripts. A
    // script file already present is left alone, while absent ones such as thorn.bs are still
    // added beside it.
    WriteFile("brush_script/bichu.bs", "-- mine\n");
    Make();
    EXPECT_EQ(ReadFile("brush_script/bichu.bs"), "-- mine\n");
    EXPECT_EQ(brush->Brushes.size(), 19u) << "the edited script still makes its brush";
    EXPECT_TRUE(fs::exists(FilePath("brush_script/thorn.bs")));
}

TEST_F(BrushWindowTest, AnUnreadableListIsKeptAsideAndToldOnce) {
    // The text ends inside an attribute, so parsing fails. The damaged bytes must survive
    // unchanged under a new name, because the next save puts the rebuilt list of 19 into
    // brush.xml.
    WriteFile("brush.xml", "<BrushList><Brush type=");
    Make();
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_NE(dialogs.Shown()[0].text.find(u"brush.xml.unreadable-"), std::u16string::npos);
    int kept = 0;
    for (const auto& e : fs::directory_iterator(folder)) {
        // rfind with start position 0 can match only at the beginning, which makes this a prefix
        // test. The rest of the name is left open.
        if (e.path().filename().string().rfind("brush.xml.unreadable-", 0) == 0) {
            ++kept;
            EXPECT_EQ(ReadFile(e.path().filename().string()), "<BrushList><Brush type=");
        }
    }
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(brush->Brushes.size(), 19u);
    CConfigFile config;
    // SaveConfig writes the brush list as well as the settings, so brush.xml is readable again
    // afterwards and no second message appears.
    brush->SaveConfig(config);
    EXPECT_EQ(OnDisk().size(), 19u);
    EXPECT_EQ(dialogs.Shown().size(), 1u);
}

TEST_F(BrushWindowTest, SizeFilesOutOfRangeOrEmpty) {
    struct Case {
        const char* file;
        std::vector<double> sizes;
    };
    // Values are pulled into 1 to 2000, so 0.5 becomes 1 and 3000 becomes 2000. A well-formed file
    // without sizes is respected as an empty list; only a file that cannot be parsed falls back to
    // the defaults.
    const Case cases[] = {
        {"<BrushSize><Size value=\"0.5\"/><Size value=\"3000\"/></BrushSize>", {1, 2000}},
        {"<BrushSize/>", {}},
        {"not xml", {}},  // unreadable: the defaults
    };
    for (const Case& c : cases) {
        WriteFile("brush_size.xml", c.file);
        Make();
        std::vector<double> expected = c.sizes;
        if (std::string(c.file) == "not xml") InitSizeList(expected);
        EXPECT_EQ(brush->SizeList, expected) << c.file;
        // Make, unlike MakeAll, does not choose the current brush, so it is done here before the
        // size step acts on it.
        brush->SetCurrentBrush();
        const double before = brush->CurrentBrush()->size;
        brush->OnLargeSize();
        if (c.sizes.empty() && std::string(c.file) != "not xml") {
            EXPECT_EQ(brush->CurrentBrush()->size, before) << "no candidates: no step";
            CConfigFile config;
            brush->SaveConfig(config);
            // The vector starts with a value so that a read which leaves it untouched cannot pass
            // for an empty list.
            std::vector<double> back{5};
            ASSERT_TRUE(OpenBrushSize(utf8_to_unicode(FilePath("brush_size.xml")), back));
            EXPECT_TRUE(back.empty()) << "the empty list is written back";
        }
        // Each case needs a window that reads its own size file at construction. The null keeps
        // TearDown from deleting the last window twice.
        delete brush;
        brush = nullptr;
    }
}

TEST_F(BrushWindowTest, AnEmptyListAtShutDownRemovesTheFileAndTheNextStartRebuilds) {
    Make();
    brush->Brushes.clear();
    brush->BrushView.SetActiveIndex(-1);
    brush->SetCurrentBrush();
    // With no element left to point at, the control must fall back to the brush it owns itself
    // instead of an address in the cleared vector.
    EXPECT_EQ(control->BrushNormal(), &control->normalBrush);
    CConfigFile config;
    brush->SaveConfig(config);
    // Removing the file, rather than writing an empty list, is what makes the next start build the
    // 19 brushes again.
    EXPECT_FALSE(fs::exists(FilePath("brush.xml")));
    delete brush;
    Make();
    EXPECT_EQ(brush->Brushes.size(), 19u);
}

TEST_F(BrushWindowTest, ScriptBrushParametersAreCheckedOnRead) {
    fs::create_directories(FilePath("brush_script"));
    for (const TBuiltinScript& s : BuiltinBrushScripts()) {
        // The saved list names marker.bs, so the script has to be on disk for the check to find
        // its declared parameters.
        if (std::string(s.file) == "marker.bs") WriteFile("brush_script/marker.bs", s.text);
    }
    CBrushInfo marker;
    marker.SetProgram();
    marker.name = u"M";
    marker.scriptFile = u"marker.bs";
    marker.prop.count = 2;
    marker.prop.value[0] = 500;  // declared 0 .. 100
    marker.prop.value[1] = 1;
    CBrushInfo pen;
    pen.SetPen();
    // The last argument is the active index; the window must come back with the marker, index 1,
    // selected.
    ASSERT_TRUE(SaveBrush(utf8_to_unicode(FilePath("brush.xml")), {pen, marker}, {}, 1));
    Make();
    ASSERT_EQ(brush->Brushes.size(), 2u);
    const CBrushInfo& read = brush->Brushes[1];
    EXPECT_EQ(read.prop.count, 2) << "the script declares two parameters";
    // The test never sets a maximum, so this 100 comes from the script. It also cuts the stored
    // 500 down to 100, while the 1 lies in range and stays.
    EXPECT_EQ(read.prop.max[0], 100);
    EXPECT_EQ(read.prop.value[0], 100);
    EXPECT_EQ(read.prop.value[1], 1);
    EXPECT_EQ(brush->BrushView.activeIndex, 1);
}

// After each command the list on disk is the window's: a program killed then loses nothing and names no
// file that is gone.
TEST_F(BrushWindowTest, EveryCommandLeavesTheListOnDisk) {
    SetSLocale(kLanguageEnglish);
    MakeAll();
    struct Step {
        const char* what;
        std::function<void()> run;
    };
    // The steps share one window and build on each other: 19 brushes become 20, then 19 again,
    // which is why index 9 is Bichu in the third step.
    const Step steps[] = {
        {"duplicate", [this] { brush->BrushCopyItemClick(); }},
        {"delete", [this] {
             // The deletion asks for confirmation, so the answer has to be waiting before the
             // click.
             dialogs.ScriptAnswer(MessageResult::Ok);
             brush->BrushDeleteItemClick();
         }},
        {"delete a script brush", [this] {
             brush->BrushView.SetActiveIndex(9);
             dialogs.ScriptAnswer(MessageResult::Ok);
             brush->BrushDeleteItemClick();
         }},
        {"group added by hand, moved", [this] {
             // The groups are set directly, without a save, so a matching file shows that the move
             // itself wrote them. Moving B up gives B, A and takes brush 0 along to group 0, which
             // leaves A empty at index 1 for the next step.
             brush->BrushView.groups = {{u"A", true}, {u"B", true}};
             brush->Brushes[0].group = 1;
             brush->PopupGroup = 1;
             brush->UpperGroupItemClick();
         }},
        {"empty group deleted", [this] {
             brush->PopupGroup = 1;
             brush->DeleteGroupItemClick();
         }},
    };
    for (const Step& s : steps) {
        s.run();
        std::vector<CBrushListGroup> groups;
        const std::vector<CBrushInfo> disk = OnDisk(&groups);
        EXPECT_EQ(Names(disk), Names(brush->Brushes)) << s.what;
        EXPECT_EQ(groups, brush->BrushView.groups) << s.what;
        // A failed EXPECT does not end the test, so the loop stops at the shorter list to stay
        // within both vectors.
        for (size_t i = 0; i < disk.size() && i < brush->Brushes.size(); ++i)
            EXPECT_EQ(disk[i].group, brush->Brushes[i].group) << s.what << " " << i;
    }
    EXPECT_FALSE(fs::exists(FilePath("brush_script/bichu.bs"))) << "its last brush went";
    EXPECT_TRUE(fs::exists(FilePath("brush_script/fluffy.bs")));
}

TEST_F(BrushWindowTest, AFailedSaveIsToldOnceAndAnsweredFalse) {
    Make();
    fs::create_directories(FilePath("brush.xml"));  // a folder where the file goes: every save fails
    EXPECT_FALSE(brush->SaveBrushFile());
    brush->BrushCopyItemClick();
    brush->BrushCopyItemClick();
    // One direct save and two duplicate commands have failed by now, yet the message is shown
    // once.
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_NE(dialogs.Shown()[0].text.find(u"brush.xml"), std::u16string::npos);
    fs::remove_all(FilePath("brush.xml"));
    // An earlier failure must not block later saves: as soon as the path is free, saving succeeds.
    EXPECT_TRUE(brush->SaveBrushFile());
}

}  // namespace
}  // namespace vuvo::main_test
