// The polygon edge list: building it, its per-edge slope and direction, and the 16-row band selection.
#include "tiles/polygon/polygon_sides.h"

#include <cmath>

namespace vuvo {

bool CPolySides::Add(CVector2<double>* p0, CVector2<double>* p1) {
    TPolySide s;
    s.p0 = p0;
    s.p1 = p1;
    sides_.push_back(s);
    return true;
}

// Reads the points as they are now, so it must run again after a point moves or an edge is added.
// An edge from (0, 0) to (10, 4) gets slope 2.5, moreHorizontal and downward.
void CPolySides::CalcSideInfo() {
    for (TPolySide& s : sides_) {
        const double dx = s.p1->x - s.p0->x;
        const double dy = s.p1->y - s.p0->y;
        s.slope = dy == 0.0 ? 0.0 : dx / dy;
        s.moreHorizontal = std::fabs(dx) > std::fabs(dy);
        s.downward = s.p1->y > s.p0->y;
    }
}

// The copies in dst carry slope 0 until CalcSideInfo runs on dst, as ScanBands does. dst must be
// another list, since appending to sides_ would invalidate this loop.
void CPolySides::AddInside(CPolySides& dst, double y, double h) const {
    for (const TPolySide& s : sides_)
        if (SideMeetsBand(*s.p0, *s.p1, y, h)) dst.Add(s.p0, s.p1);
}

bool CPolySides::FindIntersection(int i, double y, double* x) const {
    if (i < 0 || i >= Count()) return false;
    // The nudge is added here, so callers pass the plain y, whereas CrossSide itself expects it
    // already added.
    return CrossSide(sides_[static_cast<size_t>(i)], y + kScanNudge, x);
}

bool CPolySides::Get(int i, CVector2<double>** p0, CVector2<double>** p1, double* slope) const {
    if (i < 0 || i >= Count()) return false;
    const TPolySide& s = sides_[static_cast<size_t>(i)];
    *p0 = s.p0;
    *p1 = s.p1;
    *slope = s.slope;
    return true;
}

bool CPolySides::Get(int i, CVector2<double>** p0, CVector2<double>** p1, bool* downward) const {
    if (i < 0 || i >= Count()) return false;
    const TPolySide& s = sides_[static_cast<size_t>(i)];
    *p0 = s.p0;
    *p1 = s.p1;
    *downward = s.downward;
    return true;
}

}  // namespace vuvo
