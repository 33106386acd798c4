// Bit rows packed straight into a 1-bit tiled image: uniform cells end as fill values (bits past the
// width ignored, whatever the rows hold there), a cell that breaks late keeps the rows before it, tiles hold
// zeros past the width and below the last row, and a tile that cannot be made leaves its cell empty.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/image/image_alloc.h"
#include "tiles/tile/bit_tile_band.h"

namespace vuvo {
namespace {

// Cell kinds, by column and band: blank, ink, ink with one clear pixel in the band's last row, noise.
int Kind(int column, int band) { return (column + band) % 4; }

bool Ink(int x, int y, int height) {
    const int band = y / 128, lastRow = std::min(band * 128 + 127, height - 1);
    switch (Kind(x / 128, band)) {
        case 0: return false;
        case 1: return true;
        case 2: return !(y == lastRow && x % 128 == 1);
        default: return ((uint32_t(x) * 2654435761u) ^ (uint32_t(y) * 40503u)) & 0x100;
    }
}

// Packs the picture band by band; row bytes past the width hold set bits, as a careless file may.
void Pack(CImageTile1& image, int width, int height) {
    ASSERT_TRUE(image.Resize(width, height));
    CBitTileBand packer(image);
    std::vector<uint8_t> row(static_cast<size_t>(image.TilesX()) * CImageTile1::kChunkBytes);
    for (int band = 0; band < image.TilesY(); ++band) {
        const int rows = std::min(128, height - band * 128);
        ASSERT_TRUE(packer.Start(band, rows));
        for (int r = 0; r < rows; ++r) {
            std::fill(row.begin(), row.end(), uint8_t{0xFF});
            for (int x = 0; x < width; ++x)
                if (!Ink(x, band * 128 + r, height)) row[size_t(x / 8)] &= static_cast<uint8_t>(~(1u << (x % 8)));
            packer.Put(r, row.data());
        }
        packer.Finish();
    }
}

TEST(BitTileBand, CellsEndAsFillValuesOrTilesOfTheRows) {
    // Last cells of 72 pixels (across the two words of a cell row), 2, 64 and a whole one; a last band of 5
    // rows and one of a single row.
    const struct {
        int width, height;
    } cases[] = {{200, 133}, {130, 129}, {320, 200}, {512, 128}};
    for (const auto& c : cases) {
        const std::string what = std::to_string(c.width) + "x" + std::to_string(c.height);
        CImageTile1 image;
        Pack(image, c.width, c.height);
        for (int band = 0; band < image.TilesY(); ++band)
            for (int column = 0; column < image.TilesX(); ++column) {
                const int kind = Kind(column, band);
                const CImage1* tile = image.Tile(column, band);
                if (kind < 2) {
                    EXPECT_EQ(tile, nullptr) << what << " cell " << column << "," << band;
                    EXPECT_EQ(image.FillValue(column, band).c, kind) << what << " cell " << column << "," << band;
                    continue;
                }
                ASSERT_NE(tile, nullptr) << what << " cell " << column << "," << band;
                EXPECT_EQ(image.FillValue(column, band).c, 0) << what;
                for (int y = 0; y < 128; ++y)
                    for (int x = 0; x < 128; ++x) {
                        const int px = column * 128 + x, py = band * 128 + y;
                        const bool inside = px < c.width && py < c.height;
                        ASSERT_EQ(tile->PixelGet(x, y).c, inside && Ink(px, py, c.height) ? 1 : 0)
                            << what << " cell " << column << "," << band << " pixel " << x << "," << y;
                    }
            }
    }
}

TEST(BitTileBand, ATileThatCannotBeMadeLeavesItsCellEmpty) {
    // 512 x 128: cells blank, ink, late break, noise. The late break is the first to need a tile, at the
    // last row: it is lost, the noise cell (breaking at row 0) is already made.
    CImageTile1 image;
    ASSERT_TRUE(image.Resize(512, 128));
    CBitTileBand packer(image);
    ASSERT_TRUE(packer.Start(0, 128));
    std::vector<uint8_t> row(64);
    for (int r = 0; r < 128; ++r) {
        std::fill(row.begin(), row.end(), uint8_t{0});
        for (int x = 0; x < 512; ++x)
            if (Ink(x, r, 128)) row[size_t(x / 8)] |= static_cast<uint8_t>(1u << (x % 8));
        if (r == 127) FailNextImageAllocationsForTesting(1);
        packer.Put(r, row.data());
    }
    ResetImageMallocForTesting();
    packer.Finish();
    EXPECT_EQ(image.Tile(2, 0), nullptr);
    EXPECT_EQ(image.FillValue(2, 0).c, 0);
    EXPECT_NE(image.Tile(3, 0), nullptr);
    EXPECT_EQ(image.FillValue(1, 0).c, 1);
}

TEST(BitTileBand, RefusesBandsOutsideTheImage) {
    CImageTile1 image;
    ASSERT_TRUE(image.Resize(300, 200));
    CBitTileBand packer(image);
    EXPECT_FALSE(packer.Start(2, 1));
    EXPECT_FALSE(packer.Start(1, 73));  // only 72 rows left
    EXPECT_FALSE(packer.Start(0, 0));
    EXPECT_TRUE(packer.Start(1, 72));
}

}  // namespace
}  // namespace vuvo
