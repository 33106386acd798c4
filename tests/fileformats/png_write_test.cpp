// The PNG writers' banded encoder: the image data inflates to the rows as stored (filter byte 0 each) with
// its checksum, across band borders and rounds of bands, and the file is the same at every worker count.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>

#include "fileformats/png_codec.h"
#include "platform/threads.h"
#include "tests/fileformats/test_files.h"
#include "tiles/tile/image_tile.h"

namespace vuvo::test {
namespace {

class PngWriteTest : public FormatTest {
protected:
    void TearDown() override {
        SetWorkerLimit(0);
        FormatTest::TearDown();
    }

    // The file's chunks in order, and the zlib stream of its image data inflated (uncompress checks the
    // stream's checksum); false when the chunks do not parse or a CRC is wrong.
    static bool Inflated(const Bytes& file, Bytes* raw, size_t rawSize, std::string* chunks) {
        size_t at = 8;
        Bytes z;
        while (at + 12 <= file.size()) {
            const size_t n = Get32Be(file, at);
            if (at + 12 + n > file.size()) return false;
            const std::string type(file.begin() + static_cast<long>(at) + 4, file.begin() + static_cast<long>(at) + 8);
            if (crc32(0, file.data() + at + 4, static_cast<uInt>(n + 4)) != Get32Be(file, at + 8 + n)) return false;
            if (chunks->empty() || chunks->substr(chunks->size() - 4) != type) *chunks += type;
            if (type == "IDAT") z.insert(z.end(), file.begin() + static_cast<long>(at) + 8, file.begin() + static_cast<long>(at + 8 + n));
            at += 12 + n;
        }
        raw->assign(rawSize + 1, 0);
        uLongf length = static_cast<uLongf>(raw->size());
        if (uncompress(raw->data(), &length, z.data(), static_cast<uLong>(z.size())) != Z_OK) return false;
        raw->resize(length);
        return at == file.size();
    }
    static size_t Get32Be(const Bytes& b, size_t at) {
        return size_t{b[at]} << 24 | size_t{b[at + 1]} << 16 | size_t{b[at + 2]} << 8 | b[at + 3];
    }
};

// Rows that deflate neither to nothing nor to noise: runs of a few values with repeats far apart, so
// matches reach back across band borders.
uint8_t PngWriteSample(int x, int y, int c) {
    const uint32_t h = (static_cast<uint32_t>(x / 7) * 2654435761u) ^ (static_cast<uint32_t>(y / 5) * 40503u) ^
                       static_cast<uint32_t>(c * 97);
    return static_cast<uint8_t>((h >> 13) % 6 * 40 + (y % 3));
}

TEST_F(PngWriteTest, BandedImageDataInflatesToTheStoredRowsAtEveryWorkerCount) {
    // Heights give one band (the short image), several bands, and more bands than one round of two workers
    // takes (8 bands of 1 MiB).
    struct TCase {
        const char* name;
        int bits;
        int width, height;
    };
    const TCase cases[] = {
        {"rgba", 32, 1500, 1700},
        {"rgb", 24, 1100, 300},
        {"grey", 8, 3000, 3200},
        {"bits", 1, 8001, 40},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        CImage32 colour(c.width, c.height);
        CImage8 density(c.width, c.height);
        CImage1 ink(c.width, c.height);
        Bytes expected;
        const int channels = c.bits == 32 ? 4 : c.bits == 24 ? 3 : 1;
        for (int y = 0; y < c.height; ++y) {
            expected.push_back(0);  // filter: none
            uint8_t bitByte = 0;
            for (int x = 0; x < c.width; ++x) {
                const uint8_t r = PngWriteSample(x, y, 0), g = PngWriteSample(x, y, 1), b = PngWriteSample(x, y, 2);
                colour.PixelSetNC(x, y, MakeBpp32(255, r, g, b));
                density.PixelSetNC(x, y, Bpp8(static_cast<uint8_t>(255 - r)));
                ink.PixelSetNC(x, y, Bpp1(r > 100 ? 1 : 0));
                if (c.bits == 1) {
                    // Ink is black (0), most significant bit first.
                    if (r <= 100) bitByte |= static_cast<uint8_t>(0x80 >> (x % 8));
                    if (x % 8 == 7 || x == c.width - 1) {
                        expected.push_back(bitByte);
                        bitByte = 0;
                    }
                } else {
                    const uint8_t px[4] = {r, g, b, 255};
                    expected.insert(expected.end(), px, px + channels);
                }
            }
        }
        auto save = [&](const std::string& name) {
            switch (c.bits) {
                case 32: return SavePng32(Wide(name), colour, nullptr);
                case 24: return SavePng24(Wide(name), colour, nullptr);
                case 8: return SavePng8(Wide(name), density, nullptr);
                default: return SavePng1(Wide(name), ink, nullptr);
            }
        };
        SetWorkerLimit(1);
        ASSERT_TRUE(save("one.png"));
        SetWorkerLimit(2);
        ASSERT_TRUE(save("two.png"));
        SetWorkerLimit(0);
        ASSERT_TRUE(save("all.png"));
        const Bytes file = Read("all.png");
        EXPECT_EQ(file, Read("one.png"));
        EXPECT_EQ(file, Read("two.png"));
        Bytes raw;
        std::string chunks;
        ASSERT_TRUE(Inflated(file, &raw, expected.size(), &chunks));
        EXPECT_EQ(chunks, "IHDRIDATIEND");
        EXPECT_TRUE(raw == expected);
        EXPECT_EQ(file[24], c.bits == 1 ? 1 : 8);
        EXPECT_EQ(file[25], c.bits == 32 ? 6 : c.bits == 24 ? 2 : 0);
    }
}

TEST_F(PngWriteTest, TiledImageWithFillsDecodesToItsPixels) {
    // Absent cells of two fill values beside drawn tiles, over several bands; straight alpha is kept.
    CImageTile32 image;
    ASSERT_TRUE(image.Resize(700, 2000));
    image.SetFillValue(1, 3, Bpp32(0x80402010u));
    for (int y = 0; y < 2000; y += 256)
        for (int x = 0; x < 700; x += 3) {
            const int py = y + x % 128;
            image.TileAlloc(x / 128, py / 128)->PixelSetNC(x % 128, py % 128, Bpp32(0xFF000000u | static_cast<uint32_t>(x * y)));
        }
    ASSERT_TRUE(SavePng32(Wide("t.png"), image, nullptr));
    CPngDecoder decoder;
    ASSERT_TRUE(decoder.OpenFile(Wide("t.png")));
    CImage32 back;
    ASSERT_TRUE(DecodePng32(decoder, back, nullptr));
    ASSERT_EQ(back.width, 700);
    ASSERT_EQ(back.height, 2000);
    int wrong = 0;
    for (int y = 0; y < 2000; ++y)
        for (int x = 0; x < 700; ++x) wrong += !(back.PixelGet(x, y) == image.PixelGet(x, y));
    EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace vuvo::test
