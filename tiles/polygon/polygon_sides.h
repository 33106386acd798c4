// CPolySides: the edge list every polygon fill scans, plain and tiled alike. An edge refers to two points of
// a point list the caller holds; the list must outlive the edge list and must not be reallocated while the
// edges are in use (the records keep raw pointers into it).
//
// The crossing rule lives here too, so that every fill samples edges the same way: a sampled line lies
// kScanNudge below the line asked for, which keeps it off vertices on integer and half-integer rows, so a
// vertex shared by two edges is counted once.
#pragma once

#include <vector>

#include "tiles/geometry/vector2.h"

namespace vuvo {

// Added to every sampled line's y.
inline constexpr double kScanNudge = 0.00123456789;

class CPolySides {
public:
    struct TPolySide {
        CVector2<double>* p0 = nullptr;
        CVector2<double>* p1 = nullptr;
        // dx / dy of the edge; 0 for a horizontal edge.
        double slope = 0.0;
        // |dx| > |dy|. Carried for callers; no fill decides anything by it.
        bool moreHorizontal = false;
        // The edge runs towards larger y (downwards on screen).
        bool downward = false;
    };

    CPolySides() = default;

    // Empties the list, keeping its capacity.
    void Clear() { sides_.clear(); }
    // Stores the two pointers only; slope and flags stay zero until CalcSideInfo.
    bool Add(CVector2<double>* p0, CVector2<double>* p1);
    void CalcSideInfo();
    // Appends to dst (pointers only) every edge whose closed y-range meets the closed band [y, y + h].
    void AddInside(CPolySides& dst, double y, double h) const;
    // The crossing x of edge i with the line at y (sampled at y + kScanNudge); false when the edge does not
    // cross it or i is not an edge. Needs CalcSideInfo.
    bool FindIntersection(int i, double y, double* x) const;
    // False, writing nothing, when i is not an edge.
    bool Get(int i, CVector2<double>** p0, CVector2<double>** p1, double* slope) const;
    bool Get(int i, CVector2<double>** p0, CVector2<double>** p1, bool* downward) const;

    int Count() const { return static_cast<int>(sides_.size()); }
    const TPolySide& operator[](int i) const { return sides_[static_cast<size_t>(i)]; }

private:
    std::vector<TPolySide> sides_;
};

// The crossing of one edge with the line sampled at sampleY (already nudged). A horizontal edge never
// crosses; both ends are included. x is measured from the upper end, so both directions of an edge give
// the same value. An edge whose crossing is not a number (an end that is not one) never crosses either:
// such a crossing cannot be sorted and would make spans with reversed ends.
inline bool CrossSide(const CPolySides::TPolySide& s, double sampleY, double* x) {
    const CVector2<double>& a = *s.p0;
    const CVector2<double>& b = *s.p1;
    if (a.y == b.y) return false;
    if (!((a.y >= sampleY && sampleY >= b.y) || (a.y <= sampleY && sampleY <= b.y))) return false;
    const CVector2<double>& upper = a.y < b.y ? a : b;
    const double cross = upper.x + (sampleY - upper.y) * s.slope;
    if (cross != cross) return false;
    *x = cross;
    return true;
}

// The band test of AddInside: the closed y-range of the edge p0 p1 meets [y, y + h].
inline bool SideMeetsBand(const CVector2<double>& p0, const CVector2<double>& p1, double y, double h) {
    return (p0.y >= y && p1.y <= y + h) || (p1.y >= y && p0.y <= y + h);
}

}  // namespace vuvo
