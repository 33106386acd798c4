// The helpers of the tile drivers: which operations may skip empty source rows, and tile row preparation.
#include <gtest/gtest.h>

#include <vector>

#include "core/blit/blt_row.h"

namespace vuvo {
namespace {

TEST(BltRowTile, SkipableOpRefusesOnlyTheCodesThatPaintWhereTheSourceIsEmpty) {
    // Runs two codes past either end, so a code outside the table must answer skipable too.
    for (int code = -2; code < kBltTypeCount + 2; ++code) {
        const bool paintsEmpty = code == 0 || code == 5 || code == 25 || code == 30;
        EXPECT_EQ(SkipableOp(code), !paintsEmpty) << "code " << code;
    }
}

TEST(BltRowTile, FillTileLineByPixelKind) {
    // Byte 10 lies beyond the filled length of 10 and serves as a guard against overruns.
    std::vector<unsigned char> row(11, 0x5A);
    // Ten bytes hold two 4-byte pixels, stored blue first; bytes 8 and 9 are no whole pixel and
    // keep 0x5A.
    FillTileLine(row.data(), 10, TBpp32{0x11223344});
    const unsigned char want32[11] = {0x44, 0x33, 0x22, 0x11, 0x44, 0x33, 0x22, 0x11, 0x5A, 0x5A, 0x5A};
    EXPECT_EQ(std::vector<unsigned char>(want32, want32 + 11), row) << "only whole pixels of 10 bytes";

    // Unlike the colour above, zero also reaches bytes 8 and 9.
    FillTileLine(row.data(), 10, TBpp32{0});
    EXPECT_EQ(std::vector<unsigned char>(10, 0), std::vector<unsigned char>(row.begin(), row.begin() + 10))
        << "a zero value clears every byte";
    EXPECT_EQ(row[10], 0x5A);

    FillTileLine(row.data(), 10, TBpp8{0x7E});
    EXPECT_EQ(std::vector<unsigned char>(10, 0x7E), std::vector<unsigned char>(row.begin(), row.begin() + 10));

    // 3 has bit 0 set and fills with 0xFF; 2 has it clear and fills with 0.
    FillTileLine(row.data(), 10, TBpp1{3});
    EXPECT_EQ(std::vector<unsigned char>(10, 0xFF), std::vector<unsigned char>(row.begin(), row.begin() + 10));
    FillTileLine(row.data(), 10, TBpp1{2});
    EXPECT_EQ(std::vector<unsigned char>(10, 0x00), std::vector<unsigned char>(row.begin(), row.begin() + 10))
        << "only bit 0 of a 1-bit value counts";
    EXPECT_EQ(row[10], 0x5A);

    // A null row and a negative length must do nothing. Row byte 0 is still 0 from the last fill,
    // so a stray pixel of value 1 would show.
    FillTileLine(nullptr, 10, TBpp8{1});
    FillTileLine(row.data(), -4, TBpp32{1});
    EXPECT_EQ(row[0], 0x00);
}

}  // namespace
}  // namespace vuvo
