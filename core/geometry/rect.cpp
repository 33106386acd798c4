/*
 * Integer and floating-point rectangle arithmetic on a position plus a size, with right and bottom
 * edges exclusive for the integer kind. Integer edges are computed in 64 bits by Right and Bottom,
 * and results that might not fit go through Saturate, so extreme coordinates stick at the int
 * limits instead of wrapping. Many methods treat a null rectangle as a special case: it stays null
 * when aligned or extended and adds nothing to a union.
 */
#include "core/geometry/rect.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace vuvo {

namespace {

int Saturate(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); }

// Truncation toward zero, limited to the int range; NaN gives 0.
int TruncToInt(double v) {
    // NaN must be caught first: it fails both range tests below and would reach the cast, which is
    // undefined for it.
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return INT_MAX;
    if (v <= -2147483648.0) return INT_MIN;
    return static_cast<int>(v);
}

// C++ division truncates toward zero, so an inexact quotient of operands with different signs is
// lowered by one: -5 / 128 gives 0, then -1.
int64_t FloorDiv(int64_t v, int64_t n) {
    int64_t q = v / n;
    return (v % n != 0 && (v < 0) != (n < 0)) ? q - 1 : q;
}

int64_t Right(const NRECT& r) { return static_cast<int64_t>(r.x) + r.w; }
int64_t Bottom(const NRECT& r) { return static_cast<int64_t>(r.y) + r.h; }

}  // namespace

int RectPosAlign(int v, int n) {
    if (n < 1) return v;
    return Saturate(FloorDiv(v, n) * n);
}

int RectSizeAlign(int v, int n) {
    if (n < 1) return v;
    // Rounds up by negating, flooring and negating back: 130 with n 128 gives floor(-130 / 128) =
    // -2, hence 256. The negation is done in 64 bits because -INT_MIN does not fit an int.
    return Saturate(-FloorDiv(-static_cast<int64_t>(v), n) * n);
}

// Moves each edge inward by m, or outward when m is negative: x 10, w 100, m 5 give x 15, w 90. A
// margin over half the size leaves a negative size, which is not clamped here.
void NRECT::SetMargin(int x_, int y_, int w_, int h_, int m) {
    int64_t m2 = 2 * static_cast<int64_t>(m);
    Set(Saturate(static_cast<int64_t>(x_) + m), Saturate(static_cast<int64_t>(y_) + m), Saturate(w_ - m2),
        Saturate(h_ - m2));
}

bool NRECT::Inside(int px, int py) const { return x <= px && px < Right(*this) && y <= py && py < Bottom(*this); }

bool NRECT::Inside(const NRECT* o) const {
    return o->x >= x && o->y >= y && Right(*o) <= Right(*this) && Bottom(*o) <= Bottom(*this);
}

bool NRECT::Outside(const NRECT* o) const {
    bool columnsMeet = x <= Right(*o) && o->x < Right(*this);
    bool rowsMeet = y <= Bottom(*o) && o->y < Bottom(*this);
    return !columnsMeet && !rowsMeet;
}

void NRECT::GetAnd(const NRECT* a, const NRECT* b) {
    int64_t sx = std::max(a->x, b->x), sy = std::max(a->y, b->y);
    int64_t ex = std::min(Right(*a), Right(*b)), ey = std::min(Bottom(*a), Bottom(*b));
    // Edges that merely touch share no pixel: spans 0 to 10 and 10 to 20 give sx = ex = 10 and a
    // null result.
    if (sx >= ex || sy >= ey) {
        SetNull();
        return;
    }
    Set(static_cast<int>(sx), static_cast<int>(sy), Saturate(ex - sx), Saturate(ey - sy));
}

void NRECT::Clip(int cw, int ch) {
    if (x < 0) {
        // The size shrinks before the position moves, so the right edge stays put: x -20, w 100
        // become x 0, w 80.
        w = Saturate(static_cast<int64_t>(w) + x);
        x = 0;
    }
    if (y < 0) {
        h = Saturate(static_cast<int64_t>(h) + y);
        y = 0;
    }
    if (x >= cw) w = 0;
    if (y >= ch) h = 0;
    // This can turn a zero width negative again: x 300 with cw 200 gives -100, which the last two
    // tests bring back to 0.
    if (Right(*this) > cw) w = Saturate(static_cast<int64_t>(cw) - x);
    if (Bottom(*this) > ch) h = Saturate(static_cast<int64_t>(ch) - y);
    if (w < 0) w = 0;
    if (h < 0) h = 0;
}

