// JPEG: round trip quality, the JFIF resolution, and files that must fail before a large allocation.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "fileformats/image_auto.h"
#include "fileformats/jpeg_codec.h"
#include "tests/fileformats/test_files.h"

namespace vuvo::test {
namespace {

using JpegTest = FormatTest;

Bytes Encode(const CImage32& image, int quality) {
    unsigned char* data = nullptr;
    int length = 0;
    EXPECT_TRUE(SaveJpegStream(image, quality, &data, &length));
    Bytes out(data, data + length);
    std::free(data);
    return out;
}

TEST_F(JpegTest, StreamRoundTripKeepsQuality) {
    const CImage32 picture = SmoothPicture(256, 256);
    const Bytes jpeg = Encode(picture, 90);
    ASSERT_GT(jpeg.size(), 100u);
    EXPECT_EQ(jpeg[0], 0xFF);
    EXPECT_EQ(jpeg[1], 0xD8);
    CImage32 back;
    ASSERT_TRUE(LoadJpegStream(&back, jpeg.data(), static_cast<int>(jpeg.size())));
    EXPECT_GE(Psnr(picture, back), 35.0);
    for (int y = 0; y < back.height; y += 37)
        for (int x = 0; x < back.width; x += 41) EXPECT_EQ(back.PixelGet(x, y).A(), 255);
    // A lower quality gives a smaller file; out-of-range qualities are clamped, not refused.
    EXPECT_LT(Encode(picture, 20).size(), jpeg.size());
    EXPECT_EQ(Encode(picture, 250), Encode(picture, 100));
}

TEST_F(JpegTest, FileSaveAndResolution) {
    const CImage32 picture = SmoothPicture(40, 30);
    ASSERT_TRUE(SaveJpeg(picture, Wide("a.jpg"), 95));
    Bytes file = Read("a.jpg");
    // Our file has a JFIF header with unit 0; make it say 300 dots per inch, then 118 per centimetre.
    ASSERT_EQ(file[6], 'J');
    const size_t unit = 13;
    for (auto [u, density, dpi] : {std::tuple{0, 1, 600}, {1, 300, 300}, {2, 118, 300}}) {
        file[unit] = static_cast<uint8_t>(u);
        file[unit + 1] = static_cast<uint8_t>(density >> 8);
        file[unit + 2] = static_cast<uint8_t>(density);
        Write("d.jpeg", file);
        CImage32 image;
        int got = 0, bits = 0;
        ASSERT_TRUE(LoadImageAuto(&image, Wide("d.jpeg"), u".jpeg", &got, &bits));
        EXPECT_EQ(got, dpi) << u;
        EXPECT_EQ(bits, 24);
        EXPECT_EQ(image.width, 40);
        EXPECT_EQ(image.height, 30);
    }
}

TEST_F(JpegTest, BrokenFilesFail) {
    const Bytes jpeg = Encode(SmoothPicture(64, 64), 80);
    const Bytes half(jpeg.begin(), jpeg.begin() + jpeg.size() / 2);
    CImage32 image;
    EXPECT_FALSE(LoadJpegStream(&image, half.data(), static_cast<int>(half.size())));

    // The frame header claims 40000 x 40000: refused before the image is sized.
    Bytes huge = jpeg;
    size_t sof = 2;
    while (sof + 9 < huge.size() && !(huge[sof] == 0xFF && huge[sof + 1] == 0xC0)) ++sof;
    ASSERT_LT(sof + 9, huge.size());
    for (size_t at : {sof + 5, sof + 7}) {
        huge[at] = 40000 >> 8;
        huge[at + 1] = 40000 & 0xFF;
    }
    CImage32 small(5, 5);
    EXPECT_FALSE(LoadJpegStream(&small, huge.data(), static_cast<int>(huge.size())));
    EXPECT_EQ(small.width, 5);

    const Bytes junk{0xFF, 0xD8, 0xFF, 0x00, 0x12};
    EXPECT_FALSE(LoadJpegStream(&image, junk.data(), static_cast<int>(junk.size())));
    EXPECT_FALSE(LoadJpegStream(&image, nullptr, 0));
}

}  // namespace
}  // namespace vuvo::test
