// Pictures dropped on a document window become layers of their kind, one undo step each; files that are no
// picture add nothing and say nothing. Brush scripts ask first and run only in the brush sandbox.
#include <gtest/gtest.h>

#include "core/text/text_encoding.h"
#include "engine/document/engine.h"
#include "engine/layer/layer.h"
#include "engine/layer/layer_types.h"
#include "tests/ui/main/main_window_fixture.h"
#include "tests/ui/main/open_files.h"
#include "toolkit/testing/driver.h"
#include "ui/main/child_form.h"
#include "ui/main/files/import_images.h"

namespace vuvo::main_test {
namespace {

// An uncompressed 8-bit bitmap of w x 1 whose palette holds a colour (entry i = (i, 0, 255 - i)).
std::string ImportColourBmp(int w) {
    // Rows are padded to a multiple of four bytes: a width of 5 gives 8.
    const int row = (w + 3) / 4 * 4;
    // File header, info header and 256 palette entries of four bytes: the pixels start at 1078,
    // and a width of 5 makes a file of 1086 bytes.
    const uint32_t offset = 14 + 40 + 1024;
    const uint32_t size = offset + row;
    std::string b;
    // Both helpers store the low part first, as the format demands. The comma operator fixes the
    // order of the two pushes.
    auto u16 = [&b](uint32_t v) { b.push_back(char(v & 0xFF)), b.push_back(char(v >> 8)); };
    auto u32 = [&u16](uint32_t v) { u16(v & 0xFFFF), u16(v >> 16); };
    b += "BM";
    u32(size), u32(0), u32(offset);
    u32(40), u32(static_cast<uint32_t>(w)), u32(1), u16(1), u16(8), u32(0), u32(static_cast<uint32_t>(row)), u32(2835),
        u32(2835), u32(256), u32(0);
    // Entries are stored blue, green, red, spare, so 255 - i comes first. Since red and blue
    // differ, the palette is no grey ramp and the picture has to import as 32bpp.
    for (int i = 0; i < 256; ++i) b += {char(255 - i), char(0), char(i), char(0)};
    // The padding is filled as well: for a width of 5, values 0 to 28 are pixels and 35, 42 and 49
    // lie beyond the row's end.
    for (int x = 0; x < row; ++x) b.push_back(char(x * 7));
    return b;
}

// Gives each test a main window with one open document, which receives the pictures.
class ImportTest : public MainWindowTest {
protected:
    void SetUp() override {
        // The base goes first because the lines below use its root directory.
        MainWindowTest::SetUp();
        files = std::make_unique<open_test::COpenFiles>(root + "/docs");
        TMainForm* raw = nullptr;
        Application->CreateForm(raw);
        // The form now owns the main window. It has to exist before CreateDocument, whose window
        // becomes its child.
        form.reset(raw);
        child = CreateDocument(64, 48, 300, 2, true, TBpp32{0xFFFFFFFFu}, -1);
    }
    // Index 0 is deleted each time because the count drops with every deletion. After the loop,
    // child no longer points to a window.
    void TearDown() override {
        while (form && form->MDIChildCount() > 0) delete form->MDIChildren(0);
        files.reset();
        MainWindowTest::TearDown();
    }
    std::unique_ptr<open_test::COpenFiles> files;
    // Not owned here: TearDown deletes it through the main window.
    TMDIChild* child = nullptr;
};

TEST_F(ImportTest, EachPictureBecomesALayerOfItsKind) {
    struct Case {
        std::string what;
        std::u16string path;
        int32_t layerType;  // -1: nothing is added
        const char* label;
    } cases[] = {
        {"grey png", files->Png("g.png", true), kLayer8, "Add 8bpp Image"},
        {"colour png", files->Png("c.png", false), kLayer32, "Add 32bpp Image"},
        {"24-bit bmp", files->Bmp("c.bmp", 24), kLayer32, "Add 32bpp Image"},
        {"grey bmp", files->Bmp("g.bmp", 8), kLayer8, "Add 8bpp Image"},
        {"colour-palette bmp", files->Bytes("p.bmp", ImportColourBmp(5)), kLayer32, "Add 32bpp Image"},
        {"1-bit bmp", files->Bmp("m.bmp", 1), kLayer1, "Add 1bpp Image"},
        {"1-bit tiff", files->Tiff1("m.tif"), kLayer1, "Add 1bpp Image"},
        {"jpeg", files->Jpeg("j.jpg"), kLayer32, "Add 32bpp Image"},
        {"psd", files->Psd("p.psd"), -1, ""},
        {"native document", files->Native("d.pmp"), -1, ""},
        {"cut png", files->Truncated(files->Png("big.png", false), "cut.png", 0.5), -1, ""},
        {"noise bmp", files->Bytes("n.bmp", "BM" + open_test::OpenTestNoise(400, 9)), -1, ""},
        {"missing", files->Path("none.png"), -1, ""},
    };
    for (const Case& c : cases) {
        // With an empty path, a row that expects no layer would pass without testing its file.
        ASSERT_FALSE(c.path.empty()) << c.what;
        // Counted anew for each row, since the layers of earlier rows stay in the document.
        const int before = child->Engine()->layers.count;
        child->AddImage(c.path);
        const bool added = c.layerType >= 0;
        ASSERT_EQ(child->Engine()->layers.count, before + (added ? 1 : 0)) << c.what;
        if (!added) continue;
        // The new layer is also the active one, which is how its type is read here.
        EXPECT_EQ(child->Engine()->ActiveLayer()->type, c.layerType) << c.what;
        ASSERT_NE(child->Undo.NextUndo(), nullptr) << c.what;
        EXPECT_EQ(child->Undo.NextUndo()->label, c.label) << c.what;
    }
    // Checked once after the loop, so it covers the refused files as well as the imported ones.
    EXPECT_TRUE(dialogs.Shown().empty());
}

// Files dropped on the window are imported in order, each its own undo step.
TEST_F(ImportTest, DroppedFilesAreImportedOneStepEach) {
    form->Show();
    child->Show();
    driver::ProcessMessages();
    const int before = child->Engine()->layers.count;
    // The PSD stands in the middle to show that a refused file does not stop those after it: three
    // files, two layers.
    driver::DropFiles(*child, {files->Png("a.png", true), files->Psd("skip.psd"), files->Jpeg("b.jpg")}, 10, 10);
    ASSERT_EQ(child->Engine()->layers.count, before + 2);
    // The JPEG was dropped last, so a 32bpp active layer confirms the order; the first PNG is
    // grey.
    EXPECT_EQ(child->Engine()->ActiveLayer()->type, kLayer32);
    // Each undo takes away one layer. If the drop were a single step, the first undo would already
    // restore the old count.
    ASSERT_TRUE(child->Undo.PopUndo(*child->Engine()));
    EXPECT_EQ(child->Engine()->layers.count, before + 1);
    ASSERT_TRUE(child->Undo.PopUndo(*child->Engine()));
    EXPECT_EQ(child->Engine()->layers.count, before);
    EXPECT_EQ(form->MDIChildCount(), 1) << "a drop on a document window opens no document";
}

// A brush script is taken only after the question, and then only loads inside the sandbox: a script that
// reaches for the system or never ends is refused with its error.
TEST_F(ImportTest, BrushScriptsAskFirstAndRunInTheSandbox) {
    struct Case {
        std::string what;
        std::string text;
        MessageResult answer;
        bool loads;
    } cases[] = {
        {"declined", "function main(x, y, p) return 1 end", MessageResult::No, false},
        {"a sound script", "function main(x, y, p) return 1 end", MessageResult::Yes, true},
        {"the system", "os.execute('touch /tmp/pimola-sandbox-escape')", MessageResult::Yes, false},
        {"files", "io.open('/etc/passwd')", MessageResult::Yes, false},
        {"a loader", "require('os')", MessageResult::Yes, false},
        {"no end", "while true do end", MessageResult::Yes, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A new name for each row, so the path searched for in the question belongs to this row's
        // script.
        const std::u16string path = files->Bytes("s" + std::to_string(n++) + ".bs", c.text);
        // The dialog record keeps growing; this index marks where the row's own entries begin.
        const size_t from = dialogs.Shown().size();
        // The answer has to be ready beforehand, because the question is asked inside OpenProject.
        dialogs.ScriptAnswer(c.answer);
        // False even for a script that loads, because no document is opened.
        EXPECT_FALSE(form->files->OpenProject(path, true, false)) << c.what;
        ASSERT_GT(dialogs.Shown().size(), from) << c.what;
        EXPECT_NE(dialogs.Shown()[from].text.find(path), std::u16string::npos) << c.what;
        if (c.answer == MessageResult::No) {
            EXPECT_EQ(dialogs.Shown().size(), from + 1) << c.what;
        } else {
            // After a Yes a second message follows whether or not the script loads. The direct
            // sandbox call then tells the two apart: it returns an empty text on success and the
            // error otherwise.
            ASSERT_EQ(dialogs.Shown().size(), from + 2) << c.what;
            EXPECT_EQ(CheckBrushScriptInSandbox(path).empty(), c.loads) << c.what;
        }
        EXPECT_EQ(form->recentFiles.Count(), 0) << c.what;
        EXPECT_EQ(form->MDIChildCount(), 1) << c.what;
    }
    // Had the os.execute row really run its command, this file would exist.
    EXPECT_FALSE(std::filesystem::exists("/tmp/pimola-sandbox-escape"));
    // Dropped on a document window, the same question comes first.
    const std::u16string script = files->Bytes("drop.bs", "x = 1");
    const size_t from = dialogs.Shown().size();
    dialogs.ScriptAnswer(MessageResult::No);
    // This entry point takes any dropped file, and the declined question has to be the only
    // dialog.
    child->AddLayerFile(script);
    ASSERT_EQ(dialogs.Shown().size(), from + 1);
    EXPECT_NE(dialogs.Shown()[from].text.find(script), std::u16string::npos);
}

}  // namespace
}  // namespace vuvo::main_test
