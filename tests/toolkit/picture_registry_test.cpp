// The picture registry picks a loader by extension; the toolkit's own loader stays under the pixel cap; the
// open dialog's preview pane shows what the registry loads.
#include "toolkit/picture_registry.h"

#include <gtest/gtest.h>

#include <QFileDialog>
#include <QGridLayout>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/text/text_encoding.h"
#include "toolkit/qt/preview_pane.h"

namespace vuvo {
namespace {

// A bottom-up 24-bit bitmap header for w x h; pixels follow only when given.
std::string RegistryBmp(int w, int h, bool withPixels, uint8_t blue, uint8_t green, uint8_t red) {
    // Bitmap rows are padded to a multiple of four bytes: a width of 3 needs 9 bytes and takes 12,
    // while 400 needs 1200 and takes no padding.
    const uint32_t row = static_cast<uint32_t>((w * 3 + 3) / 4 * 4);
    // Unsigned on purpose: 30000 x 30000 gives 90000 * 30000 = 2,700,000,000, which fits 32
    // unsigned bits but not a signed int.
    const uint32_t pixels = row * static_cast<uint32_t>(h);
    std::string b;
    // Bitmap fields are little-endian, so the low byte goes first, and u32 writes its low half
    // first.
    auto u16 = [&b](uint32_t v) { b.push_back(char(v & 0xFF)), b.push_back(char(v >> 8)); };
    auto u32 = [&u16](uint32_t v) { u16(v & 0xFFFF), u16(v >> 16); };
    b += "BM";
    // The sizes written are those the dimensions call for, even when no pixels follow; that lets a
    // tiny file claim a huge picture.
    u32(54 + pixels), u32(0), u32(54);
    u32(40), u32(static_cast<uint32_t>(w)), u32(static_cast<uint32_t>(h)), u16(1), u16(24), u32(0), u32(pixels),
        u32(2835), u32(2835), u32(0), u32(0);
    if (withPixels) {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) b += {char(blue), char(green), char(red)};
            b.append(row - static_cast<uint32_t>(w) * 3, '\0');
        }
    }
    return b;
}

class PictureRegistryTest : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/pimola-registry-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
    }
    void TearDown() override {
        // The registry is shared by all tests, and one registered loader refers to a local
        // counter, so the format must not remain after its test.
        TPicture::UnregisterFileFormat(u"zzz");
        std::filesystem::remove_all(root);
    }
    std::u16string Write(const std::string& name, const std::string& bytes) {
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before its path is handed to a loader.
        std::ofstream(root + "/" + name, std::ios::binary) << bytes;
        return utf8_to_unicode(root + "/" + name);
    }
    std::string root;
};

TEST_F(PictureRegistryTest, TheLoaderIsChosenByExtensionIgnoringCase) {
    int calls = 0;
    TPicture::RegisterFileFormat(u"ZZZ", u"first", [](const std::u16string&, int, TPicturePreview*) { return false; });
    // Registering the same extension in another case replaces the first loader. The first one
    // returns false, so the previews below could not succeed if it were still chosen.
    TPicture::RegisterFileFormat(u"zzz", u"second", [&calls](const std::u16string&, int maxSide, TPicturePreview* p) {
        ++calls;
        p->width = maxSide;
        return true;
    });
    int registered = 0;
    for (const TPictureFormat& f : TPicture::Formats()) registered += f.extension == u"zzz";
    EXPECT_EQ(registered, 1);
    struct Case {
        std::u16string path;
        // Only the part after the last dot of the file name counts: a dot in a directory name or a
        // bare "zzz" does not match.
        bool shown;
    } cases[] = {{u"/x/a.zzz", true}, {u"/x/a.ZzZ", true}, {u"/x.zzz/a", false}, {u"/x/a.pmi", false}, {u"/x/zzz", false}};
    for (const Case& c : cases) {
        TPicturePreview preview;
        EXPECT_EQ(TPicture::LoadPreview(c.path, 77, &preview), c.shown) << unicode_to_utf8(c.path);
        if (c.shown) {
            EXPECT_EQ(preview.width, 77);
        }
    }
    // Two of the five paths match, and the loader runs once for each of them.
    EXPECT_EQ(calls, 2);
}

