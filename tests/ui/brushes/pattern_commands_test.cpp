// The Pattern menu: adding files (from the open dialog and by a drop) with their caches and the clash
// message, deleting with its question and the selection after it, the menu's state, and folder creation.
#include <filesystem>

#include "core/files/file_name.h"
#include "engine/document/engine.h"
#include "fileformats/png_codec.h"
#include "ui/main/child_form.h"
#include "tests/ui/brushes/brush_fixture.h"
#include "toolkit/combobox.h"
#include "toolkit/dialogs.h"
#include "toolkit/menu.h"
#include "toolkit/button.h"
#include "ui/dialogs/small_input_dialogs.h"
#include "ui/languages/message_tables.h"

namespace vuvo::main_test {
namespace {

namespace fs = std::filesystem;

// Stands in for the file dialog: it answers with the path in file and keeps the request for the
// test to inspect. An empty path plays the cancelled dialog, accepted being false and the file
// list empty.
class ChosenFile : public DialogService {
public:
    TFileDialogAnswer RunFileDialog(const TFileDialogRequest& request) override {
        asked = request;
        TFileDialogAnswer a;
        a.accepted = !file.empty();
        if (a.accepted) a.files = {file};
        return a;
    }
    std::u16string file;
    TFileDialogRequest asked;
};

// Tests write their patterns with Png, call Open to make the window and switch it to the stamp,
// and then compare Listed with the files on disk. A pattern that should be in the list from the
// start has to be written before Open.
class PatternCommands : public BrushWindowTest {
protected:
    std::u16string Png(const std::string& name, int w, int h, uint32_t argb) const {
        fs::create_directories(fs::path(FilePath(name)).parent_path());
        CImage32 image(w, h);
        image.Fill(TBpp32{argb});
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot
        // stand in a function that returns one.
        EXPECT_TRUE(SavePng32(utf8_to_unicode(FilePath(name)), image, nullptr));
        return utf8_to_unicode(FilePath(name));
    }
    std::string Pattern(const std::string& rest) const { return FilePath("pattern/" + rest); }
    std::vector<std::u16string> Listed() const {
        std::vector<std::u16string> names;
        for (const CTextureInfo& t : brush->Textures) names.push_back(t.fileName);
        return names;
    }
    void Open() {
        SetSLocale(kLanguageEnglish);
        Make();
        DidudTool().SetBrushStamp();
        brush->ChangeMode();
    }
    ChosenFile chosen;
    // Declared after chosen because it holds its address: members are destroyed in reverse order,
    // so this one goes while chosen still exists.
    ScopedDialogService scopedChooser{&chosen};
};

TEST_F(PatternCommands, AddFromFileCopiesMakesCachesAndRefusesAClash) {
    Png("pattern/--/old.png", 4, 4, 0xFF000000u);
    const std::u16string outside = Png("in/dots.png", 20, 10, 0xFFFF0000u);
    Open();
    // Loads the first pattern into the store on purpose. Without it the later check that adding a
    // pattern empties the store would pass trivially.
    ASSERT_TRUE(brush->PatternStore.Load(brush->Textures[0].path));
    chosen.file = outside;
    brush->PatternAddFileItem->Click();
    EXPECT_NE(chosen.asked.filters.size(), 0u);
    // The new pattern goes to the end of the list. By name, dots.png would stand before old.png.
    EXPECT_EQ(Listed(), (std::vector<std::u16string>{u"old.png", u"dots.png"}));
    EXPECT_EQ(brush->TextureView.activeIndex, 1) << "the added pattern is selected";
    EXPECT_TRUE(fs::exists(Pattern("--/dots.png")));
    // The cache name keeps the extension as part of the name: dots.png becomes dots_png.png in
    // both the thumb and the loop folder.
    EXPECT_TRUE(fs::exists(Pattern("--/thumb/dots_png.png")) && fs::exists(Pattern("--/loop/dots_png.png")));
    // The pattern is 20 x 10, so the point (30, 30) lies outside a single copy and has a colour
    // only if the loop picture repeats the pattern.
    EXPECT_EQ(brush->Textures[1].loop.PixelGet(30, 30).c, 0xFFFF0000u);
    EXPECT_FALSE(brush->PatternStore.Loaded()) << "the store reads the next pattern afresh";
    EXPECT_EQ(brush->PatternFolderStates[0].SelectedIndex, 1);

    // The same file is still chosen, so its name now clashes with the copy made by the first
    // click.
    brush->PatternAddFileItem->Click();
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_EQ(dialogs.Shown()[0].text, BrushStr(19) + u"\n\ndots.png");
    EXPECT_EQ(Listed().size(), 2u);

    // An unreadable file and a cancelled dialog add nothing, silently.
    std::ofstream(FilePath("in/bad.png")) << "broken";
    chosen.file = utf8_to_unicode(FilePath("in/bad.png"));
    brush->PatternAddFileItem->Click();
    chosen.file.clear();
    brush->PatternAddFileItem->Click();
    EXPECT_EQ(Listed().size(), 2u);
    EXPECT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_FALSE(fs::exists(Pattern("--/bad.png")));
}

TEST_F(PatternCommands, DeleteAsksThenRemovesTheFileAndItsCaches) {
    for (const char* n : {"a", "b", "c"}) Png(std::string("pattern/--/") + n + ".png", 4, 4, 0xFF000000u);
    Open();
    // The cases build on each other: each starts with the files the one before has left.
    const struct {
        int select;
        MessageResult answer;
        std::vector<std::u16string> left;
        int selected;
    } cases[] = {
        {1, MessageResult::Cancel, {u"a.png", u"b.png", u"c.png"}, 1},
        {1, MessageResult::Ok, {u"a.png", u"c.png"}, 1},  // the following pattern takes its place
        {1, MessageResult::Ok, {u"a.png"}, 0},            // the last one gone: the first is selected
        {0, MessageResult::Ok, {}, -1},
    };
    for (const auto& c : cases) {
        brush->TextureView.SetActiveIndex(c.select);
        // Read before the click, since the entry is gone from the list once the question is
        // answered with Ok.
        const std::u16string name = brush->Textures[c.select].fileName;
        dialogs.ScriptAnswer(c.answer);
        brush->PatternDeleteItem->Click();
        EXPECT_EQ(dialogs.Shown().back().text, BrushStr(21) + u"\n\n" + name);
        EXPECT_EQ(Listed(), c.left);
        // Deleting index 1 of a, b, c moves c to index 1, which stays selected. Deleting index 1
        // of a, c leaves nothing there, so the selection goes to 0, and an empty list gives -1.
        EXPECT_EQ(brush->TextureView.activeIndex, c.selected);
        const bool gone = c.answer == MessageResult::Ok;
        const std::string file = unicode_to_utf8(name);
        const std::string cache = unicode_to_utf8(TFormBrush::Texture2Tmp(name));
        EXPECT_EQ(fs::exists(Pattern("--/" + file)), !gone) << file;
        // For the cancelled case this also shows that the caches existed, so their absence after
        // Ok is the work of the deletion.
        EXPECT_EQ(fs::exists(Pattern("--/thumb/" + cache)), !gone);
        EXPECT_EQ(fs::exists(Pattern("--/loop/" + cache)), !gone);
    }
    brush->PatternItem->Click();
    EXPECT_FALSE(brush->PatternDeleteItem->Enabled()) << "nothing left to delete";
}

TEST_F(PatternCommands, DropsAddEachReadableFileInTurn) {
    const std::u16string a = Png("in/a.png", 4, 4, 0xFF000000u), b = Png("in/b.png", 4, 4, 0xFF000000u);
    std::ofstream(FilePath("in/c.png")) << "broken";
    Open();
    // The broken file stands between two good ones, so b.png is listed only if the failure does
    // not end the loop over the dropped files.
    driver::DropFiles(*brush, {a, utf8_to_unicode(FilePath("in/c.png")), b}, 40, 120);
    EXPECT_EQ(Listed(), (std::vector<std::u16string>{u"a.png", u"b.png"}));
    EXPECT_EQ(brush->TextureView.activeIndex, 1) << "the last one added is selected";
    DidudTool().SetBrushNormal();
    brush->ChangeMode();
    // This file is readable, so its refusal comes from the mode and not from its content.
    driver::DropFiles(*brush, {Png("in/d.png", 4, 4, 0xFF000000u)}, 40, 120);
    EXPECT_FALSE(fs::exists(Pattern("--/d.png"))) << "the brush pane takes no patterns";
}

TEST_F(PatternCommands, CreatingAFolderChoosesItAndOnlyABareNameMakesOne) {
    auto* names = BindWindow(Add<FakeNameDialog>(u"FormName"));
    Open();
    brush->PatternItem->Click();
    ASSERT_TRUE(brush->PatternFolderCreateItem->Enabled());
    const struct {
        const char16_t* name;
        const char16_t* chosen;
    } cases[] = {{u"Folder", u"Folder"}, {u"Folder", u"Folder"}, {u"../out", u"--"}, {u"0", u"--"}, {u"", u"--"}};
    for (const auto& c : cases) {
        names->answer = c.name;
        brush->PatternFolderCreateItem->Click();
        EXPECT_EQ(names->shown, u"Folder");
        const int i = brush->ComboBoxPattern->ItemIndex();
        // Fatal, because the index is used on the folder list in the next check and -1 would read
        // outside it.
        ASSERT_GE(i, 0);
        EXPECT_EQ(brush->TextureFolders[i], c.chosen) << unicode_to_utf8(c.name);
    }
    EXPECT_TRUE(fs::is_directory(Pattern("Folder/thumb")));
    // Seen from the pattern folder, "../out" would be this path, directly under the test's root.
    EXPECT_FALSE(fs::exists(FilePath("out")));
    EXPECT_EQ(brush->TextureFolders.size(), 5u);
}

TEST_F(PatternCommands, AddFromCanvasCopiesTheSavedFileAndRefusesOthers) {
    const std::u16string saved = Png("docs/page.png", 6, 6, 0xFF00FF00u);
    Open();
    brush->PatternItem->Click();
    EXPECT_FALSE(brush->PatternAddDocumentItem->Enabled()) << "no document";
    TMDIChild& child = NewDocument(40, 30);
    brush->PatternItem->Click();
    EXPECT_FALSE(brush->PatternAddDocumentItem->Enabled()) << "a document never saved";
    const struct {
        std::u16string path;
        bool added;
    } cases[] = {{saved, true}, {utf8_to_unicode(FilePath("docs/page.pmp")), false}};
    // The native file really exists, so its refusal cannot be blamed on a missing file.
    std::ofstream(FilePath("docs/page.pmp")) << "native";
    for (const auto& c : cases) {
        // Setting the engine's name is enough to pass for a saved document. The canvas is 40 x 30
        // and the file 6 x 6, and nothing writes the one to the other.
        child.Engine()->name = c.path;
        brush->PatternItem->Click();
        // The item is enabled for the native file as well. Its format is refused after the click,
        // with a message.
        ASSERT_TRUE(brush->PatternAddDocumentItem->Enabled());
        const size_t before = dialogs.Shown().size();
        brush->PatternAddDocumentItem->Click();
        const std::string name = unicode_to_utf8(GetFileName(c.path));
        EXPECT_EQ(fs::exists(Pattern("--/" + name)), c.added) << name;
        if (!c.added) {
            ASSERT_EQ(dialogs.Shown().size(), before + 1);
            EXPECT_EQ(dialogs.Shown().back().text, BrushStr(20) + u"\n\n" + GetFileName(c.path));
        }
    }
    EXPECT_EQ(Listed(), std::vector<std::u16string>{u"page.png"});
}

TEST_F(PatternCommands, MoveTakesTheFileAwayAndLeavesTheCachesToTheDestination) {
    Png("pattern/--/a.png", 4, 4, 0xFF000000u);
    Png("pattern/--/b.png", 4, 4, 0xFF000000u);
    Png("pattern/A/b.png", 4, 4, 0xFF000000u);
    fs::create_directories(Pattern("B"));
    auto* dialog = BindWindow(new TFormMoveItem(Application));
    driver::Session session;
    Open();
    brush->PatternItem->Click();
    ASSERT_TRUE(brush->PatternMoveItem->Enabled());
    // Queues the dialog's script first and then clicks, since the click returns after the dialog
    // has closed. The number is the position in the folder list: 0 is "--", 1 is A and 2 is B.
    const auto moveTo = [&](int folder) {
        driver::ExpectModal(u"FormMoveItem", [folder](TForm& form) {
            auto& f = static_cast<TFormMoveItem&>(form);
            EXPECT_FALSE(f.BitBtnOk->Enabled()) << "the present folder is no destination";
            driver::Select(*f.ComboBox, folder);
            driver::Click(*f.BitBtnOk);
        });
        brush->PatternMoveItem->Click();
    };
    brush->TextureView.SetActiveIndex(1);
    moveTo(1);
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_EQ(dialogs.Shown()[0].text, BrushStr(11)) << "A holds a b.png already";
    EXPECT_TRUE(fs::exists(Pattern("--/b.png")));
    // The clash has left b.png in place and selected, so the second move needs no new selection.
    moveTo(2);
    EXPECT_FALSE(fs::exists(Pattern("--/b.png")));
    EXPECT_TRUE(fs::exists(Pattern("B/b.png")));
    EXPECT_FALSE(fs::exists(Pattern("--/thumb/b_png.png")));
    EXPECT_FALSE(fs::exists(Pattern("--/loop/b_png.png")));
    EXPECT_EQ(Listed(), std::vector<std::u16string>{u"a.png"});
    brush->ComboBoxPattern->SetItemIndex(2);
    // The test calls the selection handler itself after setting the index, so that the window
    // lists folder B.
    brush->ComboBoxPatternSelect();
    EXPECT_EQ(Listed(), std::vector<std::u16string>{u"b.png"});
    EXPECT_TRUE(fs::exists(Pattern("B/thumb/b_png.png"))) << "listed, it gets caches of its own";
    delete dialog;
}

}  // namespace
}  // namespace vuvo::main_test
