// The brush ruler as a stroke constraint: set up at the first sample of a stroke, it maps every later sample
// onto a parallel line, a horizontal or vertical line, a line through a vanishing point or a centre, a circle
// about a centre, a drawn curve or a 3D perspective line. All points are canvas (image) pixels; the caller
// subtracts the layer offset afterwards. Pressure and the other sample values are the caller's and stay.
#pragma once

#include <vector>

#include "engine/snap/align.h"

namespace vuvo {

class CDidudTool;

// Settings of the curve ruler that the saved align record does not carry.
struct TCurveRulerOptions {
    bool hasCenter = false;   // the curve is scaled about center instead of moved to the stroke
    TAlignPoint center{};
    bool fixedLength = false; // the stroke stops once it has run the curve's own length
};

// The guides of the 3D perspective ruler: the vanishing points (image px) and the directions (radians) of
// edges that stay parallel on screen, taken from the snap scene's current object.
struct TPerspectiveGuides {
    std::vector<TAlignPoint> vanishingPoints;
    std::vector<double> parallelAngles;
};

// The brush ruler constrains strokes of this tool now: a brush-snappable tool, a brush ruler chosen and no
// ruler being placed.
bool BrushRulerApplies(const CDidudTool& tool, const CDidudAlign& align);

// Window pixels the pointer must travel before the crisscross and 3D rulers choose their direction.
inline constexpr double kRulerLockDistance = 4.0;

class CBrushRuler {
public:
    // Sets up the constraint at the stroke's first sample p0. zoom is the view's (window px per image px).
    // False, and Map passes points through, when the ruler cannot constrain this stroke: no kind, a stroke
    // starting on the radial centre, a curve of fewer than two points, a 3D ruler without guides.
    bool Begin(const CDidudAlign& align, TAlignPoint p0, double zoom, const TCurveRulerOptions& curve = {},
               const TPerspectiveGuides* guides = nullptr);
    // The constrained point for sample p. False when the sample is refused (a fixed-length curve run out).
    bool Map(TAlignPoint p, TAlignPoint* out);
    bool Active() const { return kind_ != kAlignBrushOff; }
    void End() { kind_ = kAlignBrushOff; }

private:
    struct TCurvePos {
        int segment = 0;
        double t = 0.0;
        TAlignPoint point{};
        double distance = 0.0;
    };

    bool BeginCurve(const CDidudAlign& align, const TCurveRulerOptions& options);
    bool MapCurve(TAlignPoint p, TAlignPoint* out);
    TCurvePos OnSegment(int segment, TAlignPoint p) const;
    int NextSegment(int segment, int step) const;
    double ArcPosition(const TCurvePos& pos) const;
    bool LockDirection(TAlignPoint p);

    TDidudAlignBrush kind_ = kAlignBrushOff;
    TAlignPoint p0_{};
    TAlignPoint dir_{};        // unit direction of the line rulers
    TAlignPoint center_{};
    double radius_ = 0.0;
    double zoom_ = 1.0;
    bool locked_ = false;
    TPerspectiveGuides guides_;
    // The curve moved (or scaled) onto the stroke, its cumulative arc lengths and the search state.
    CPointList moved_;
    std::vector<double> arc_;
    bool closed_ = false;
    int segment_ = 0;
    bool fixedLength_ = false;
    double length_ = 0.0;      // the curve's own length, before scaling
    double lastArc_ = 0.0;
    double travelled_ = 0.0;
    bool stopped_ = false;
};

}  // namespace vuvo