bool NRECT::HitTest(int cw, int ch) const { return Right(*this) > 0 && Bottom(*this) > 0 && x < cw && y < ch; }

void NRECT::Align(int nx, int ny) {
    if (IsNull()) return;
    int nxPos = RectPosAlign(x, nx), nyPos = RectPosAlign(y, ny);
    // The size is measured from the aligned position to the old right edge, then rounded up. For x
    // 100, w 60, n 128 that is 160, so 256; rounding 60 alone would give 128 and cut off pixels
    // 128 to 159.
    int nw = RectSizeAlign(Saturate(Right(*this) - nxPos), nx);
    int nh = RectSizeAlign(Saturate(Bottom(*this) - nyPos), ny);
    Set(nxPos, nyPos, nw, nh);
}

void NRECT::Extend(int dx, int dy) {
    if (IsNull()) return;
    Set(Saturate(static_cast<int64_t>(x) - dx), Saturate(static_cast<int64_t>(y) - dy),
        Saturate(w + 2 * static_cast<int64_t>(dx)), Saturate(h + 2 * static_cast<int64_t>(dy)));
}

// Truncates toward zero, so -5 / 128 gives 0 and not -1. Align to n first when the result must
// cover the same area.
void NRECT::Div(int n) {
    if (n == 0) return;
    // INT_MIN / -1 is the one quotient that does not fit.
    auto div = [n](int v) { return Saturate(static_cast<int64_t>(v) / n); };
    Set(div(x), div(y), div(w), div(h));
}

void NRECT::Add(const NRECT* o) {
    if (o->IsNull()) return;
    if (IsNull()) {
        *this = *o;
        return;
    }
    // Growing left or up keeps the far edge where it was, so the later far-edge tests compare
    // against a correct value. Adding x 5, w 30 to x 10, w 10 gives x 5, w 15, then w 30.
    if (o->x < x) {
        w = Saturate(static_cast<int64_t>(w) + x - o->x);
        x = o->x;
    }
    if (o->y < y) {
        h = Saturate(static_cast<int64_t>(h) + y - o->y);
        y = o->y;
    }
    if (Right(*o) > Right(*this)) w = Saturate(Right(*o) - x);
    if (Bottom(*o) > Bottom(*this)) h = Saturate(Bottom(*o) - y);
}

void NRECT::Add(int px, int py) {
    NRECT one(px, py, 1, 1);
    Add(&one);
}

// A point has no extent here, unlike the one-pixel square of the integer version, so the farthest
// points lie exactly on the right and bottom edges.
void FRECT::Add(double px, double py) {
    if (IsNull()) {
        Set(px, py, 0.0, 0.0);
        return;
    }
    if (px < x) {
        w += x - px;
        x = px;
    }
    if (py < y) {
        h += y - py;
        y = py;
    }
    if (px > x + w) w = px - x;
    if (py > y + h) h = py - y;
}

// Finds the largest size with the proportions cw : ch that fits into w x h. For 200 x 100,
// proportions 1 : 1 give 100 x 100, limited by the height, while 4 : 1 give 200 x 50, limited by
// the width. A zero ch or h counts as ratio 1.
void FitRect(int w, int h, int cw, int ch, NRECT* out) {
    double rc = ch == 0 ? 1.0 : static_cast<double>(cw) / ch;
    double rb = h == 0 ? 1.0 : static_cast<double>(w) / h;
    bool heightLimited;
    if (w >= h && cw < ch)
        heightLimited = true;
    else if (w < h && cw >= ch)
        heightLimited = false;
    else
        heightLimited = rb > rc;
    if (heightLimited)
        out->Set(0, 0, TruncToInt(rc * h), h);
    else
        out->Set(0, 0, w, TruncToInt(w / rc));
}

// Turns the four corners about the centre and doubles the largest distance on each axis, which
// works because the corners are symmetric. The angle is in radians; a quarter turn makes 100 x 50
// about 50 x 100.
void MinRotRect(const NRECT* r, double angle, double* outW, double* outH) {
    double hx = 0.5 * r->w, hy = 0.5 * r->h;
    double c = std::cos(angle), s = std::sin(angle);
    const double corners[4][2] = {{hx, hy}, {hx, -hy}, {-hx, -hy}, {-hx, hy}};
    *outW = 0.0;
    *outH = 0.0;
    for (const auto& p : corners) {
        double rx = p[0] * c - p[1] * s;
        double ry = p[0] * s + p[1] * c;
        *outW = std::max(*outW, 2.0 * std::abs(rx));
        *outH = std::max(*outH, 2.0 * std::abs(ry));
    }
}

