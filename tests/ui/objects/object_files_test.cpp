// ".rvl" files from the object window: a layer's objects exported and imported into another document as
// one undo step, the dialogs cancelled, and files that cannot be read or written.
#include <filesystem>
#include <fstream>

#include "tests/ui/objects/object_fixture.h"

namespace vuvo::main_test {
namespace {

// The sizes are compared first, so the loops read only pixels that both images have. A difference
// in size alone already counts as a different image.
bool SameImage(const CImage32& a, const CImage32& b) {
    if (a.width != b.width || a.height != b.height) return false;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (a.PixelGet(x, y).c != b.PixelGet(x, y).c) return false;
    return true;
}

class ObjectFiles : public ObjectWindowTest {
protected:
    // Puts the name under the fixture's root folder exactly as given. No extension is added, which
    // is why the round trip appends .rvl itself.
    std::u16string Path(const char* name) const { return utf8_to_unicode(root + "/" + name); }
};

TEST_F(ObjectFiles, ExportAndImportRoundTrip) {
    TMDIChild& a = VectorDocument(3);
    // A colour set on the middle object alone shows that the file carries each object's properties
    // and keeps them in order.
    At(a, 1)->prop.color = TBpp32{0xFF102030u};
    Layer(a).locked = true;
    const std::u16string path = Path("three");
    {
        // This local hides the dialogs that the last two tests read their messages from. The block
        // ends it before the import sets up its own.
        driver::FileDialogs dialogs;
        dialogs.Expect([&](const TFileDialogRequest& r) {
            EXPECT_EQ(r.kind, TFileDialogRequest::Save);
            EXPECT_EQ(r.defaultExt, u"rvl");
            EXPECT_TRUE(r.overwritePrompt);
            EXPECT_EQ(r.filters.size(), 1u);
            return driver::Chosen({path + u".rvl"});
        });
        driver::Session session;
        ASSERT_TRUE(driver::ChooseMenu(*win->ObjectExportItem)) << "export works on a locked layer";
        driver::ProcessMessages();
    }
    ASSERT_TRUE(std::filesystem::exists(unicode_to_utf8(path + u".rvl")));
    TMDIChild& b = VectorDocument(0);
    CImage32 emptyThumb;
    // A copy of the pixels, taken before the import changes the thumbnail, to compare with both
    // after the import and after the undo.
    emptyThumb.Copy(Layer(b).thumb32);
    {
        driver::FileDialogs dialogs;
        dialogs.Expect([&](const TFileDialogRequest& r) {
            EXPECT_EQ(r.kind, TFileDialogRequest::Open);
            return driver::Chosen({path + u".rvl"});
        });
        driver::Session session;
        ASSERT_TRUE(driver::ChooseMenu(*win->ObjectImportFileItem));
        driver::ProcessMessages();
    }
    EXPECT_EQ(Names(b), "abc");
    EXPECT_EQ(At(b, 1)->prop.color.c, 0xFF102030u);
    EXPECT_EQ(At(b, 2)->rect.x, 20);
    // The objects came from another document and have to be tied to the engine of the one they are
    // now in.
    EXPECT_EQ(At(b, 0)->core, b.Engine());
    EXPECT_EQ(LastLabel(b), "Vector (Import)");
    // Three objects arrive, but a single undo takes them all away again.
    EXPECT_EQ(b.Undo.Count(), 1);
    EXPECT_NE(SameImage(Layer(b).thumb32, emptyThumb), true) << "the thumbnail shows the objects";
    UndoIn(b);
    EXPECT_EQ(Names(b), "");
    EXPECT_TRUE(SameImage(Layer(b).thumb32, emptyThumb)) << "and the undo gives back the empty one";
    // The import is not offered on a layer with objects.
    driver::Session session;
    // The item's state is worked out in this call, so it is repeated after the object is added
    // below.
    win->ObjectItemClick();
    EXPECT_TRUE(win->ObjectImportItem->Enabled());
    AddRect(b, u"z", 0, 0, 1, 1);
    win->ObjectItemClick();
    EXPECT_FALSE(win->ObjectImportItem->Enabled());
}

TEST_F(ObjectFiles, CancelledDialogsChangeNothing) {
    TMDIChild& a = VectorDocument(1);
    driver::FileDialogs dialogs;
    // An answer left as constructed, with no file chosen, stands for Cancel.
    dialogs.Expect([](const TFileDialogRequest&) { return TFileDialogAnswer{}; });
    EXPECT_FALSE(win->ExportRVL());
    // Import is offered only on an empty layer, so a second document is needed to get as far as
    // its dialog.
    TMDIChild& b = VectorDocument(0);
    dialogs.Expect([](const TFileDialogRequest&) { return TFileDialogAnswer{}; });
    EXPECT_FALSE(win->ObjectImportFileItemClick());
    EXPECT_EQ(b.Undo.Count(), 0);
    (void)a;
}

// The cases fail at different depths: no file, no XML, XML with the wrong root, and the right root
// with an unusable number in a shape. Even the last must not leave a partly read object behind.
TEST_F(ObjectFiles, UnreadableFilesChangeNothingAndSaySo) {
    struct Case {
        const char* name;
        const char* content;  // null: no file
    } const cases[] = {
        {"missing", nullptr},
        {"not XML", "not a file of ours"},
        {"another root", "<?xml version=\"1.0\"?><PMP/>"},
        {"a bad number", "<?xml version=\"1.0\"?><VL width=\"10\" height=\"10\"><S type=\"poly\" p=\"zz\"/></VL>"},
    };
    TMDIChild& b = VectorDocument(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::u16string path = Path(c.name);
        if (c.content) std::ofstream(unicode_to_utf8(path), std::ios::binary) << c.content;
        // Messages add up over the cases, so each case counts from here and expects exactly one
        // more, naming the path.
        const size_t shown = dialogs.Shown().size();
        EXPECT_FALSE(win->ImportRVL(path));
        EXPECT_EQ(Names(b), "");
        EXPECT_EQ(b.Undo.Count(), 0) << "no record";
        ASSERT_EQ(dialogs.Shown().size(), shown + 1);
        EXPECT_NE(dialogs.Shown().back().text.find(path), std::u16string::npos);
    }
}

TEST_F(ObjectFiles, AFailedExportAnswersFalseAndSaysSo) {
    VectorDocument(2);
    // A folder where the file should go, and a folder that does not exist.
    const std::string taken = root + "/taken.rvl";
    // The folder inside makes taken.rvl a folder that is not empty, so neither writing a file
    // there nor a plain remove can succeed.
    std::filesystem::create_directories(taken + "/inside");
    for (const std::u16string& path : {utf8_to_unicode(taken), utf8_to_unicode(root + "/none/x.rvl")}) {
        SCOPED_TRACE(unicode_to_utf8(path));
        const size_t shown = dialogs.Shown().size();
        // Given a path, the export does not ask for one, so no file dialog has to be answered
        // here.
        EXPECT_FALSE(win->ExportRVL(path));
        EXPECT_EQ(dialogs.Shown().size(), shown + 1);
    }
    EXPECT_TRUE(std::filesystem::exists(taken + "/inside")) << "what stood there is kept";
}

}  // namespace
}  // namespace vuvo::main_test
