// The palette window inside the real main window, with the colour window beside it: picks by left and
// right presses, locked drags, adding and editing through the swatch dialog, deleting, the sets and their
// files, a set file that cannot be read, and the set names.
#include <filesystem>
#include <fstream>

#include "engine/tool/didud_control.h"
#include "tests/ui/main/actions_fixture.h"
#include "toolkit/combobox.h"
#include "toolkit/edit.h"
#include "toolkit/label.h"
#include "toolkit/speedbutton.h"
#include "toolkit/string_list.h"
#include "toolkit/testing/driver.h"
#include "ui/toolwindows/color_form.h"
#include "ui/toolwindows/palette_form.h"

namespace vuvo::main_test {
namespace {

TEST(PaletteWindowRules, FieldsPathsAndTexts) {
    // Three typed fields and the colour they should give when applied to the base colour below.
    struct Fields {
        const char16_t *r, *g, *b;
        uint32_t colour;
    };
    // Fields are read in the order red, green, blue. Each number is held to 0..255, so 300 gives
    // FF and -1 gives 00. The first field that is not a number ends the reading, and it and those
    // after it keep the base channels: "10", "x", "3" gives 0A2030, with blue still 30. Spaces
    // around a number are allowed, but "9z" does not count as one.
    const TBpp32 from{0xFF102030u};
    for (const Fields& f : {Fields{u"1", u"2", u"3", 0xFF010203u}, Fields{u"300", u"-1", u"3", 0xFFFF0003u},
                            Fields{u"10", u"x", u"3", 0xFF0A2030u}, Fields{u"", u"2", u"3", 0xFF102030u},
                            Fields{u" 7 ", u"8", u"9z", 0xFF070830u}}) {
        EXPECT_EQ(PaletteFieldsToColour(from, f.r, f.g, f.b).c, f.colour) << driver::Utf8(f.r) << "," << driver::Utf8(f.g);
    }
    EXPECT_EQ(RGB2Str(TBpp32{0xFF0A0B0Cu}), "(10, 11, 12)");
    // Set 0 is named "--" and the following sets by letter, so 5 is E. An index past the last set
    // falls back to "--" as well.
    EXPECT_EQ(PaletteSetPath(u"/c/palette/", 0), u"/c/palette/--.xml");
    EXPECT_EQ(PaletteSetPath(u"/c/palette/", 5), u"/c/palette/E.xml");
    EXPECT_EQ(PaletteSetPath(u"/c/palette/", 9), u"/c/palette/--.xml");
}

// Fixture for the palette and colour windows. SetUp leaves both unbuilt, so a test can first lay
// out files or names for the palette to find and then call Make.
class PaletteWindow : public ActionsTest {
protected:
    void SetUp() override {
        ActionsTest::SetUp();
        OpenFrame().Show();
    }
    // Deleting is harmless when a test never called Make, as the pointers are then still null.
    void TearDown() override {
        delete palette;
        delete colour;
        ActionsTest::TearDown();
    }
    // The colour window comes first so that it can follow the palette's picks. control is only
    // borrowed; the main form owns it.
    void Make() {
        colour = BindWindow(new TFormColor(Application));
        palette = BindWindow(new TFormPalette(Application));
        control = form->DidudControl.get();
    }
    std::string SetFile(int set) const { return unicode_to_utf8(PaletteSetPath(palette->PaletteFolder(), set)); }
    // The middle of swatch i in the window's client pixels.
    TPoint Cell(int i) const {
        // Swatches are squares laid out row by row. With 4 columns, swatch 5 sits in column 1 of
        // row 1. The max keeps the division valid should the view report no columns.
        const int w = CDidudPaletteView::W(), columns = std::max(1, palette->PaletteView.columns);
        return {(i % columns) * w + w / 2, palette->PaletteView.topOffset + (i / columns) * w + w / 2};
    }
    // Replaces the shown set in place and names the swatches S0, S1 and so on, so a caption tells
    // which one was picked. The fixed window size keeps the grid the same for every test.
    void Fill(std::initializer_list<uint32_t> colours) {
        palette->Shown().clear();
        int n = 0;
        for (uint32_t c : colours) palette->Shown().push_back({TBpp32{c}, u"S" + utf8_to_unicode(std::to_string(n++))});
        palette->SetBounds(palette->Left(), palette->Top(), 212, 100);
        palette->UpdateView();
    }
    void Click(TMouseButton b, TPoint at) {
        const TShiftState held = TShiftState() << (b == mbRight ? ssRight : ssLeft);
        // The pointer comes to the swatch first: the release acts on the swatch under it.
        driver::MouseMove(*palette, TShiftState(), at.x, at.y);
        driver::MouseDown(*palette, b, held, at.x, at.y);
        driver::MouseUp(*palette, b, TShiftState(), at.x, at.y);
    }
    TFormColor* colour = nullptr;
    TFormPalette* palette = nullptr;
    CDidudControl* control = nullptr;
};

TEST_F(PaletteWindow, PressesPickTheColoursAndLockedDragsKeepTheOrder) {
    Make();
    Fill({0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu});
    // Swatch 1 is the green one: a left press sets the foreground, marks the swatch active and
    // shows its name.
    Click(mbLeft, Cell(1));
    EXPECT_EQ(control->Color().c, 0xFF00FF00u);
    EXPECT_EQ(palette->PaletteView.activeIndex, 1);
    EXPECT_EQ(palette->LabelName->Caption(), u"S1");
    EXPECT_EQ(colour->LabelRGB->Caption(), u"#00FF00") << "the colour window follows";
    Click(mbRight, Cell(2));
    EXPECT_EQ(control->ColorBG().c, 0xFF0000FFu);
    EXPECT_EQ(control->Color().c, 0xFF00FF00u) << "a right click leaves the foreground";
    EXPECT_EQ(palette->PaletteView.activeIndex, 1);

    palette->SetLocked(true);
    // From the first cell to the third. When locked, the drag comes down to its press, which picks
    // red and leaves the order alone.
    driver::Drag(*palette, Cell(0), Cell(2));
    EXPECT_EQ(palette->Shown()[0].color.c, 0xFFFF0000u) << "locked: no reorder";
    EXPECT_EQ(control->Color().c, 0xFFFF0000u) << "the press still picks";
    palette->SetLocked(false);
    // Red is taken out of the first place and put in the third, so green and blue each move up
    // one: green, blue, red.
    driver::Drag(*palette, Cell(0), Cell(2));
    EXPECT_EQ(palette->Shown()[2].color.c, 0xFFFF0000u) << "unlocked: moved to the released cell";
    EXPECT_EQ(palette->Shown()[0].color.c, 0xFF00FF00u);
}

TEST_F(PaletteWindow, AddEditAndDeleteThroughTheDialog) {
    Make();
    // Starts from an empty set, so the added swatch is number 0 and deleting it leaves nothing.
    Fill({});
    control->SetColor(TBpp32{0xFF112233u});
    // Must outlive every dialog the test opens, because it runs the scripts queued by ExpectModal.
    driver::Session session;
    // Queued before the click, since the dialog opens and closes while the click is being handled.
    // Red shows 17 because the foreground's red is 0x11.
    driver::ExpectModal(u"FormPaletteProp", [](TForm& f) {
        auto& d = static_cast<TFormPaletteProp&>(f);
        EXPECT_EQ(d.EditName->Text(), u"NONAME");
        EXPECT_EQ(d.EditR->Text(), u"17");
        d.EditName->SetText(u"Skin");
        d.EditR->SetText(u"300");  // held to 255, not cut to 44
        d.EditG->SetText(u"g");    // stops here: green and blue keep theirs
        d.SetModalResult(mrOk);
    });
    driver::Click(*palette->SpeedButtonAdd);
    ASSERT_EQ(palette->Shown().size(), 1u);
    EXPECT_EQ(palette->Shown()[0].name, u"Skin");
    EXPECT_EQ(palette->Shown()[0].color.c, 0xFFFF2233u);
    EXPECT_EQ(control->Color().c, 0xFFFF2233u) << "the new swatch is active";
    EXPECT_TRUE(palette->SpeedButtonDelete->Enabled());

    // A double click on the swatch edits it; the foreground stays.
    driver::ExpectModal(u"FormPaletteProp", [](TForm& f) {
        // -5 is held to 0, so only blue changes: FFFF2233 becomes FFFF2200. Unlike adding, editing
        // leaves the foreground colour as it was.
        static_cast<TFormPaletteProp&>(f).EditB->SetText(u"-5");
        f.SetModalResult(mrOk);
    });
    driver::MouseMove(*palette, TShiftState(), Cell(0).x, Cell(0).y);
    driver::DblClick(*palette, Cell(0).x, Cell(0).y);
    EXPECT_EQ(palette->Shown()[0].color.c, 0xFFFF2200u);
    EXPECT_EQ(control->Color().c, 0xFFFF2233u);
    // On empty grid space no dialog opens (the session fails on one it has no script for).
    driver::MouseMove(*palette, TShiftState(), Cell(5).x, Cell(5).y);
    driver::DblClick(*palette, Cell(5).x, Cell(5).y);

    // A left click makes swatch 0 the active one again, which gives the delete button its target.
    Click(mbLeft, Cell(0));
    driver::Click(*palette->SpeedButtonDelete);
    EXPECT_TRUE(palette->Shown().empty());
    EXPECT_FALSE(palette->SpeedButtonDelete->Enabled());
}

TEST_F(PaletteWindow, EachSetHasItsFileAndAnEmptySetNone) {
    Make();
    // Sets 1 and 3 are stored as A.xml and C.xml. All the others are empty and must leave no file,
    // including set 0.
    palette->PaletteSets[1] = {{TBpp32{0xFF010101u}, u"one"}};
    palette->PaletteSets[3] = {{TBpp32{0xFF030303u}, u"three"}};
    CConfigFile config;
    palette->SaveConfig(config);
    for (int set = 0; set < kPaletteSetCount; ++set) {
        EXPECT_EQ(std::filesystem::exists(SetFile(set)), set == 1 || set == 3) << set;
    }
    palette->PaletteSets[3].clear();
    palette->SaveConfig(config);
    EXPECT_FALSE(std::filesystem::exists(SetFile(3))) << "the emptied set's file goes";
    // The second window is not handed config here, so the set it shows under A has to come from
    // the palette folder.
    delete palette;
    palette = BindWindow(new TFormPalette(Application));
    // Stops the test before the index below would reach into an empty set.
    ASSERT_EQ(palette->PaletteSets[1].size(), 1u);
    EXPECT_EQ(palette->PaletteSets[1][0].name, u"one");
    EXPECT_TRUE(palette->PaletteSets[3].empty());
    // Another set shown: the foreground colour stays, and its swatch of that colour is marked.
    control->SetColor(TBpp32{0xFF010101u});
    driver::Select(*palette->ComboBox, 1);
    EXPECT_EQ(palette->PaletteView.activeIndex, 0);
    EXPECT_EQ(control->Color().c, 0xFF010101u);
}

TEST_F(PaletteWindow, AnUnreadableSetFileIsKeptAsideAndNamedOnce) {
    // this-> is needed here: inside its own initializer a plain folder would already mean the new
    // local string.
    const std::string folder = this->folder + "palette/";
    std::filesystem::create_directories(folder);
    // Each stream is a temporary that closes at the end of its statement, so both files are
    // complete on disk before Make builds the palette window that reads them.
    for (const char* name : {"A.xml", "C.xml"}) std::ofstream(folder + name) << "<not a palette";
    Make();
    ASSERT_EQ(dialogs.Shown().size(), 1u) << "one message for both";
    const std::u16string& text = dialogs.Shown()[0].text;
    EXPECT_NE(text.find(u"A.xml.unreadable-"), std::u16string::npos);
    EXPECT_NE(text.find(u"C.xml.unreadable-"), std::u16string::npos);
    CConfigFile config;
    // Stands in for the shut-down. Sets A and C could not be read, and saving an empty set removes
    // its file, so the originals last only because they were set aside under another name.
    palette->SaveConfig(config);
    int kept = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        // Counts the files set aside and compares their contents, so a renamed but emptied file
        // would fail too.
        if (entry.path().filename().string().find(".unreadable-") != std::string::npos) {
            ++kept;
            std::ifstream in(entry.path());
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "<not a palette");
        }
    }
    EXPECT_EQ(kept, 2) << "both originals survive the shut-down";
}

TEST_F(PaletteWindow, SetNamesLabelTheList) {
    // Set before Make so that the list is built with the name. A set without a name of its own
    // shows its letter, as entry 1 does.
    form->mainConfig.paletteNames[2] = u"Skin";
    Make();
    EXPECT_EQ(palette->ComboBox->Items()->Strings(2), u"Skin");
    EXPECT_EQ(palette->ComboBox->Items()->Strings(1), u"A");
    form->mainConfig.paletteNames[2].clear();
    // An entry other than the first is chosen before the list is refilled; a refill that lost the
    // choice would show up in the last check.
    palette->ComboBox->SetItemIndex(3);
    palette->UpdateCombo();
    EXPECT_EQ(palette->ComboBox->Items()->Strings(2), u"B");
    EXPECT_EQ(palette->ComboBox->ItemIndex(), 3) << "the choice stays";
}

}  // namespace
}  // namespace vuvo::main_test
