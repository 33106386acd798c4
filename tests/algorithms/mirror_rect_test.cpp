/*
 * Checks left-right and top-bottom reflection of a rectangle inside a tiled image, done in place.
 * Small cases are written as rows of letters, turned into pixels, reflected and turned back into
 * text, so a failure prints as a readable picture. Larger images check that reflecting twice
 * restores the pixels across tile borders and that a uniform image gets no tiles.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "algorithms/geometry/mirror_rect.h"
#include "tiles/tile/tile_pixel_write.h"

namespace vuvo {
namespace {

// Rows of letters as 8-bit values ('.' is 0).
void MaskFromText(CImageTile8& m, const std::vector<std::string>& rows) {
    // The first row sets the width, so there must be one and the others must be at least as long.
    // Dots are not written; they rely on a resized mask reading 0.
    ASSERT_TRUE(m.Resize(static_cast<int>(rows[0].size()), static_cast<int>(rows.size())));
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x)
            if (rows[y][x] != '.') tile_write::Store(&m, x, y, TBpp8{static_cast<uint8_t>(rows[y][x])});
}

std::vector<std::string> MaskAsText(const CImageTile8& m) {
    std::vector<std::string> rows;
    for (int y = 0; y < m.height; ++y) {
        std::string row;
        for (int x = 0; x < m.width; ++x) row += m.PixelGet(x, y).c ? static_cast<char>(m.PixelGet(x, y).c) : '.';
        rows.push_back(row);
    }
    return rows;
}

TEST(MirrorRect, ReflectsOnlyInsideTheRectangle) {
    struct Case {
        bool flip;
        NRECT rect;
        std::vector<std::string> want;
    };
    // Rectangles are x, y, width, height. In the last case columns 1 .. 5 read J, K, L, 0, 0 and
    // become 0, 0, L, K, J; columns 4 and 5 lie outside, so only L survives, at column 3.
    const std::vector<Case> cases = {
        {false, NRECT(0, 0, 3, 1), {"CBAD", "EFGH", "IJKL"}},
        {false, NRECT(1, 1, 3, 2), {"ABCD", "EHGF", "ILKJ"}},
        {true, NRECT(1, 0, 2, 3), {"AJKD", "EFGH", "IBCL"}},
        // Past the right edge: the missing pixels read 0 and land at the rectangle's left.
        {false, NRECT(2, 0, 4, 1), {"AB..", "EFGH", "IJKL"}},
        {false, NRECT(1, 2, 5, 1), {"ABCD", "EFGH", "I..L"}},
    };
    for (const Case& c : cases) {
        CImageTile8 m;
        MaskFromText(m, {"ABCD", "EFGH", "IJKL"});
        ASSERT_TRUE(c.flip ? UpsideDown(&m, c.rect, nullptr) : Mirror(&m, c.rect, nullptr));
        EXPECT_EQ(MaskAsText(m), c.want) << c.rect.x << "," << c.rect.y << " " << c.rect.w << "x" << c.rect.h;
    }
}

TEST(MirrorRect, TwiceRestoresAcrossTilesAndEveryKind) {
    CImageTile32 m, before;
    ASSERT_TRUE(m.Resize(300, 200));
    // y stays below 977, so no two painted pixels share a colour, and a pixel landing in the wrong
    // place shows up. The largest sum stays far below the alpha byte.
    for (int y = 0; y < 200; y += 3)
        for (int x = 0; x < 300; x += 7) tile_write::Store(&m, x, y, TBpp32{0xFF000000u | uint32_t(x * 977 + y)});
    ASSERT_TRUE(before.Copy(m));
    // Columns 5 .. 254 and rows 10 .. 179 cross the tile borders at 128. The rectangle lies wholly
    // inside the image; past an edge, pixels would be lost and a second pass could not restore
    // them.
    const NRECT r(5, 10, 250, 170);
    ASSERT_TRUE(Mirror(&m, r, nullptr));
    // Column 5 + k swaps with 5 + 249 - k; here k = 2 pairs 7 with 252.
    EXPECT_EQ(m.PixelGet(5 + 249 - 2, 12).c, before.PixelGet(7, 12).c);
    ASSERT_TRUE(Mirror(&m, r, nullptr));
    ASSERT_TRUE(UpsideDown(&m, r, nullptr));
    EXPECT_EQ(m.PixelGet(14, 10 + 169 - 3).c, before.PixelGet(14, 13).c);
    ASSERT_TRUE(UpsideDown(&m, r, nullptr));
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x) ASSERT_EQ(m.PixelGet(x, y).c, before.PixelGet(x, y).c) << x << "," << y;

    CImageTile1 bits;
    ASSERT_TRUE(bits.Resize(10, 2));
    tile_write::Store(&bits, 0, 0, TBpp1{1});
    ASSERT_TRUE(Mirror(&bits, NRECT(0, 0, 10, 2), nullptr));
    EXPECT_EQ(bits.PixelGet(9, 0).c, 1);
    EXPECT_EQ(bits.PixelGet(0, 0).c, 0);
}

TEST(MirrorRect, UniformImageStaysWithoutTilesAndEmptyRectIsRefused) {
    CImageTile8 m;
    ASSERT_TRUE(m.Resize(400, 300));
    m.Fill(TBpp8{9});
    ASSERT_TRUE(Mirror(&m, NRECT(0, 0, 400, 300), nullptr));
    ASSERT_TRUE(UpsideDown(&m, NRECT(0, 0, 400, 300), nullptr));
    // A null tile means the cell is still held as one value, so neither reflection allocated
    // pixels for it.
    for (int r = 0; r < m.TilesY(); ++r)
        for (int c = 0; c < m.TilesX(); ++c) EXPECT_EQ(m.Tile(c, r), nullptr);
    EXPECT_FALSE(Mirror(&m, NRECT(0, 0, 0, 5), nullptr));
    // The height is the largest 32-bit int, where adding even 1 would overflow; the call has to
    // refuse it.
    EXPECT_FALSE(UpsideDown(&m, NRECT(0, 0, 5, 0x7FFFFFFF), nullptr));
}

}  // namespace
}  // namespace vuvo
