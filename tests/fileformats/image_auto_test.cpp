// LoadImageAuto picks the reader by extension alone.
#include <gtest/gtest.h>

#include "fileformats/bmp_codec.h"
#include "fileformats/image_auto.h"
#include "fileformats/png_codec.h"
#include "tests/fileformats/test_files.h"

namespace vuvo::test {
namespace {

using ImageAutoTest = FormatTest;

TEST_F(ImageAutoTest, ExtensionDecides) {
    CImage32 picture(3, 2);
    picture.Fill(Bpp32(0xFF336699));
    // SavePng32 is given no resolution here, yet the PNG rows below expect 600 dpi. The BMP is
    // saved at 144 and must report exactly that.
    ASSERT_TRUE(SavePng32(Wide("p.png"), picture, nullptr));
    ASSERT_TRUE(SaveBitmap24(picture, Wide("b.bmp"), 144, nullptr));
    // The leading dot and the letter case of ext make no difference. The file content is not
    // consulted either: p.png offered as ".bmp" must be refused, although it is a valid PNG.
    struct Case {
        const char* file;
        const char16_t* ext;
        bool ok;
        int dpi, bits;
    } cases[] = {
        {"p.png", u".png", true, 600, 32}, {"p.png", u".PNG", true, 600, 32}, {"p.png", u"png", true, 600, 32},
        {"b.bmp", u".Bmp", true, 144, 24}, {"p.png", u".tga", false, 0, 0},  {"p.png", u".bmp", false, 0, 0},
        {"p.png", u".psd", false, 0, 0},   {"p.png", u"", false, 0, 0},
    };
    for (const Case& c : cases) {
        CImage32 image;
        int dpi = 0, bits = 0;
        EXPECT_EQ(LoadImageAuto(&image, Wide(c.file), c.ext, &dpi, &bits), c.ok) << c.file;
        if (!c.ok) continue;
        EXPECT_EQ(dpi, c.dpi) << c.file;
        EXPECT_EQ(bits, c.bits) << c.file;
        // Pixel (2, 1) is the last one of the 3 x 2 picture, so the whole image must have been
        // decoded.
        EXPECT_EQ(image.PixelGet(2, 1), Bpp32(0xFF336699)) << c.file;
    }
}

TEST_F(ImageAutoTest, PsdGoesThroughTheInstalledReader) {
    struct CountingReader final : PsdMergedImageReader {
        bool Load(CImage32* image, const std::u16string&, int* dpi, int* bits) override {
            ++calls;
            image->Resize(4, 4);
            *dpi = 350;
            *bits = 8;
            return true;
        }
        int calls = 0;
    } reader;
    // The slot works on this very object, which lives on the stack, so it has to be taken out
    // again before the test returns.
    PsdMergedImageReaderSlot::Install(&reader);
    CImage32 image;
    int dpi = 0, bits = 0;
    // No x.psd is ever written, so only the installed reader can make this succeed.
    EXPECT_TRUE(LoadImageAuto(&image, Wide("x.psd"), u".PSD", &dpi, &bits));
    EXPECT_EQ(reader.calls, 1);
    EXPECT_EQ(dpi, 350);
    EXPECT_EQ(bits, 8);
    PsdMergedImageReaderSlot::Install(nullptr);  // the file reader again, which finds no file
    EXPECT_FALSE(LoadImageAuto(&image, Wide("x.psd"), u".psd"));
}

}  // namespace
}  // namespace vuvo::test