// Compares b with a, appends rectangles to out without clearing it, and reports the case chosen
// through kind, which may be null. The result is false only when the two are equal, and then
// nothing is appended.
bool DifRect(const NRECT* pa, const NRECT* pb, std::vector<NRECT>& out, int* kind) {
    const NRECT& a = *pa;
    const NRECT& b = *pb;
    int code = 0;
    bool answer = true;
    auto piece = [&out](int64_t x, int64_t y, int64_t w, int64_t h) {
        out.emplace_back(Saturate(x), Saturate(y), Saturate(w), Saturate(h));
    };
    const int64_t ax = a.x, ay = a.y, aR = Right(a), aB = Bottom(a);
    const int64_t bx = b.x, by = b.y, bR = Right(b), bB = Bottom(b);
    auto topBand = [&] { piece(ax, ay, a.w, by - ay); };
    auto bottomBand = [&] { piece(ax, bB, a.w, aB - bB); };
    auto leftColumn = [&] { piece(ax, ay, bx - ax, a.h); };
    auto rightColumn = [&] { piece(bR, ay, aR - bR, a.h); };

    // These flags tell which edges of b fall within a. They rely on the disjoint case being taken
    // first: only then does bR < aR mean that b's right edge is inside a.
    const bool xin = ax <= bx && bx < aR;
    const bool yin = ay <= by && by < aB;
    const bool rin = bR < aR;
    const bool bin = bB < aB;

    if (b.IsNull()) {
        code = 0;
        out.push_back(a);
    } else if (a == b) {
        code = 1;
        answer = false;
    } else if (aB <= by || aR <= bx || bR <= ax || bB <= ay) {
        code = 2;
        out.push_back(a);
    } else if (xin && yin && rin && bin) {
        code = 3;
        out.push_back(a);
    } else if (xin && yin && rin) {
        // b cuts in from one side, leaving a full band or column opposite and a piece on either
        // side of the notch. Where b is flush with an edge of a, a piece has zero width or height.
        code = 4;
        topBand();
        piece(ax, by, bx - ax, aB - by);
        piece(bR, by, aR - bR, aB - by);
    } else if (xin && rin && bin) {
        code = 4;
        bottomBand();
        piece(ax, ay, bx - ax, bB - ay);
        piece(bR, ay, aR - bR, bB - ay);
    } else if (xin && yin && bin) {
        code = 4;
        leftColumn();
        piece(bx, ay, aR - bx, by - ay);
        piece(bx, bB, aR - bx, aB - bB);
    } else if (yin && rin && bin) {
        code = 4;
        rightColumn();
        piece(ax, ay, bR - ax, by - ay);
        piece(ax, bB, bR - ax, aB - bB);
    } else if (xin && yin && !rin && !bin) {
        // b covers one corner, leaving an L in two pieces. With a 0, 0, 100, 100 and b 60, 40,
        // 100, 100 they are 0, 0, 100, 40 and 0, 40, 60, 60.
        code = 5;
        topBand();
        piece(ax, by, bx - ax, aB - by);
    } else if (xin && bin && !yin && !rin) {
        code = 5;
        bottomBand();
        piece(ax, ay, bx - ax, bB - ay);
    } else if (yin && rin && !xin && !bin) {
        code = 5;
        topBand();
        piece(bR, by, aR - bR, aB - by);
    } else if (rin && bin && !xin && !yin) {
        code = 5;
        bottomBand();
        piece(bR, ay, aR - bR, bB - ay);
    } else if (ay < by || aB > bB) {
        // The earlier cases are gone, so here b spans the full width of a, leaving bands above and
        // below; in the next case it spans the full height, leaving columns.
        code = 6;
        if (ay < by) topBand();
        if (aB > bB) bottomBand();
    } else if (ax < bx || aR > bR) {
        code = 6;
        if (ax < bx) leftColumn();
        if (aR > bR) rightColumn();
    } else {
        code = 7;
        out.push_back(a);
    }
    if (kind) *kind = code;
    return answer;
}

}  // namespace vuvo