TEST_F(PictureRegistryTest, TheToolkitsOwnLoaderScalesAndStopsAtTheCap) {
    const std::u16string small = Write("small.bmp", RegistryBmp(400, 100, true, 10, 20, 30));
    TPicturePreview preview;
    ASSERT_TRUE(TPicture::LoadPreview(small, 200, &preview));
    EXPECT_EQ(preview.width, 400);
    EXPECT_EQ(preview.height, 100);
    EXPECT_TRUE(preview.hasImage);
    // The preview reports the file's own size, while the image is scaled to the 200 limit: 400 x
    // 100 is halved to 200 x 50.
    EXPECT_EQ(preview.image.width, 200);
    EXPECT_EQ(preview.image.height, 50);
    // Blue 10, green 20 and red 30 are 0A, 14 and 1E in hex, so opaque ARGB is FF1E140A; swapped
    // channels would show here.
    EXPECT_EQ(preview.image.PixelGet(100, 25).c, 0xFF1E140Au);
    // A header that claims 30000 x 30000 without the data behind it: nothing decoded, at once.
    const std::u16string huge = Write("huge.bmp", RegistryBmp(30000, 30000, false, 0, 0, 0));
    const auto start = std::chrono::steady_clock::now();
    // The same preview still holds the small picture's image, so the loader must also clear
    // hasImage when it decodes nothing.
    TPicture::LoadPreview(huge, 200, &preview);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
    EXPECT_FALSE(preview.hasImage);
    EXPECT_FALSE(TPicture::LoadPreview(Write("noise.jpg", "\xFF\xD8 not a jpeg"), 200, &preview));
}

TEST_F(PictureRegistryTest, FitNeverEnlargesAndKeepsTheShape) {
    struct Case {
        int w, h, side, outW, outH;
    } cases[] = {{100, 50, 200, 100, 50}, {400, 100, 200, 200, 50}, {100, 4000, 200, 5, 200}, {30000, 1, 200, 200, 1}};
    for (const Case& c : cases) {
        int w = 0, h = 0;
        PreviewFit(c.w, c.h, c.side, &w, &h);
        EXPECT_EQ(w, c.outW) << c.w << "x" << c.h;
        EXPECT_EQ(h, c.outH) << c.w << "x" << c.h;
    }
}

TEST_F(PictureRegistryTest, ThePaneInTheDialogShowsTheChosenFile) {
    QFileDialog dialog;
    // The pane is placed in the dialog's own grid layout, which exists only when Qt draws the
    // dialog itself.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    CPreviewPane* pane = AttachPreviewPane(dialog);
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->parentWidget(), &dialog);
    auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
    ASSERT_NE(grid, nullptr);
    EXPECT_GE(grid->indexOf(pane), 0);
    const std::u16string small = Write("shown.bmp", RegistryBmp(40, 20, true, 0, 0, 255));
    // The signal is emitted by hand, so the pane is tested without showing the dialog or selecting
    // a file.
    emit dialog.currentChanged(QString::fromStdU16String(small));
    EXPECT_FALSE(pane->pixmap().isNull());
    // A file over the cap shows its size only.
    TPicture::RegisterFileFormat(u"zzz", u"sized", [](const std::u16string&, int, TPicturePreview* p) {
        // Success with a size but no image makes the pane show text. The loader ignores its path,
        // so huge.zzz need not exist.
        p->width = p->height = 30000;
        return true;
    });
    emit dialog.currentChanged(QString::fromStdU16String(utf8_to_unicode(root + "/huge.zzz")));
    EXPECT_TRUE(pane->pixmap().isNull());
    EXPECT_EQ(pane->text(), "30000 x 30000");
    emit dialog.currentChanged(QString::fromStdU16String(utf8_to_unicode(root + "/page.pmi")));
    EXPECT_TRUE(pane->pixmap().isNull());
    // No loader takes this extension, so the size text from the previous file must be cleared too.
    EXPECT_TRUE(pane->text().isEmpty());
}

}  // namespace
}  // namespace vuvo
