// Operations on a whole point list, written over the point type: turning every point about a centre,
// recognising an axis-aligned rectangle, and the turning sense of a closed polygon.
//
// Angles are in radians; with y downwards a positive angle turns clockwise on screen.
#pragma once

#include <cmath>
#include <vector>

namespace vuvo {

// Rotates every point about (cx, cy): x' = (x - cx)·cos a - (y - cy)·sin a + cx, and the same for y.
template <class P>
void Rotate(std::vector<P>& points, double cx, double cy, double angle) {
    if (points.empty()) return;
    double c = std::cos(angle), s = std::sin(angle);
    for (P& p : points) {
        double dx = p.x - cx, dy = p.y - cy;
        p.x = dx * c - dy * s + cx;
        p.y = dx * s + dy * c + cy;
    }
}

// True when the list is exactly 4 points forming an axis-aligned rectangle (exact comparison), traversed
// either starting along x or starting along y. The outputs are the top-left corner and a non-negative size;
// on false they are left untouched.
template <class P>
bool IsRect(const std::vector<P>& points, double* x, double* y, double* w, double* h) {
    if (points.size() != 4) return false;
    const P &p0 = points[0], &p1 = points[1], &p2 = points[2], &p3 = points[3];
    bool found = false;
    double rx = 0.0, ry = 0.0, rw = 0.0, rh = 0.0;
    if (p0.y == p1.y && p2.y == p3.y && p1.x == p2.x && p0.x == p3.x) {
        rx = p0.x;
        ry = p0.y;
        rw = p1.x - p0.x;
        rh = p3.y - p0.y;
        found = true;
    }
    // A degenerate list can match both patterns; the one starting along y then decides.
    if (p0.x == p1.x && p2.x == p3.x && p1.y == p2.y && p0.y == p3.y) {
        rx = p0.x;
        ry = p0.y;
        rw = p3.x - p0.x;
        rh = p1.y - p0.y;
        found = true;
    }
    if (!found) return false;
    if (rw < 0.0) {
        rx += rw;
        rw = -rw;
    }
    if (rh < 0.0) {
        ry += rh;
        rh = -rh;
    }
    *x = rx;
    *y = ry;
    *w = rw;
    *h = rh;
    return true;
}

// Turning sense of a closed polygon by a vote of its corners: each corner's cross product of the incoming
// and outgoing edge counts +1 when positive and -1 when negative. A positive sum (clockwise on screen, y
// downwards) gives -1, a negative sum gives 1, a tie or fewer than 3 points gives 0.
template <class P>
int ClockWise(const std::vector<P>& points) {
    size_t n = points.size();
    if (n < 3) return 0;
    int votes = 0;
    for (size_t i = 0; i < n; ++i) {
        const P& a = points[i];
        const P& b = points[(i + 1) % n];
        const P& c = points[(i + 2) % n];
        double cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
        if (cross > 0.0) ++votes;
        if (cross < 0.0) --votes;
    }
    if (votes > 0) return -1;
    if (votes < 0) return 1;
    return 0;
}

}  // namespace vuvo
