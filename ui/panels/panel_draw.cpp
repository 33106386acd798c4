/*
 * Paints the frames and gradient bars of the panels straight into an image the caller owns,
 * keeping no state between calls.
 */
#include "ui/panels/panel_draw.h"

#include <algorithm>
#include <vector>

#include "core/pixel/blend.h"
#include "core/pixel/ui_colors.h"
#include "tiles/draw/line_draw.h"

namespace vuvo {

void PanelFrame(CImage32* image, int x0, int y0, int x1, int y1, TBpp32 colour, unsigned char opacity) {
    DrawLine(image, x0, y0, x1, y0, colour, opacity);
    DrawLine(image, x0, y1, x1, y1, colour, opacity);
    // The side lines leave out the corners, which a translucent colour would otherwise blend
    // twice, and are skipped when no row lies between top and bottom.
    if (y1 - 1 >= y0 + 1) {
        DrawLine(image, x0, y0 + 1, x0, y1 - 1, colour, opacity);
        DrawLine(image, x1, y0 + 1, x1, y1 - 1, colour, opacity);
    }
}

TBpp32 PanelGradColour(int weight) {
    TBpp32 c = UIColorHighlight2();
    const TBpp32 to = UIColorHighlight();
    PixelSet(&c, &to, static_cast<unsigned char>(weight & 0xFF));
    return c;
}

void DrawTrackbarGrad(CImage32* image, int n) {
    if (n < 0) return;
    const int w = image->width;
    const int last = std::min(n, w - 1);
    if (last < 0) return;
    // One row computed, then copied to every row.
    std::vector<TBpp32> row(static_cast<size_t>(last) + 1);
    // With w = 100, column 50 gets weight 12750 / 100 = 127. When n is w or more, no column equals
    // n and the whole row is gradient.
    for (int x = 0; x <= last; ++x)
        row[x] = x == n ? UIColorHighlight3() : PanelGradColour(static_cast<int>((int64_t{x} * 255) / w) % 256);
    for (int y = 0; y < image->height; ++y) std::copy(row.begin(), row.end(), image->PixelAddressNC(0, y));
}

}  // namespace vuvo
