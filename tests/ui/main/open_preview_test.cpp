// The open dialog's previews of the program's own formats: a PNG on white at the preview's size, a native
// document's stored thumbnail, nothing for the two-file form; a PNG over the cap shows its size only.
#include <gtest/gtest.h>
#include <zlib.h>

#include <chrono>
#include <filesystem>

#include "fileformats/pmp/pmp_document.h"
#include "tests/ui/main/open_files.h"
#include "toolkit/picture_registry.h"
#include "ui/main/files/open_preview.h"

namespace vuvo {
namespace {

// A PNG whose header claims w x h, with one tiny image data chunk (a reader stops at the data).
std::string OpenPreviewClaimedPng(uint32_t w, uint32_t h) {
    // PNG stores its numbers with the high byte first: 600 is written as 00 00 02 58.
    auto u32 = [](std::string& s, uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) s.push_back(static_cast<char>(v >> shift));
    };
    // The length field counts the data alone, while the checksum covers the four type letters and
    // the data, hence the joined body.
    auto chunk = [&u32](std::string& out, const char* type, const std::string& data) {
        u32(out, static_cast<uint32_t>(data.size()));
        const std::string body = std::string(type, 4) + data;
        out += body;
        u32(out, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
    };
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string ihdr;
    u32(ihdr, w), u32(ihdr, h);
    // The explicit length is needed because the literal contains zeros, at which a plain
    // conversion would stop. With the two sizes it makes up the 13 bytes of an IHDR; the image
    // data below needs its length for the same reason.
    ihdr += std::string("\x08\x06\x00\x00\x00", 5);
    chunk(png, "IHDR", ihdr);
    chunk(png, "IDAT", std::string("\x78\x9c\x03\x00\x00\x00\x00\x01", 8));
    chunk(png, "IEND", "");
    return png;
}

// Gives each test a fresh temporary folder with a file maker on it, and registers the preview
// readers that TPicture::LoadPreview relies on.
class OpenPreviewTest : public testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/pimola-preview-XXXXXX";
        // mkdtemp replaces the X's in place, so the pattern has to be a writable array. On failure
        // the assertion leaves SetUp before root is set.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        files = std::make_unique<open_test::COpenFiles>(root);
        RegistOpenPicturePreiew();
    }
    void TearDown() override {
        files.reset();
        std::filesystem::remove_all(root);
    }
    std::string root;
    std::unique_ptr<open_test::COpenFiles> files;
};

TEST_F(OpenPreviewTest, APngShowsOnWhiteAtThePreviewSize) {
    CImage32 image(600, 300);
    image.Fill(Bpp32(0x00000000u));  // transparent
    for (int y = 0; y < 300; ++y) {
        // Only the right half is painted, in opaque blue; the left half stays transparent.
        for (int x = 300; x < 600; ++x) image.PixelSet(x, y, Bpp32(0xFF0000FFu));
    }
    const std::u16string path = files->Path("half.png");
    ASSERT_TRUE(SavePng32(path, image, nullptr));
    TPicturePreview preview;
    ASSERT_TRUE(TPicture::LoadPreview(path, 200, &preview));
    ASSERT_TRUE(preview.hasImage);
    EXPECT_EQ(preview.width, 600);
    // 600 x 300 is reduced to a third to fit 200. Preview column 20 therefore comes from about
    // column 60, in the transparent half, and column 180 from about column 540, in the blue half.
    EXPECT_EQ(preview.image.width, 200);
    EXPECT_EQ(preview.image.height, 100);
    EXPECT_EQ(preview.image.PixelGet(20, 50).c, 0xFFFFFFFFu) << "transparency shows white";
    EXPECT_EQ(preview.image.PixelGet(180, 50).c, 0xFF0000FFu);
}

