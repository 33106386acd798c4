// The brush preview's two backgrounds: the light board under every preview and the dark board that the blur
// and finger brushes work on. Both have square cells, 5 and 4 pixels wide.
#include <gtest/gtest.h>

#include "brush/script/brush_preview.h"

namespace vuvo {
namespace {

// The colour of a board with square cells of `cell` pixels whose top-left cell is `first`.
TBpp32 PreviewBoardCell(int x, int y, int cell, TBpp32 first, TBpp32 second) {
    return ((x / cell + y / cell) & 1) == 0 ? first : second;
}

TEST(BrushPreviewBoard, CellsAreSquaresOfFiveUnderAndFourInsideTheBlurAndFinger) {
    const TBpp32 white{0xFFFFFFFFu}, light{0xFFE8E8E8u}, dark{0xFF404040u};
    {  // No brush: only the light board.
        CImage32 image(37, 23);
        BrushPreview(nullptr, &image, 1, true, 0);
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                ASSERT_EQ(image.PixelGet(x, y), PreviewBoardCell(x, y, 5, white, light)) << x << ", " << y;
    }
    for (TBrushType type : {btBlur, btFinger}) {
        SCOPED_TRACE(type);
        // A thin stroke through the middle rows leaves the top rows showing the opaque board it works on.
        CBrushInfo brush;
        brush.SetType(type);
        brush.size = 2;
        CImage32 image(120, 60);
        BrushPreview(&brush, &image, 1, true, 0);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < image.width; ++x)
                ASSERT_EQ(image.PixelGet(x, y), PreviewBoardCell(x, y, 4, white, dark)) << x << ", " << y;
    }
}

}  // namespace
}  // namespace vuvo
