/*
 * Builds small images pixel by pixel, so the editor needs no picture resources. The axis letters
 * come from bit rows on a transparent ground, the tool icons from short loops on an opaque light
 * one. Each call returns a new image and keeps no state, and an unknown axis or tool gives just
 * the background.
 */
#include "ui/objects/scene3d/object_3d_pictures.h"

#include <cmath>
#include <cstdlib>

namespace vuvo {

namespace {

constexpr int kAxisGlyphWidth = 7, kAxisGlyphHeight = 9;

// Rows of the three letters, one bit per column from the left.
constexpr uint8_t kAxisGlyphs[3][kAxisGlyphHeight] = {
    {0x41, 0x22, 0x14, 0x08, 0x08, 0x14, 0x22, 0x41, 0x41},
    {0x41, 0x22, 0x14, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08},
    {0x7F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x7F},
};

// Dots outside the image are dropped, so the shape loops need no bounds checks of their own.
void Object3DIconDot(CImage32& image, int x, int y, TBpp32 c) {
    if (x >= 0 && y >= 0 && x < image.width && y < image.height) image.PixelSet(x, y, c);
}

}  // namespace

CImage32 DrawObject3DAxisLetter(int axis) {
    CImage32 image;
    image.Resize(kAxisGlyphWidth, kAxisGlyphHeight);
    image.Fill(TBpp32{0x00000000u});
    if (axis < 0 || axis > 2) return image;
    // 0x40 is the mask for the leftmost of the seven columns, so x = 6 tests the lowest bit.
    for (int y = 0; y < kAxisGlyphHeight; ++y)
        for (int x = 0; x < kAxisGlyphWidth; ++x)
            if (kAxisGlyphs[axis][y] & (0x40 >> x)) image.PixelSet(x, y, TBpp32{0xFF202020u});
    return image;
}

CImage32 DrawObject3DToolIcon(int tool) {
    CImage32 image;
    image.Resize(kObject3DToolIconWidth, kObject3DToolIconHeight);
    image.Fill(TBpp32{0xFFF4F4F4u});
    const TBpp32 ink{0xFF202020u};
    const int cx = kObject3DToolIconWidth / 2, cy = kObject3DToolIconHeight / 2;
    if (tool == 0) {
        // An arrow pointing to the top left.
        for (int y = 0; y < 13; ++y)
            for (int x = 0; x <= y / 2 + 1 && x < 8; ++x) Object3DIconDot(image, 8 + x, 3 + y, ink);
    } else if (tool == 1) {
        // Four arrows out from the middle.
        for (int d = -7; d <= 7; ++d) {
            Object3DIconDot(image, cx + d, cy, ink);
            Object3DIconDot(image, cx, cy + d, ink);
        }
        // Heads for the four arms: the tip is the arm's end at distance 7, followed by a row of 3
        // dots at distance 6 and one of 5 at distance 5.
        for (int d = 1; d <= 2; ++d)
            for (int e = -d; e <= d; ++e) {
                Object3DIconDot(image, cx - 7 + d, cy + e, ink);
                Object3DIconDot(image, cx + 7 - d, cy + e, ink);
                Object3DIconDot(image, cx + e, cy - 7 + d, ink);
                Object3DIconDot(image, cx + e, cy + 7 - d, ink);
            }
    } else if (tool == 2) {
        // A ring open at the top right, with its arrow head.
        for (int y = 0; y < kObject3DToolIconHeight; ++y)
            for (int x = 0; x < kObject3DToolIconWidth; ++x) {
                const double r = std::hypot(x - cx + 0.5, y - cy + 0.5);
                // Keeps a band between radius 5.5 and 7 and leaves out the upper right quarter,
                // where the head drawn next goes.
                if (r >= 5.5 && r <= 7.0 && !(x > cx && y < cy)) Object3DIconDot(image, x, y, ink);
            }
        for (int e = 0; e < 4; ++e)
            for (int f = 0; f <= e; ++f) Object3DIconDot(image, cx + 3 + f, cy - 7 + e, ink);
    }
    return image;
}

}  // namespace vuvo
