// The tiled row sink: rows handed over a band at a time (PutRows, straight into the tiles) give the cells
// that rows handed over one by one give, also when tiles cannot be made.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/image/image_alloc.h"
#include "fileformats/row_sink.h"
#include "tiles/tile/image_tile.h"

namespace vuvo::test {
namespace {

// Row y of a picture of 128-pixel cells: blank, one non-default value, noise, or blank with one pixel
// set in the cell's last row; the kind of a cell follows from its column and band.
std::vector<uint8_t> PictureRow(int bitsPerPixel, int width, int height, int y) {
    const int bytes = bitsPerPixel == 1 ? (width + 7) / 8 : width * bitsPerPixel / 8;
    std::vector<uint8_t> row(static_cast<size_t>(bytes), 0);
    const int band = y / 128, lastRow = std::min(band * 128 + 127, height - 1);
    for (int x = 0; x < width; ++x) {
        const int kind = (x / 128 + band * 3) % 4;
        uint32_t v = 0;
        if (kind == 1) v = 0xC0A08060u;
        if (kind == 2) v = (uint32_t(x) * 2654435761u) ^ (uint32_t(y) * 40503u);
        if (kind == 3 && y == lastRow && x % 128 == 5) v = 0xFFFFFFFFu;
        if (bitsPerPixel == 32) std::memcpy(&row[size_t(x) * 4], &v, 4);
        if (bitsPerPixel == 8) row[size_t(x)] = static_cast<uint8_t>(v >> 8);
        if (bitsPerPixel == 1 && (v & 0x100)) row[size_t(x / 8)] |= static_cast<uint8_t>(1u << (x % 8));
    }
    return row;
}

template <class Tiled>
void ExpectSameCells(const Tiled& a, const Tiled& b, const std::string& what) {
    ASSERT_EQ(a.TilesX(), b.TilesX()) << what;
    ASSERT_EQ(a.TilesY(), b.TilesY()) << what;
    for (int band = 0; band < a.TilesY(); ++band)
        for (int c = 0; c < a.TilesX(); ++c) {
            const auto *ta = a.Tile(c, band), *tb = b.Tile(c, band);
            ASSERT_EQ(ta != nullptr, tb != nullptr) << what << " cell " << c << "," << band;
            if (ta == nullptr) {
                EXPECT_EQ(a.FillValue(c, band), b.FillValue(c, band)) << what << " cell " << c << "," << band;
                continue;
            }
            for (int x = 0; x < Tiled::kTileSize; ++x)
                for (int y = 0; y < Tiled::kTileSize; ++y)
                    ASSERT_EQ(ta->PixelGet(x, y), tb->PixelGet(x, y)) << what << " cell " << c << "," << band;
        }
}

// Image allocations made to fail while the first band is handed over (0: none), by row and by band.
template <class Tiled>
void Check(int bitsPerPixel, int width, int height, int rowFailures, int failures) {
    const std::string what = std::to_string(bitsPerPixel) + " bits " + std::to_string(width) + "x" +
                             std::to_string(height) + " failures " + std::to_string(failures);
    // Bit bands make tiles only for the cells that differ, at the first row that differs; in this picture
    // that order is the row path's column order, so the same failure loses the same cell.
    if (bitsPerPixel == 1) rowFailures = failures;
    Tiled byRow, byBand;
    CTileRowSink<Tiled> rowSink(byRow, nullptr), bandSink(byBand, nullptr);
    ASSERT_TRUE(rowSink.SetSize(width, height));
    ASSERT_TRUE(bandSink.SetSize(width, height));
    for (int first = 0; first < height; first += 128) {
        const int count = std::min(128, height - first);
        if (first == 0 && rowFailures) FailNextImageAllocationsForTesting(rowFailures);
        for (int y = first; y < first + count; ++y) {
            const std::vector<uint8_t> row = PictureRow(bitsPerPixel, width, height, y);
            std::memcpy(rowSink.Row(y), row.data(), row.size());
            rowSink.PutRow(y);
        }
        ResetImageMallocForTesting();
        if (first == 0 && failures) FailNextImageAllocationsForTesting(failures);
        const auto convert = [&](int y, int x0, int n, uint8_t* dst) {
            const std::vector<uint8_t> row = PictureRow(bitsPerPixel, width, height, y);
            const size_t at = bitsPerPixel == 1 ? size_t(x0 / 8) : size_t(x0) * bitsPerPixel / 8;
            const size_t bytes = bitsPerPixel == 1 ? size_t(n + 7) / 8 : size_t(n) * bitsPerPixel / 8;
            std::memcpy(dst, row.data() + at, bytes);
        };
        bandSink.PutRows(first, count, CRowConvert(convert));
        ResetImageMallocForTesting();
    }
    ExpectSameCells(byBand, byRow, what);
}

TEST(RowSink, BandAtOnceMatchesRowByRow) {
    // Odd widths (partial cells, 1-bit tails), a last band short of 128 rows; tiles that cannot be made:
    // the band's first (colour and grey fall back to the row path and lose nothing), or every one of the first band
    // (both keep the uniform cells as fill values and lose the others).
    const struct {
        int width, height, rowFailures, failures;
    } cases[] = {{1, 1, 0, 0}, {300, 200, 0, 0}, {517, 129, 0, 0}, {385, 300, 0, 1}, {385, 300, 1000, 1000}};
    for (const auto& c : cases) {
        Check<CImageTile32>(32, c.width, c.height, c.rowFailures, c.failures);
        Check<CImageTile8>(8, c.width, c.height, c.rowFailures, c.failures);
        Check<CImageTile1>(1, c.width, c.height, c.rowFailures, c.failures);
    }
}

}  // namespace
}  // namespace vuvo::test
