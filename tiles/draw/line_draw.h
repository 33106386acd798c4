// One-pixel lines between points given in doubles: aliased lines (DrawLine), anti-aliased lines whose
// opacity runs from one end's value to the other's (DrawLineAA), a two-pixel-wide anti-aliased line
// (DrawLineAA2) and a one-pixel circle outline (DrawLineCircle), on plain 32-bit images (window surfaces
// included) and on tiled images. Also CDrawLineBuffer, a counter record of the brush engine.
//
// Every line is first clipped with ClipLine against (0, 0, width, height) and then walked one pixel at a
// time along its major axis; the minor coordinate is not clipped, so pixels outside come up and are dropped
// one by one. The answer is false when nothing of the line lies inside the target, true otherwise (also when
// no pixel ends up drawn). Pixels are composited with PixelSetDA (onto possibly transparent pixels). On a
// tiled image a pixel over an absent cell whose fill value already equals the colour is skipped, so a line
// never makes a tile just to store the fill value.
#pragma once

#include <cstdint>

#include "core/image/image32.h"
#include "core/pixel/pixel.h"
#include "tiles/tile/image_tile.h"

namespace vuvo {

// Aliased: the pixels (x, trunc(y + 0.5)) of the major-axis walk, starting at trunc(x0 + 0.5).
bool DrawLine(CImage32* img, double x0, double y0, double x1, double y1, TBpp32 color, unsigned char opacity);
bool DrawLine(CImageTile32* img, double x0, double y0, double x1, double y1, TBpp32 color, unsigned char opacity);
bool DrawLine(CImageTile1* img, double x0, double y0, double x1, double y1, TBpp1 color, unsigned char opacity);

// Anti-aliased: each step draws two pixels across the minor axis, split by the 16.16 fraction of the minor
// coordinate. The opacity runs from opacity0 at (x0, y0) to opacity1 at (x1, y1) over the clipped line.
bool DrawLineAA(CImage32* img, double x0, double y0, unsigned char opacity0, double x1, double y1,
                unsigned char opacity1, TBpp32 color);
bool DrawLineAA(CImageTile8* img, double x0, double y0, unsigned char opacity0, double x1, double y1,
                unsigned char opacity1, TBpp8 color);
bool DrawLineAA(CImageTile32* img, double x0, double y0, unsigned char opacity0, double x1, double y1,
                unsigned char opacity1, TBpp32 color);

// Two anti-aliased lines between whole-numbered ends, the second moved one pixel across the major direction.
// The answer is that of the second line.
bool DrawLineAA2(CImage32* img, double x0, double y0, double x1, double y1, TBpp32 color, unsigned char opacity);

// A one-pixel circle outline around the pixel (cx, cy): 3 pi r steps of the angle, each pixel drawn once.
// A radius of 0 draws nothing. Always true.
bool DrawLineCircle(CImage32* img, int cx, int cy, int r, TBpp32 color, unsigned char opacity);

// Coverage counters of the brush engine; nothing here fills them.
class CDrawLineBuffer {
public:
    static constexpr int kNone = -99999;

    unsigned char coverageX[20];
    unsigned char coverageY[20];
    int firstX, firstY;
    int threshold = 1;
    int secondX, secondY;

    CDrawLineBuffer() { Initialize(); }
    // Both counter rows zero and both positions none; the threshold stays.
    void Initialize();
    void ClearCoverageX();
    void ClearCoverageY();
    // The sum of the row's counters reaches the threshold.
    bool IsCoveredX() const;
    bool IsCoveredY() const;
};

}  // namespace vuvo