TEST_F(OpenPreviewTest, APngOverTheCapShowsItsSizeAtOnce) {
    // 20000 x 20000 is 400 million pixels, 1.6 GB at four bytes each, so the time limit below can
    // only be met by answering from the header.
    for (const auto& [w, h] : {std::pair{20000u, 20000u}, std::pair{32760u, 32760u}}) {
        const std::u16string path = files->Bytes("claimed.png", OpenPreviewClaimedPng(w, h));
        TPicturePreview preview;
        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(TPicture::LoadPreview(path, 200, &preview));
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
        EXPECT_FALSE(preview.hasImage);
        EXPECT_EQ(preview.width, static_cast<int>(w));
    }
    // Cut short under the cap: what came before the cut, no failure.
    CImage32 image(300, 300);
    image.Fill(Bpp32(0xFF00FF00u));
    ASSERT_TRUE(SavePng32(files->Path("whole.png"), image, nullptr));
    TPicturePreview preview;
    // A file cut in half still counts as a success here, although the opener refuses such a file.
    // Only the noise, which has no complete signature, fails.
    EXPECT_TRUE(TPicture::LoadPreview(files->Truncated(files->Path("whole.png"), "cut.png", 0.5), 200, &preview));
    EXPECT_FALSE(TPicture::LoadPreview(files->Bytes("noise.png", "\x89PNG garbage"), 200, &preview));
}

TEST_F(OpenPreviewTest, ANativeDocumentShowsItsStoredThumbnail) {
    CDidudAlign align;
    CDidudSystem system;
    CDidudEngine doc(&align, &system);
    doc.Initialize(400, 200, kLayer32);
    CImage32 thumb(256, 128);
    // The document is never painted in this colour, so finding it in the preview proves that the
    // picture came from the stored thumbnail and not from the layers.
    thumb.Fill(Bpp32(0xFF112233u));
    CPMISaveInfo withThumb;
    // The info keeps only a pointer, so thumb has to live until both saves below are done.
    withThumb.thumbnail = &thumb;
    ASSERT_TRUE(SavePMPProject(&doc, files->Path("t.pmp"), withThumb));
    TPicturePreview preview;
    ASSERT_TRUE(TPicture::LoadPreview(files->Path("t.pmp"), 200, &preview));
    ASSERT_TRUE(preview.hasImage);
    // The width reported is the document's 400, not the thumbnail's 256, while the picture itself
    // is reduced from 256 to 200.
    EXPECT_EQ(preview.width, 400);
    EXPECT_EQ(preview.image.width, 200);
    EXPECT_EQ(preview.image.PixelGet(10, 10).c, 0xFF112233u);
    ASSERT_TRUE(SavePMIProject(&doc, files->Path("t.pmi"), withThumb));
    // The same thumbnail is handed to this save, yet the two-file form has no preview.
    EXPECT_FALSE(TPicture::LoadPreview(files->Path("t.pmi"), 200, &preview));
    EXPECT_FALSE(TPicture::LoadPreview(files->Bytes("bad.pmp", open_test::OpenTestNoise(3000, 3)), 200, &preview));
    // The same preview object held a picture after the first load, so this checks that a failed
    // load does not leave the old one behind.
    EXPECT_FALSE(preview.hasImage);
}

TEST_F(OpenPreviewTest, APsdShowsItsStoredThumbnail) {
    CDidudAlign align;
    CDidudSystem system;
    CDidudEngine doc(&align, &system);
    doc.Initialize(300, 150, kLayer32);
    CImage32 thumb(160, 80);
    thumb.Fill(Bpp32(0xFF2060A0u));
    // SavePSD takes its JPEG encoder as a callback. The thumbnail goes through lossy compression,
    // which is why the colours below are compared with a tolerance of 6.
    const JpegEncoder encoder = [](const CImage32& image, unsigned char** data, int* length) {
        return SaveJpegStream(image, 95, data, length);
    };
    ASSERT_TRUE(SavePSD(files->Path("t.psd"), &doc, CSavePSDInfo{}, &thumb, encoder, nullptr));
    TPicturePreview preview;
    ASSERT_TRUE(TPicture::LoadPreview(files->Path("t.psd"), 200, &preview));
    ASSERT_TRUE(preview.hasImage);
    EXPECT_EQ(preview.width, 300);
    // A thumbnail smaller than the 200 asked for keeps its own size and is not enlarged.
    EXPECT_EQ(preview.image.width, 160);
    const TBpp32 c = preview.image.PixelGet(80, 40);
    EXPECT_NEAR(c.R(), 0x20, 6);
    EXPECT_NEAR(c.B(), 0xA0, 6);
    // Without the thumbnail: nothing to show, and no message.
    ASSERT_TRUE(SavePSD(files->Path("bare.psd"), &doc, CSavePSDInfo{}, nullptr, nullptr, nullptr));
    EXPECT_FALSE(TPicture::LoadPreview(files->Path("bare.psd"), 200, &preview));
}

}  // namespace
}  // namespace vuvo
