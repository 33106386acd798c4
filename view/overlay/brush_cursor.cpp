/*
 * Shows or hides the brush circle by size and redraws its image only when the needed width
 * changes.
 */
#include "view/overlay/brush_cursor.h"

#include "view/view.h"

namespace vuvo {

void CDidudViewCursor::Update(int size) {
    if (size < 2 || size > 511) {
        on = false;
        image.Resize(1, 1);
        image.Fill(Bpp32(0));
        return;
    }
    on = true;
    // The hidden image is 1 pixel wide and the smallest shown one is 4, so coming back from hidden
    // redraws the circle.
    if (image.width == size + 2) return;
    image.Resize(size + 2, size + 2);
    image.Fill(Bpp32(0));
    CDidudView::DrawBrushCursor(&image, static_cast<int>(size * 0.5), static_cast<int>(size * 0.5), size * 0.5);
}

}  // namespace vuvo
