// The current pattern: the depth each kind of file loads at, loads of the held path, failed and refused
// loads, and the stamp brush's settings pointed at the loaded image by the tool option panel's tick.
#include <filesystem>
#include <fstream>

#include "fileformats/bmp_codec.h"
#include "fileformats/png_codec.h"
#include "tests/ui/brushes/brush_fixture.h"
#include "toolkit/combobox.h"
#include "ui/toolwindows/tool_option_form.h"

namespace vuvo::main_test {
namespace {

namespace fs = std::filesystem;

// Adds file writing to the brush window fixture: tests name files relative to its folder, and Path
// gives the UTF-16 form that Load takes.
class PatternStore : public BrushWindowTest {
protected:
    std::u16string Path(const std::string& name) const { return utf8_to_unicode(FilePath(name)); }
    // Creates the parent folder first, so a name such as pattern/--/a.png works as is. Writing to
    // a name already used replaces that file, which the reload tests depend on.
    std::u16string Png(const std::string& name, int w, int h, uint32_t argb) const {
        fs::create_directories(fs::path(FilePath(name)).parent_path());
        CImage32 image(w, h);
        image.Fill(TBpp32{argb});
        EXPECT_TRUE(SavePng32(Path(name), image, nullptr));
        return Path(name);
    }
    // Changes one byte of a written file.
    void Poke(const std::string& name, std::streamoff at, char value) const {
        // Opened for both reading and writing, because an output-only stream would truncate the
        // file and leave just the one byte.
        std::fstream f(FilePath(name), std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(at);
        f.put(value);
    }
};

TEST_F(PatternStore, EachKindOfFileLoadsAtItsDepth) {
    fs::create_directories(folder);
    CImage1 bits(6, 4);
    bits.Fill(TBpp1{1});
    ASSERT_TRUE(SaveBitmap1(bits, Path("one.bmp"), 600, nullptr));
    CImage8 grey(6, 4);
    grey.Fill(TBpp8{200});
    ASSERT_TRUE(SaveBitmap8(grey, Path("grey.bmp"), 600, nullptr));
    ASSERT_TRUE(SaveBitmap8(grey, Path("tinted.bmp"), 600, nullptr));
    // The palette follows 14 + 40 = 54 header bytes, with four bytes per entry in the order blue,
    // green, red, reserved. 54 + 28 + 1 = 83 is thus the green of entry 7.
    Poke("tinted.bmp", 54 + 4 * 7 + 1, '\x55');  // one palette entry's green unlike its red and blue
    ASSERT_TRUE(SaveBitmap8(grey, Path("rle.bmp"), 600, nullptr));
    // Byte 30 is the low byte of the header's compression field, and 1 marks 8-bit run-length
    // data. The pixels stay uncompressed, so this file serves the depth check and is not loaded
    // below.
    Poke("rle.bmp", 30, 1);
    CImage32 colour(6, 4);
    colour.Fill(TBpp32{0xFF336699u});
    ASSERT_TRUE(SaveBitmap24(colour, Path("rgb.bmp"), 600, nullptr));
    Png("a.png", 6, 4, 0xFF336699u);
    const struct {
        const char* file;
        int depth;
    } cases[] = {{"one.bmp", 1}, {"grey.bmp", 8}, {"tinted.bmp", 32}, {"rle.bmp", 32}, {"rgb.bmp", 32}, {"a.png", 32}};
    for (const auto& c : cases) {
        CImage1 i1;
        CImage8 i8;
        EXPECT_EQ(CPatternStore::CheckTextureBpp(Path(c.file), &i1, &i8), c.depth) << c.file;
    }
    for (const auto& c : {cases[0], cases[1], cases[4]}) {
        CPatternStore store;
        ASSERT_TRUE(store.Load(Path(c.file))) << c.file;
        EXPECT_EQ(store.TextureBpp, c.depth);
        // Only the current depth holds an image.
        EXPECT_EQ(store.Image1() != nullptr, c.depth == 1);
        EXPECT_EQ(store.Image8() != nullptr, c.depth == 8);
        EXPECT_EQ(store.Image32() != nullptr, c.depth == 32);
        // An image that is not in use is 1 pixel wide, not 0, so the current one is told by the
        // accessors returning null for the others.
        EXPECT_EQ(store.TextureImage8.width, c.depth == 8 ? 6 : 1);
        EXPECT_EQ(store.TextureImage1.width, c.depth == 1 ? 6 : 1);
        EXPECT_EQ(store.TextureImage32.width, c.depth == 32 ? 6 : 1);
    }
    CPatternStore store;
    ASSERT_TRUE(store.Load(Path("grey.bmp")));
    EXPECT_EQ(store.TextureImage8.PixelGet(0, 0).c, 200) << "the density written comes back as density";
}

TEST_F(PatternStore, TheHeldPathIsNotReadAgain) {
    const std::u16string a = Png("a.png", 4, 4, 0xFFFF0000u);
    CPatternStore store;
    ASSERT_TRUE(store.Load(a));
    // Same path, now blue: red after the next load shows that the held pixels were kept.
    Png("a.png", 4, 4, 0xFF0000FFu);
    ASSERT_TRUE(store.Load(a));
    EXPECT_EQ(store.TextureImage32.PixelGet(0, 0).c, 0xFFFF0000u);
    store.Clear();
    ASSERT_TRUE(store.Load(a));
    EXPECT_EQ(store.TextureImage32.PixelGet(0, 0).c, 0xFF0000FFu) << "a cleared store reads the file again";
}

TEST_F(PatternStore, AFailedLoadLeavesNothingToPasteAndIsRetried) {
    const std::u16string good = Png("good.png", 4, 4, 0xFFFF0000u);
    // The temporary stream closes at the end of the statement, so the text is written out before
    // the load.
    std::ofstream(FilePath("bad.png")) << "broken";
    CPatternStore store;
    ASSERT_TRUE(store.Load(good));
    EXPECT_FALSE(store.Load(Path("bad.png")));
    EXPECT_FALSE(store.Loaded());
    EXPECT_TRUE(store.TextureFile.empty()) << "the failed path is not recorded";
    EXPECT_EQ(store.Image32(), nullptr) << "the previous pattern is not pasted in its place";
    Png("bad.png", 3, 3, 0xFF00FF00u);
    ASSERT_TRUE(store.Load(Path("bad.png"))) << "the same path is tried again";
    EXPECT_EQ(store.TextureImage32.PixelGet(0, 0).c, 0xFF00FF00u);

    // The 3 x 3 green image is still held here, so the check after this one shows that a refusal
    // also drops what was loaded before.
    EXPECT_FALSE(store.Load(Png("huge.png", 8193, 1, 0xFF00FF00u))) << "too large to load";
    EXPECT_FALSE(store.Loaded());
}

TEST_F(PatternStore, TheStampStrokeGetsTheSelectedPattern) {
    // The two widths differ, so 5 or 7 read through the control tells which file is loaded.
    Png("pattern/--/a.png", 5, 5, 0xFFFF0000u);
    Png("pattern/--/b.png", 7, 3, 0xFF0000FFu);
    Make();
    auto* options = BindWindow(new TFormControl(Application));
    DidudTool().SetBrushStamp();
    brush->ChangeMode();
    options->ComboBoxStampMode->SetItemIndex(1);
    brush->TextureView.SetActiveIndex(1);
    options->UpdateTimer();
    // The control points at the store's own image and holds no copy, so the pointer must not
    // outlive the window that owns the store.
    ASSERT_EQ(control->stampImage32, &brush->PatternStore.TextureImage32);
    EXPECT_EQ(control->stampImage8, nullptr);
    EXPECT_EQ(control->stampImage1, nullptr);
    EXPECT_EQ(control->stampImage32->width, 7);
    brush->TextureView.SetActiveIndex(0);
    options->UpdateTimer();
    EXPECT_EQ(control->stampImage32->width, 5);
    delete options;
    delete brush;
    brush = nullptr;
    EXPECT_EQ(control->stampImage32, nullptr) << "nothing points into a closed window";
}

}  // namespace
}  // namespace vuvo::main_test
