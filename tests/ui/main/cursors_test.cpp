/*
 * Draws every cursor in kProgramCursorIndexes and checks the picture by its pixels, then loads the
 * set into the shared Screen table. The first test works on images alone; the second compares the
 * table's handles from before and after LoadProgramCursors. The loaded cursors stay in the table
 * afterwards.
 */
#include "ui/main/startup/cursors.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "toolkit/screen.h"

namespace vuvo {
namespace {

// Takes the size from a alone, so b must be at least as large; the ASSERTs on 32 x 32 see to that
// before a picture is compared or stored.
bool SameCursorPicture(const CImage32& a, const CImage32& b) {
    for (int y = 0; y < a.height; ++y) {
        if (std::memcmp(a.PixelAddress(0, y), b.PixelAddress(0, y), static_cast<size_t>(a.width) * 4) != 0) return false;
    }
    return true;
}

// Each of the sixty is its own drawing, black on a white halo, with its hot spot inside; 7 and 59 hold none.
TEST(ProgramCursors, SixtyDistinctDrawings) {
    std::map<int, CImage32> pictures;
    for (int index : kProgramCursorIndexes) {
        int x = -1, y = -1;
        CImage32 image = DrawProgramCursor(index, &x, &y);
        ASSERT_EQ(image.width, 32) << index;
        ASSERT_EQ(image.height, 32) << index;
        EXPECT_TRUE(x >= 0 && x < 32 && y >= 0 && y < 32) << index;
        int black = 0, white = 0;
        for (int j = 0; j < 32; ++j)
            for (int i = 0; i < 32; ++i) {
                const TBpp32 p = image.PixelGet(i, j);
                black += p == Bpp32(0xFF000000u);
                white += p == Bpp32(0xFFFFFFFFu);
            }
        EXPECT_GT(black, 10) << index;
        EXPECT_GT(white, black) << index << ": the halo surrounds every stroke";
        for (const auto& [other, picture] : pictures) {
            EXPECT_FALSE(SameCursorPicture(picture, image)) << index << " draws like " << other;
        }
        pictures.emplace(index, std::move(image));
    }
    // An index without a drawing yields an image 1 pixel wide instead of 32.
    for (int none : {7, 59, 4, 67}) {
        int x = 0, y = 0;
        EXPECT_EQ(DrawProgramCursor(none, &x, &y).width, 1) << none;
    }
}

TEST(ProgramCursors, LoadedIntoTheScreensTable) {
    // Must be read before the load, which replaces these handles in the table.
    std::map<int, HCURSOR> before;
    for (int index : kProgramCursorIndexes) before[index] = Screen->Cursors(index);
    const HCURSOR seven = Screen->Cursors(7);
    LoadProgramCursors();
    for (int index : kProgramCursorIndexes) {
        EXPECT_NE(Screen->Cursors(index), nullptr) << index;
        EXPECT_NE(Screen->Cursors(index), before[index]) << index;
    }
    EXPECT_EQ(Screen->Cursors(7), seven);
}

}  // namespace
}  // namespace vuvo
