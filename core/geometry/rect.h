// Rectangles: NRECT, the integer rectangle passed around for dirty, clip, selection and blit areas, and
// FRECT, its twin in doubles for geometry; plus grid alignment, aspect fitting, the box of a rotated
// rectangle and the split of one rectangle minus another.
//
// NRECT covers columns x .. x + w - 1 and rows y .. y + h - 1. All four fields 0 is the null rectangle
// ("no area"); a rectangle of width or height 0 with a non-zero corner is empty but not null. Edge sums are
// formed in 64 bits, so rectangles near the int limits compare without overflow.
#pragma once

#include <vector>

namespace vuvo {

struct NRECT {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;

    NRECT() = default;
    NRECT(int x_, int y_, int w_, int h_) : x(x_), y(y_), w(w_), h(h_) {}

    void Set(int x_, int y_, int w_, int h_) {
        x = x_;
        y = y_;
        w = w_;
        h = h_;
    }
    void Set(const NRECT* o) { *this = *o; }
    void SetNull() { Set(0, 0, 0, 0); }
    bool IsNull() const { return x == 0 && y == 0 && w == 0 && h == 0; }
    // The rectangle is exactly the whole of a w x h image.
    bool Same(int w_, int h_) const { return x == 0 && y == 0 && w == w_ && h == h_; }
    bool Same(const NRECT* o) const { return *this == *o; }
    // (x + m, y + m, w - 2m, h - 2m).
    void SetMargin(int x_, int y_, int w_, int h_, int m);

    bool Inside(int px, int py) const;
    // o lies wholly inside this rectangle.
    bool Inside(const NRECT* o) const;
    // True only when neither the columns nor the rows of o and this rectangle meet. Columns meet when
    // x <= o.x + o.w and o.x < x + w (a closed test on one side, kept as the callers expect it).
    bool Outside(const NRECT* o) const;
    // This rectangle becomes a intersected with b; the null rectangle when that has no area (sharing an
    // edge gives null).
    void GetAnd(const NRECT* a, const NRECT* b);
    // Limits the rectangle to (0, 0, w, h). A rectangle wholly right of or below the area keeps its corner
    // and gets a zero size.
    void Clip(int cw, int ch);
    // The rectangle overlaps (0, 0, w, h).
    bool HitTest(int cw, int ch) const;
    // Grows the rectangle outward to a grid of n (or nx by ny) pixels; null stays null. A grid size below 1
    // leaves that axis as it is.
    void Align(int n) { Align(n, n); }
    void Align(int nx, int ny);
    // Grows by dx on the left and right and dy on top and bottom; null stays null.
    void Extend(int dx, int dy);
    // Divides all four fields by n, truncating toward zero; n = 0 changes nothing.
    void Div(int n);
    // Grows to the bounding box of both; a null o changes nothing, a null rectangle becomes o.
    void Add(const NRECT* o);
    void Add(int px, int py);

    friend bool operator==(const NRECT&, const NRECT&) = default;
};

// The double twin of NRECT. Null is w < 0 or h < 0 (w = h = -1 after SetNull), so a 0 x 0 rectangle
// around one point is a real rectangle.
struct FRECT {
    double x = 0.0;
    double y = 0.0;
    double w = -1.0;
    double h = -1.0;

    FRECT() = default;
    FRECT(double x_, double y_, double w_, double h_) : x(x_), y(y_), w(w_), h(h_) {}

    void Set(double x_, double y_, double w_, double h_) {
        x = x_;
        y = y_;
        w = w_;
        h = h_;
    }
    void SetNull() { Set(0.0, 0.0, -1.0, -1.0); }
    bool IsNull() const { return w < 0.0 || h < 0.0; }
    // A null rectangle becomes (px, py, 0, 0); otherwise it grows to include the point, edges closed (a
    // point exactly on the right edge changes nothing).
    void Add(double px, double py);

    friend bool operator==(const FRECT&, const FRECT&) = default;
};

// v rounded down to a multiple of n, toward minus infinity (-3 with n = 4 gives -4). n < 1 gives v.
int RectPosAlign(int v, int n);
// v rounded up to a multiple of n. n < 1 gives v.
int RectSizeAlign(int v, int n);

// out = (0, 0, fw, fh): the largest rectangle of aspect cw : ch that fits the box w x h. The box comes first,
// the content size second. Sizes that cannot be represented are limited to the int range.
void FitRect(int w, int h, int cw, int ch, NRECT* out);

// Width and height of the axis-aligned box around r's w x h turned by angle (radians) about its centre.
// Only r's size is used.
void MinRotRect(const NRECT* r, double angle, double* outW, double* outH);

// Appends to out the pieces of a not covered by b, stores in *kind which case applied (0 .. 7) and answers
// whether out received anything to process (false only when a equals b). Pieces may have a zero or negative
// size where b reaches beyond a; callers skip those. When b lies inside a without touching its right or
// bottom edge (kind 3), or covers it (kind 7), a is appended whole.
bool DifRect(const NRECT* a, const NRECT* b, std::vector<NRECT>& out, int* kind);

}  // namespace vuvo
