/*
 * Draws the program's tool cursors in code and registers them with the Screen under fixed indexes.
 * LoadProgramCursors walks the index list, DrawProgramCursor looks up the design of each index,
 * and a CursorPen draws its sign and badge into a 32 x 32 image, once as a white halo and once in
 * black. The image and its hot spot then become a cursor handle. The index list and the design
 * table must agree, and the hot spots must agree with the coordinates of the signs.
 */
#include "ui/main/startup/cursors.h"

#include <cmath>
#include <cstdlib>

#include "toolkit/custom_cursor.h"
#include "toolkit/screen.h"

namespace vuvo {

// The indexes run from 5 to 66 without 7 and 59. Each one needs a row in kCursorDesigns, otherwise
// LoadProgramCursors would build its cursor from the 1 x 1 fallback image.
const int kProgramCursorIndexes[kProgramCursorCount] = {
    5,  6,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25,
    26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45,
    46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 60, 61, 62, 63, 64, 65, 66,
};

namespace {

// Strokes keep to coordinates 1 to 30, so the halo, one pixel wider on each side, still fits into
// 0 to 31. New signs and badges have to respect the same range.
constexpr int kCursorSide = 32;

// A new sign needs a case in DrawCursorSign, and one in CursorFromCorner too if it points from the
// top-left corner.
enum class CursorSign {
    Brush, Eraser, Select, Bucket, Wand, Zoom, Spoit, Ruler, Stamp, StampGet, Range, Move, Gradation, Cross,
    Layer, Rope, Polygon, Ellipse, Path, PathWidth, Rotate, ArrowsLR, ArrowsUD, Hand, Clip, Mask, Link
};
// Badges tell apart cursors that share a sign: 34, 35 and 36 are all the rope, with no badge, a
// plus and a minus.
enum class CursorBadge { None, Plus, Minus, Copy, Disabled, Enabled, Second, Vertical, Text, Texture };

struct CursorDesign {
    int index;
    CursorSign sign;
    CursorBadge badge;
};

// Rows are found by their index field and not by their position, so their order does not matter;
// with a duplicate index the first row would win.
constexpr CursorDesign kCursorDesigns[kProgramCursorCount] = {
    {5, CursorSign::Brush, CursorBadge::None},        {6, CursorSign::Eraser, CursorBadge::None},
    {8, CursorSign::Select, CursorBadge::None},       {9, CursorSign::Select, CursorBadge::Plus},
    {10, CursorSign::Select, CursorBadge::Minus},     {11, CursorSign::Bucket, CursorBadge::None},
    {12, CursorSign::Wand, CursorBadge::None},        {13, CursorSign::Wand, CursorBadge::Plus},
    {14, CursorSign::Wand, CursorBadge::Minus},       {15, CursorSign::Zoom, CursorBadge::Plus},
    {16, CursorSign::Zoom, CursorBadge::Minus},       {17, CursorSign::Spoit, CursorBadge::None},
    {18, CursorSign::Ruler, CursorBadge::None},       {19, CursorSign::Stamp, CursorBadge::None},
    {20, CursorSign::StampGet, CursorBadge::None},    {21, CursorSign::Range, CursorBadge::None},
    {22, CursorSign::Range, CursorBadge::Plus},       {23, CursorSign::Range, CursorBadge::Minus},
    {24, CursorSign::Brush, CursorBadge::Disabled},   {25, CursorSign::Move, CursorBadge::None},
    {26, CursorSign::Ruler, CursorBadge::Second},     {27, CursorSign::Gradation, CursorBadge::None},
    {28, CursorSign::Brush, CursorBadge::Vertical},   {29, CursorSign::Cross, CursorBadge::None},
    {30, CursorSign::Brush, CursorBadge::Text},       {31, CursorSign::Move, CursorBadge::Second},
    {32, CursorSign::Move, CursorBadge::Copy},        {33, CursorSign::Layer, CursorBadge::None},
    {34, CursorSign::Rope, CursorBadge::None},        {35, CursorSign::Rope, CursorBadge::Plus},
    {36, CursorSign::Rope, CursorBadge::Minus},       {37, CursorSign::Polygon, CursorBadge::None},
    {38, CursorSign::Polygon, CursorBadge::Plus},     {39, CursorSign::Polygon, CursorBadge::Minus},
    {40, CursorSign::Ellipse, CursorBadge::None},     {41, CursorSign::Ellipse, CursorBadge::Plus},
    {42, CursorSign::Ellipse, CursorBadge::Minus},    {43, CursorSign::Path, CursorBadge::None},
    {44, CursorSign::Path, CursorBadge::Copy},        {45, CursorSign::Path, CursorBadge::Plus},
    {46, CursorSign::Path, CursorBadge::Minus},       {47, CursorSign::PathWidth, CursorBadge::None},
    {48, CursorSign::Path, CursorBadge::Second},      {49, CursorSign::Move, CursorBadge::Vertical},
    {50, CursorSign::PathWidth, CursorBadge::Plus},   {51, CursorSign::PathWidth, CursorBadge::Minus},
    {52, CursorSign::Move, CursorBadge::Text},        {53, CursorSign::Rotate, CursorBadge::None},
    {54, CursorSign::ArrowsLR, CursorBadge::None},    {55, CursorSign::ArrowsUD, CursorBadge::None},
    {56, CursorSign::Stamp, CursorBadge::Texture},    {57, CursorSign::Hand, CursorBadge::None},
    {58, CursorSign::Rotate, CursorBadge::Second},    {60, CursorSign::Clip, CursorBadge::Enabled},
    {61, CursorSign::Clip, CursorBadge::Disabled},    {62, CursorSign::Mask, CursorBadge::Enabled},
    {63, CursorSign::Mask, CursorBadge::Disabled},    {64, CursorSign::Link, CursorBadge::Enabled},
    {65, CursorSign::Link, CursorBadge::Disabled},    {66, CursorSign::Link, CursorBadge::Copy},
};

// Draws in two passes: a white halo first, then the black strokes over it.
class CursorPen {
public:
    explicit CursorPen(CImage32& image) : image_(image) {}
    void Dot(int x, int y) { Plot(x, y); }
    // Bresenham's line for any direction, with both ends drawn; equal ends give a single dot. From
    // (0, 0) to (3, 1) the error starts at 3 - 1 = 2 and the dots are (0, 0), (1, 0), (2, 1) and
    // (3, 1).
    void Line(int x0, int y0, int x1, int y1) {
        const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
        const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
        int err = dx + dy;
        for (;;) {
            Plot(x0, y0);
            if (x0 == x1 && y0 == y1) break;
            // Both tests below use this one value, taken before the error changes, so a single
            // round may step on both axes and move diagonally.
            const int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x0 += sx;
            }
            if (e2 <= dx) {
                err += dx;
                y0 += sy;
            }
        }
    }
    // Both corners are included, so 19 to 27 is nine pixels wide. The corner pixels are plotted
    // twice, which changes nothing.
    void Rect(int x0, int y0, int x1, int y1) {
        Line(x0, y0, x1, y0);
        Line(x1, y0, x1, y1);
        Line(x1, y1, x0, y1);
        Line(x0, y1, x0, y0);
    }
    // Joins 48 short chords, starting at the rightmost point. The last step is the full turn and
    // rounds back to that point, which closes the outline.
    void Ellipse(int cx, int cy, int rx, int ry) {
        int lastX = cx + rx, lastY = cy;
        for (int step = 1; step <= 48; ++step) {
            const double a = step * 6.283185307179586 / 48;
            const int x = cx + static_cast<int>(std::lround(rx * std::cos(a)));
            const int y = cy + static_cast<int>(std::lround(ry * std::sin(a)));
            Line(lastX, lastY, x, y);
            lastX = x;
            lastY = y;
        }
    }
    void SetHalo(bool halo) { halo_ = halo; }

private:
    void Plot(int x, int y) {
        if (halo_) {
            // Each dot of the halo pass becomes a 3 x 3 white block, which leaves a one pixel rim
            // around the later black stroke and keeps it visible on dark backgrounds.
            for (int j = -1; j <= 1; ++j)
                for (int i = -1; i <= 1; ++i) {
                    // Only pixels that are still transparent turn white, so a halo never covers
                    // anything drawn before it.
                    if (image_.PixelGet(x + i, y + j).A() == 0) image_.PixelSet(x + i, y + j, Bpp32(0xFFFFFFFFu));
                }
        } else {
            // The black pass writes without a test, since it has to replace the white laid down
            // under the stroke.
            image_.PixelSet(x, y, Bpp32(0xFF000000u));
        }
    }
    CImage32& image_;
    bool halo_ = true;
};

// The sign around the hot spot (15, 15) or from the top-left corner, and the badge at the lower right.
void DrawCursorSign(CursorPen& pen, CursorSign sign) {
    // The arms stop at 13 and start again at 17. Their halos reach 14 and 16, so the cross hair by
    // itself leaves the hot pixel (15, 15) transparent.
    auto crossHair = [&pen] {
        pen.Line(15, 10, 15, 13);
        pen.Line(15, 17, 15, 20);
        pen.Line(10, 15, 13, 15);
        pen.Line(17, 15, 20, 15);
    };
    switch (sign) {
    case CursorSign::Brush: crossHair(); pen.Ellipse(15, 15, 7, 7); break;
    case CursorSign::Eraser: crossHair(); pen.Rect(8, 8, 22, 22); break;
    case CursorSign::Select: crossHair(); pen.Line(22, 6, 26, 6); pen.Line(26, 6, 26, 10); break;
    case CursorSign::Bucket: crossHair(); pen.Rect(19, 4, 27, 12); pen.Line(18, 12, 16, 16); break;
    case CursorSign::Wand: pen.Line(15, 15, 25, 25); pen.Line(11, 9, 11, 13); pen.Line(9, 11, 13, 11); break;
    // The lens is centred on (13, 13), yet the hot spot stays at (15, 15), which is still inside
    // it. The handle starts at (19, 19), where the circle crosses its diagonal.
    case CursorSign::Zoom: pen.Ellipse(13, 13, 8, 8); pen.Line(19, 19, 26, 26); break;
    // The tip at (2, 29) is the hot spot that DrawProgramCursor sets for this sign; moving one
    // means moving the other.
    case CursorSign::Spoit: pen.Line(2, 29, 14, 17); pen.Rect(14, 12, 19, 17); pen.Line(19, 12, 24, 7); break;
    case CursorSign::Ruler: crossHair(); pen.Line(4, 26, 26, 26); pen.Line(8, 24, 8, 26); pen.Line(14, 24, 14, 26); break;
    case CursorSign::Stamp: crossHair(); pen.Rect(19, 20, 27, 23); pen.Line(23, 16, 23, 20); break;
    case CursorSign::StampGet: crossHair(); pen.Ellipse(23, 22, 4, 4); break;
    case CursorSign::Range: crossHair(); pen.Rect(19, 19, 27, 25); break;
    case CursorSign::Move:
        pen.Line(15, 3, 15, 27); pen.Line(3, 15, 27, 15);
        pen.Line(12, 6, 15, 3); pen.Line(18, 6, 15, 3); pen.Line(12, 24, 15, 27); pen.Line(18, 24, 15, 27);
        pen.Line(6, 12, 3, 15); pen.Line(6, 18, 3, 15); pen.Line(24, 12, 27, 15); pen.Line(24, 18, 27, 15);
        break;
    case CursorSign::Gradation: crossHair(); pen.Rect(18, 20, 28, 26); pen.Line(20, 22, 26, 22); break;
    case CursorSign::Cross: pen.Line(15, 4, 15, 26); pen.Line(4, 15, 26, 15); break;
    // The two lines from (1, 1) form the arrow head, and its tip is the corner hot spot. Clip,
    // Mask and Link start with the same two lines.
    case CursorSign::Layer: pen.Line(1, 1, 1, 14); pen.Line(1, 1, 10, 10); pen.Rect(16, 16, 26, 24); pen.Rect(19, 19, 29, 27); break;
    case CursorSign::Rope: crossHair(); pen.Ellipse(23, 21, 5, 3); pen.Line(21, 24, 19, 28); break;
    case CursorSign::Polygon: crossHair(); pen.Line(19, 26, 22, 19); pen.Line(22, 19, 28, 23); pen.Line(28, 23, 19, 26); break;
    case CursorSign::Ellipse: crossHair(); pen.Ellipse(23, 22, 5, 3); break;
    case CursorSign::Path: pen.Line(1, 1, 1, 16); pen.Line(1, 1, 12, 12); pen.Line(1, 16, 12, 12); break;
    case CursorSign::PathWidth: pen.Line(1, 1, 1, 16); pen.Line(1, 1, 12, 12); pen.Line(16, 20, 28, 20); pen.Line(16, 26, 28, 26); break;
    case CursorSign::Rotate:
        pen.Ellipse(15, 15, 9, 9); pen.Line(24, 15, 21, 11); pen.Line(24, 15, 27, 11); break;
    case CursorSign::ArrowsLR: pen.Line(4, 15, 26, 15); pen.Line(4, 15, 8, 11); pen.Line(4, 15, 8, 19); pen.Line(26, 15, 22, 11); pen.Line(26, 15, 22, 19); break;
    case CursorSign::ArrowsUD: pen.Line(15, 4, 15, 26); pen.Line(15, 4, 11, 8); pen.Line(15, 4, 19, 8); pen.Line(15, 26, 11, 22); pen.Line(15, 26, 19, 22); break;
    case CursorSign::Hand:
        pen.Rect(10, 14, 21, 24);
        // Four fingers, each ending on the top edge of the palm at y = 14.
        for (int x : {11, 14, 17, 20}) pen.Line(x, 7, x, 14);
        break;
    case CursorSign::Clip: pen.Line(1, 1, 1, 14); pen.Line(1, 1, 10, 10); pen.Rect(16, 14, 24, 28); pen.Line(16, 18, 24, 18); break;
    case CursorSign::Mask: pen.Line(1, 1, 1, 14); pen.Line(1, 1, 10, 10); pen.Ellipse(21, 21, 6, 6); break;
    case CursorSign::Link: pen.Line(1, 1, 1, 14); pen.Line(1, 1, 10, 10); pen.Rect(14, 18, 21, 23); pen.Rect(19, 20, 27, 25); break;
    }
}

// Badges stay within x 22 to 30 and y 21 to 30. Some signs reach into that area too, and there the
// black strokes of both simply merge.
void DrawCursorBadge(CursorPen& pen, CursorBadge badge) {
    switch (badge) {
    case CursorBadge::None: break;
    case CursorBadge::Plus: pen.Line(27, 22, 27, 28); pen.Line(24, 25, 30, 25); break;
    case CursorBadge::Minus: pen.Line(24, 25, 30, 25); break;
    case CursorBadge::Copy: pen.Rect(23, 22, 29, 28); pen.Line(26, 23, 26, 27); pen.Line(24, 25, 28, 25); break;
    case CursorBadge::Disabled: pen.Ellipse(26, 25, 4, 4); pen.Line(23, 28, 29, 22); break;
    case CursorBadge::Enabled: pen.Line(23, 25, 25, 28); pen.Line(25, 28, 30, 21); break;
    case CursorBadge::Second: pen.Line(24, 23, 29, 23); pen.Line(29, 23, 24, 29); pen.Line(24, 29, 29, 29); break;
    case CursorBadge::Vertical: pen.Line(27, 21, 27, 30); pen.Line(25, 23, 27, 21); pen.Line(29, 23, 27, 21); break;
    case CursorBadge::Text: pen.Line(23, 22, 30, 22); pen.Line(26, 22, 26, 29); break;
    case CursorBadge::Texture: pen.Dot(24, 24); pen.Dot(27, 24); pen.Dot(30, 24); pen.Dot(24, 27); pen.Dot(27, 27); pen.Dot(30, 27); break;
    }
}

// The arrow-like signs point from the top-left corner; the others aim with their centre.
bool CursorFromCorner(CursorSign sign) {
    // Has to list exactly the signs whose strokes start at (1, 1). One that is left out falls to
    // the default and would aim with (15, 15), away from its tip.
    switch (sign) {
    case CursorSign::Layer:
    case CursorSign::Path:
    case CursorSign::PathWidth:
    case CursorSign::Clip:
    case CursorSign::Mask:
    case CursorSign::Link:
        return true;
    default:
        return false;
    }
}

}  // namespace

