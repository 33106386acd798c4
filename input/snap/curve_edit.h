// Editing a placed curve ruler on the canvas through the controls the overlay draws with it: a bar that moves
// the curve, four icons (close, rotate, flip vertically, mirror), three round handles that scale it, and the
// curve's points, which Ctrl+drag moves one at a time. The overlay stores the controls' window rectangles
// when it draws; the hit test reads them. While a drag runs the editing flags tell the overlay to draw the
// ruler as edited.
#pragma once

#include <array>

#include "core/geometry/rect.h"
#include "engine/snap/align.h"
#include "input/snap/brush_ruler.h"

namespace vuvo {

// Window-pixel rectangles of the curve ruler's controls and its points in window pixels, as last drawn.
struct TCurveRulerControls {
    NRECT bar;                  // the whole bar, icons included
    std::array<NRECT, 4> icons; // close, rotate, flip vertically, mirror
    NRECT scaleRight;
    NRECT scaleBottom;
    NRECT scaleCorner;          // bottom right
    CPointList screenPoints;    // the curve's points (align.curve) in window pixels
};

enum class TCurveHit {
    None, Bar, Close, Rotate, FlipVertical, Mirror, ScaleX, ScaleY, ScaleXY, Point
};

// Window pixels within which Ctrl+press catches a curve point.
inline constexpr double kCurvePointRadius = 6.0;

// What lies under the window point (x, y); a curve point only with Ctrl, its index in *point.
TCurveHit HitCurveControls(const TCurveRulerControls& controls, double x, double y, bool ctrl, int* point);

class CCurveRulerEdit {
public:
    // A press at window point client, image point image. The icons act at once; the bar, the rotate icon, the
    // handles and (with Ctrl) the points start a drag. False when the press missed the controls. *flags gets
    // the update flags of what happened at once.
    bool Press(CDidudAlign& align, const TCurveRulerControls& controls, TAlignPoint client, TAlignPoint image,
               bool ctrl, const TCurveRulerOptions& options, int* flags);
    // The pointer of a running drag at image point; Ctrl turns by whole 15-degree steps.
    void Move(CDidudAlign& align, TAlignPoint image, bool ctrl);
    // Ends the drag; RefreshSnapControl when the curve changed.
    int Release();
    // Ends the drag with the curve as it was at the press.
    void Cancel(CDidudAlign& align);

    bool Dragging() const { return drag_ != TCurveHit::None; }
    // The editing flags the overlay draws by.
    bool Moving() const { return drag_ == TCurveHit::Bar || drag_ == TCurveHit::Point; }
    bool Rotating() const { return drag_ == TCurveHit::Rotate; }
    bool Scaling() const {
        return drag_ == TCurveHit::ScaleX || drag_ == TCurveHit::ScaleY || drag_ == TCurveHit::ScaleXY;
    }

private:
    void Apply(CDidudAlign& align, const CPointList& curve);

    TCurveHit drag_ = TCurveHit::None;
    int point_ = -1;
    TAlignPoint press_{};
    TAlignPoint pivot_{};
    double frameW_ = 0.0;
    double frameH_ = 0.0;
    CPointList start_;
    CPointList startWork_;
    bool changed_ = false;
};

}  // namespace vuvo
