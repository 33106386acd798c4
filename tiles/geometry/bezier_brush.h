// CBezierBrush: a Bezier path drawn as a stroke whose width follows a pressure, exported as one closed
// outline polygon for the polygon fills. Pressures are fractions 0 .. 1.
//
// The outline runs forward along the path on the left of travel (offset -width) and back along the right
// (offset +width); its ends are straight cuts across the path. The caps and join are stored for the callers
// but do not shape the outline.
#pragma once

#include <vector>

#include "tiles/geometry/bezier_path.h"

namespace vuvo {

// Only the kinds in use are listed; 0 is the default of a new brush.
enum class TBrushCap : int { None = 0 };
enum class TBrushJoin : int { None = 0 };

class CBezierBrush : public CBezierPath {
public:
    CBezierBrush() = default;
    CBezierBrush(double x, double y) : CBezierPath(x, y) {}

    // Linear from s at the start of an n-segment path to e at its end, at segment i, parameter t.
    static double Pressure(int i, double t, int n, double e, double s);
    // From a at the start through b at the middle to c at the end.
    static double PressureM(int i, double t, int n, double a, double b, double c);
    // (1 - t)·a + t·b.
    static double Pressure2(double t, double a, double b);
    // w·k at pressure 0, w at pressure 1; not clamped.
    static double BrushWidth(double w, double p, double k) { return w * p + (1.0 - p) * w * k; }

    void SetCapJoin(TBrushCap start, TBrushCap end, TBrushJoin join) {
        startCap_ = start;
        endCap_ = end;
        join_ = join;
    }
    TBrushCap StartCap() const { return startCap_; }
    TBrushCap EndCap() const { return endCap_; }
    TBrushJoin Join() const { return join_; }

    // The outline with half-width w·PressureM(a, b, c) along the path. The list is cleared first; returns
    // its point count, 0 for a path without segments.
    int ExportBrushPressure(CPointList& out, double w, double a, double b, double c) const;
    // The outline with one pressure per path point (Count() + 1 values), interpolated along each segment,
    // half-width BrushWidth(w, pressure, k). A path without segments or a pressure list of another length
    // returns 0 and leaves the list as it was.
    int ExportBrushPressure(CPointList& out, double w, double k, const std::vector<double>& pressures) const;

private:
    template <class WidthAt>
    int ExportOutline(CPointList& out, int def, WidthAt widthAt) const;

    TBrushCap startCap_ = TBrushCap::None;
    TBrushCap endCap_ = TBrushCap::None;
    TBrushJoin join_ = TBrushJoin::None;
};

}  // namespace vuvo