// Finds the design by a linear search and returns the finished image with its hot spot. Both
// pointers are written on every path, so neither may be null.
CImage32 DrawProgramCursor(int index, int* hotX, int* hotY) {
    for (const CursorDesign& design : kCursorDesigns) {
        if (design.index != index) continue;
        CImage32 image(kCursorSide, kCursorSide);
        // The halo pass recognises untouched pixels by their zero alpha, so the image has to be
        // cleared before the pen draws.
        image.Fill(Bpp32(0));
        CursorPen pen(image);
        // Sign and badge both go through the halo pass before any black is drawn, so the two get
        // one common rim.
        for (bool halo : {true, false}) {
            pen.SetHalo(halo);
            DrawCursorSign(pen, design.sign);
            DrawCursorBadge(pen, design.badge);
        }
        // The hot spot is (1, 1) for corner signs, (2, 29) for Spoit and (15, 15) for the rest.
        const bool corner = CursorFromCorner(design.sign);
        const bool spoit = design.sign == CursorSign::Spoit;
        *hotX = corner ? 1 : spoit ? 2 : 15;
        *hotY = corner ? 1 : spoit ? 29 : 15;
        return image;
    }
    *hotX = *hotY = 0;
    // An index without a design gives a 1 x 1 image with its hot spot at (0, 0) instead of an
    // error.
    return CImage32(1, 1);
}

// Needs the Screen object to exist already, since each cursor is handed to it at once.
void LoadProgramCursors() {
    for (int index : kProgramCursorIndexes) {
        int x = 0, y = 0;
        const CImage32 image = DrawProgramCursor(index, &x, &y);
        // When no handle could be made the index is skipped, and the loop goes on with the
        // remaining cursors.
        if (HCURSOR cursor = MakeImageCursor(image, x, y)) Screen->SetCursors(index, cursor);
    }
}

}  // namespace vuvo
