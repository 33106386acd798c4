// Renaming a pattern: the name dialog's states (invalid names, the present name, no pattern), the file and
// its two caches renamed together, and the menu item's state.
#include <filesystem>

#include "fileformats/png_codec.h"
#include "tests/ui/brushes/brush_fixture.h"
#include "toolkit/button.h"
#include "toolkit/edit.h"
#include "toolkit/label.h"
#include "toolkit/menu.h"
#include "toolkit/statusbar.h"
#include "ui/brushes/texture_name_form.h"
#include "ui/languages/message_tables.h"

namespace vuvo::main_test {
namespace {

namespace fs = std::filesystem;

// Drives the rename dialog both by itself and through the brush window's menu. The fixture creates
// the dialog before each test; a handler given to ExpectModal then acts inside it while the modal
// call runs, so it must be registered before the call that opens the dialog. The first test needs
// only files on disk and calls Ask directly. The second opens the window, renames through the menu
// item and checks the files, the caches and the new listing.
class PatternRename : public BrushWindowTest {
protected:
    void SetUp() override {
        BrushWindowTest::SetUp();
        SetSLocale(kLanguageEnglish);
        dialog = BindWindow(new TFormTextureName(Application));
    }
    void TearDown() override {
        // The dialog goes first, while what the base fixture set up still exists.
        delete dialog;
        BrushWindowTest::TearDown();
    }
    void Png(const std::string& name) const {
        fs::create_directories(fs::path(FilePath(name)).parent_path());
        CImage32 image(6, 6);
        image.Fill(TBpp32{0xFF00FF00u});
        EXPECT_TRUE(SavePng32(utf8_to_unicode(FilePath(name)), image, nullptr));
    }
    std::string Pattern(const std::string& rest) const { return FilePath("pattern/" + rest); }
    // Call this after the pattern files are written: the window lists them and makes their caches
    // as it starts.
    void Open() {
        Make();
        DidudTool().SetBrushStamp();
        brush->ChangeMode();
    }
    TFormTextureName* dialog = nullptr;
};

TEST_F(PatternRename, TheNameDialogOffersOkOnlyForAFreeGoodName) {
    Png("pattern/--/dots.png");
    Png("pattern/--/taken.png");
    const std::u16string folder = utf8_to_unicode(Pattern("--/"));
    // The name is checked against the files in the folder, so even the pattern's present name
    // "dots" counts as taken. Message 1 is for taken names and message 0 for names that cannot be
    // used; without a folder OK is off and no message is shown.
    const struct {
        std::u16string folder, text;
        bool ok;
        std::u16string message;
    } cases[] = {
        {folder, u"stripes", true, u""},
        {folder, u"dots", false, TextureNameStr(1)},
        {folder, u"taken", false, TextureNameStr(1)},
        {folder, u"Dots", true, u""},  // names differ by case on this file system
        {folder, u"a/b", false, TextureNameStr(0)},
        {folder, u"..", false, TextureNameStr(0)},
        {folder, u"", false, TextureNameStr(0)},
        {folder, u"tab\there", false, TextureNameStr(0)},
        {u"", u"stripes", false, u""},  // no pattern selected
    };
    for (const auto& c : cases) {
        // Starts as the opposite of the expected value, and the message as "?", so a case whose
        // dialog never opens fails.
        bool ok = !c.ok;
        std::u16string message = u"?";
        driver::Session session;
        session.ExpectModal(u"FormTextureName", [&](TForm&) {
            // Typed text runs the check on each key; a control character cannot be typed, so the check runs
            // on the text as set.
            dialog->EditName->SetText(c.text);
            dialog->UpdateControl();
            ok = dialog->BitBtnOk->Enabled();
            message = dialog->StatusBar->SimpleText();
            // Ends the modal call in every case, so Ask must return false even where OK was
            // enabled.
            driver::Click(*dialog->BitBtnCancel);
        });
        std::u16string name;
        EXPECT_FALSE(dialog->Ask({c.folder, u"dots", u".png"}, &name));
        EXPECT_EQ(ok, c.ok) << unicode_to_utf8(c.text);
        EXPECT_EQ(message, c.message) << unicode_to_utf8(c.text);
        EXPECT_EQ(dialog->LabelExt->Caption(), u".png");
    }
}

TEST_F(PatternRename, RenamesTheFileAndBothCachesAndKeepsTheExtension) {
    Png("pattern/--/a.png");
    Png("pattern/--/dots.png");
    Open();
    // The caches must exist beforehand, or their absence under the old name later would prove
    // nothing.
    ASSERT_TRUE(fs::exists(Pattern("--/thumb/dots_png.png")));
    // Clicking the parent item brings the state of the rename item up to date before it is read.
    brush->PatternItem->Click();
    EXPECT_TRUE(brush->PatternNameItem->Enabled());
    // The list is sorted by name, a.png then dots.png, so index 1 is dots.png.
    brush->TextureView.SetActiveIndex(1);
    std::u16string shown;
    driver::Session session;
    session.ExpectModal(u"FormTextureName", [&](TForm&) {
        shown = dialog->EditName->Text();
        // Clears the old name first, so that the typed text replaces it instead of being added to
        // it.
        dialog->EditName->SetText(u"");
        driver::TypeText(*dialog->EditName, u"stripes");
        driver::Click(*dialog->BitBtnOk);
    });
    brush->PatternNameItem->Click();
    // The dialog offers the name without its extension, which is kept apart and put back on
    // renaming.
    EXPECT_EQ(shown, u"dots");
    EXPECT_FALSE(fs::exists(Pattern("--/dots.png")));
    EXPECT_TRUE(fs::exists(Pattern("--/stripes.png")));
    for (const char* kind : {"thumb", "loop"}) {
        EXPECT_FALSE(fs::exists(Pattern(std::string("--/") + kind + "/dots_png.png"))) << kind;
        EXPECT_TRUE(fs::exists(Pattern(std::string("--/") + kind + "/stripes_png.png"))) << kind;
    }
    ASSERT_EQ(brush->Textures.size(), 2u);
    EXPECT_EQ(brush->Textures[1].fileName, u"stripes.png");
    EXPECT_EQ(brush->TextureView.activeIndex, 0) << "the folder is listed again from its first pattern";

    // Cancel renames nothing; an empty folder offers nothing to rename.
    session.ExpectModal(u"FormTextureName", [&](TForm&) { driver::Click(*dialog->BitBtnCancel); });
    brush->PatternNameItem->Click();
    EXPECT_TRUE(fs::exists(Pattern("--/a.png")));
    // Empties only the list; activeIndex is not touched here, so the item has to be off although
    // an index may still be set.
    brush->Textures.clear();
    brush->PatternItem->Click();
    EXPECT_FALSE(brush->PatternNameItem->Enabled());
}

}  // namespace
}  // namespace vuvo::main_test
