// CBezierPath: a path of cubic segments built with the drawing commands m, l, c, v and y of PDF and
// PostScript, or fitted through a point list; its export into point lists for the polygon fills, the offset
// points along it, and transforms of all its control points.
//
// Each segment is one CBezier of x and one of y (the two arrays always have the same length) plus a flag that
// marks a segment made by AddM, the start of a new sub-path. The fitting functions and Resize change only the
// two arrays; a segment beyond the end of the flags counts as not starting a sub-path. A straight segment is
// stored as a cubic whose handles sit on its ends.
#pragma once

#include <vector>

#include "core/geometry/rect.h"
#include "tiles/geometry/bezier.h"
#include "tiles/geometry/vector2.h"

namespace vuvo {

class CBezierPath {
public:
    CBezierPath() = default;
    CBezierPath(double x, double y) : cx_(x), cy_(y) {}
    // Copies the segments, flags, current point and view rectangle; the subdivision quality starts at 0.
    CBezierPath(const CBezierPath& other) { Copy(other); }
    // The same as Copy: the target keeps its own subdivision quality.
    CBezierPath& operator=(const CBezierPath& other) {
        Copy(other);
        return *this;
    }

    // Drawing commands: each appends one segment from the current point and moves the current point to the
    // segment's end. AddM makes a zero-length segment at (x, y) flagged as a sub-path start; AddV puts the
    // first handle on the current point, AddY the second handle on the end point.
    void AddM(double x, double y);
    void AddL(double x, double y);
    void AddC(double x1, double y1, double x2, double y2, double x3, double y3);
    void AddV(double x2, double y2, double x3, double y3);
    void AddY(double x1, double y1, double x3, double y3);
    // Moves the current point without adding a segment.
    void SetM(double x, double y) {
        cx_ = x;
        cy_ = y;
    }
    // Appends an all-zero segment with the given flag; the current point stays.
    void AddSide(bool flag);

    // Removes every segment and flag and resets the subdivision quality; current point and view rectangle
    // stay.
    void Clear();
    void Copy(const CBezierPath& source);

    int Count() const { return static_cast<int>(x_.size()); }
    std::vector<CBezier>& X() { return x_; }
    std::vector<CBezier>& Y() { return y_; }
    const std::vector<CBezier>& X() const { return x_; }
    const std::vector<CBezier>& Y() const { return y_; }
    // Segment i's coordinate, or null for an index outside the path.
    CBezier* X(int i) { return Has(i) ? &x_[i] : nullptr; }
    CBezier* Y(int i) { return Has(i) ? &y_[i] : nullptr; }
    const CBezier* X(int i) const { return Has(i) ? &x_[i] : nullptr; }
    const CBezier* Y(int i) const { return Has(i) ? &y_[i] : nullptr; }
    bool IsSubPathStart(int i) const { return i >= 0 && i < static_cast<int>(flags_.size()) && flags_[i]; }
    double CurrentX() const { return cx_; }
    double CurrentY() const { return cy_; }

    // Segment i's length by n chords; 0 for an index outside the path.
    double Length(int i, int n) const;
    // Segment i at t; false, writing nothing, for an index outside the path.
    bool GetPos(int i, double t, double* x, double* y) const;

    // When the view rectangle is not null, the outline export gives one subdivision to every segment whose
    // control points lie outside the area from (0, 0) of its width and height.
    void SetViewRect(const NRECT* rect) { view_ = *rect; }
    const NRECT& ViewRect() const { return view_; }
    // Quality 1 triples every subdivision count; any other value acts as 0.
    void SetSubdivQuality(int q) { quality_ = q; }
    int SubdivQuality() const { return quality_; }
    // Sets the number of segments; new ones are all zero. The flags are left as they are.
    void Resize(int n);

    // The pixels of the control points (truncated toward zero) of the whole path, or of segment i; null
    // when there is none.
    NRECT PathRect() const;
    NRECT PathRect(int i) const;

    // Subdivision counts of segment i from its 5-chord length L: 5 up to L = 40, then L / 10. The form with
    // a default gives 1 below L = 4, the default up to 15, L / 5 up to 30, then L / 10. Both are tripled at
    // quality 1; an index outside the path gives 0.
    int SubdivNum(int i) const;
    int SubdivNum(int i, int def) const;

    // Appends segment i's points: its start point first when the list is empty, then its end for a straight
    // segment, or its SubdivNum(i) points at t = k / n, k = 1 .. n, for a curve.
    void PushVertex(int i, CPointList& list) const;
    // All segments into one list (not cleared first); sub-paths are joined through their m points.
    void ExportVertex(CPointList& list) const;
    // One list per sub-path: the outer list is cleared and starts with one empty list, and every sub-path
    // start opens a new one. A path that starts with AddM therefore gives an empty first list.
    void ExportVertex(std::vector<CPointList>& lists) const;

    // Curve fitting (segments replaced, flags untouched, current point unchanged). CreateShape: a closed
    // curve through 3 or more points, handles 0.35·k of the chord along the neighbours' chords. CreateStroke:
    // an open curve through 2 or more points with predicted end neighbours, handles 0.3·k of the chord (none
    // for 2 points). CreateStroke2: the same, but a point where the path turns by more than 45 degrees keeps
    // its handle on the anchor, and corners[i] is set where it turns by more than 110 degrees.
    void CreateShape(const CPointList& points, double k);
    void CreateStroke(const CPointList& points, double k);
    void CreateStroke2(const CPointList& points, double k, std::vector<bool>& corners);

    // The point at distance d from segment i at t along the normal (-v.y, v.x) of the travel direction v;
    // with y downwards a positive d lies to the right. t >= 1 moves on to the next segment when there is one.
    // v runs to the point at t + 0.001, also at t = 1 on the last segment: where that segment ends with a zero
    // tangent (a straight segment, AddY) the extrapolated point backs off and the offset lands on the other
    // side. False, writing nothing, for an index outside the path.
    bool Vertical(int i, double t, double d, double* x, double* y) const;

    bool ManyParts() const;

    // Transforms of every control point; the current point stays. Rotate turns about the origin; MoveCenter
    // moves the mean of all control points to the origin.
    void Move(double dx, double dy);
    void Mul(double sx, double sy);
    void Rotate(double angle);
    void MoveCenter();

private:
    bool Has(int i) const { return i >= 0 && i < Count(); }
    bool IsStraight(int i) const { return x_[i].IsLinear() && y_[i].IsLinear(); }
    void Append(const CBezier& x, const CBezier& y, bool flag, double endX, double endY);
    void FitOpen(const CPointList& points, double k, std::vector<bool>* corners);

    int quality_ = 0;
    double cx_ = 0.0;
    double cy_ = 0.0;
    NRECT view_;
    std::vector<CBezier> x_;
    std::vector<CBezier> y_;
    std::vector<bool> flags_;
};

// The point of the path nearest to (x, y): six samples per segment pick the segment, then a fine search over
// it picks t. Returns the distance; an empty path gives 0 with segment 0 and t 0.
double NearestPos(const CBezierPath* path, double x, double y, int* segment, double* t);
// The last segment whose x range (p0 <= x < p3) holds x, or segment 0, and on it the t whose point is nearest
// in x alone. Returns that horizontal distance (y is not used).
double NearestPosX(const CBezierPath* path, double x, double y, int* segment, double* t);

}  // namespace vuvo
