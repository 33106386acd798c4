/*
 * Turns canvas presses, moves and releases into the settings of a brush ruler held in the align
 * record. Press acts by brush kind and does nothing unless align.editing is set; a Ctrl drag on
 * the curve ruler is the one placement that spans Press, Move and Release. Completed placements
 * end in Finish, which clears the flag. The object itself holds just the pointer, the direction's
 * start and the state of a circle drag, with the curve to restore.
 */
#include "input/snap/ruler_setup.h"

#include <cmath>

#include "engine/update_flags.h"

namespace vuvo {

namespace {

// In radians: from (10, 10) to (10, 20) gives atan2(10, 0), which is pi/2.
double Angle(TAlignPoint from, TAlignPoint to) { return std::atan2(to.y - from.y, to.x - from.x); }

}  // namespace

void CRulerSetup::StartDirection(CDidudAlign& align, int x, int y) {
    align.SetBrush(kAlignBrushParallel);
    align.editing = true;
    directionStart_ = {static_cast<double>(x), static_cast<double>(y)};
    hasPointer_ = false;
}

int CRulerSetup::Finish(CDidudAlign& align) {
    align.editing = false;
    hasPointer_ = false;
    circleDrag_ = false;
    return RefreshSnapControl;
}

int CRulerSetup::Press(CDidudAlign& align, TAlignPoint p, bool ctrl, double zoom, bool* consumed,
                       const TScenePicker& pickScene) {
    *consumed = false;
    if (!align.editing) return 0;
    pointer_ = p;
    hasPointer_ = true;
    switch (align.Brush()) {
        case kAlignBrushParallel:
            *consumed = true;
            // A press on the start itself has no direction, so set-up waits for another.
            if (p == directionStart_) return 0;
            align.angle = Angle(directionStart_, p);
            return Finish(align);
        case kAlignBrushVanish: {
            *consumed = true;
            int32_t& count = align.vanishState[0];
            // A finished ruler leaves the count at 4, so the next placing restarts at 0; the check
            // also keeps the index within the four points.
            if (count < 0 || count >= 4) count = 0;
            align.vanishPoints[count++] = p;
            return count == 4 ? Finish(align) : 0;
        }
        case kAlignBrushRadial:
        case kAlignBrushCircle:
            *consumed = true;
            align.centerX = static_cast<int32_t>(p.x);
            align.centerY = static_cast<int32_t>(p.y);
            return Finish(align);
        case kAlignBrushCurve:
            *consumed = true;
            if (ctrl) {
                // Sizing the circle replaces the curve, so all three fields are kept for
                // RestoreCurve.
                savedCurve_ = align.curve;
                savedCurveWork_ = align.curveWork;
                savedEllipse_ = align.ellipse;
                circleDrag_ = true;
                circleCenter_ = p;
                return 0;
            }
            // The distance is in image pixels, so zoom converts it: at zoom 2 a press 3 pixels
            // away is 6 window pixels off and closes the curve, while one 4 pixels away adds a
            // point.
            if (align.curve.size() >= 2 && Length(p - align.curve.front()) * zoom <= kCurveCloseRadius) {
                align.curve.push_back(align.curve.front());
                return FinishCurve(align);
            }
            align.curve.push_back(p);
            return 0;
        case kAlignBrush3D:
            *consumed = true;
            if (pickScene) pickScene(p);
            return Finish(align);
        default:
            // Nothing to place for this kind: the flag was stale.
            return Finish(align);
    }
}

int CRulerSetup::Move(CDidudAlign& align, TAlignPoint p) {
    if (!align.editing) return 0;
    pointer_ = p;
    hasPointer_ = true;
    if (circleDrag_) {
        const double r = Length(p - circleCenter_);
        if (r > 0.0) {
            align.SetEllipse(circleCenter_.x, circleCenter_.y, r);
        } else {
            RestoreCurve(align);
        }
    }
    return 0;
}

int CRulerSetup::Release(CDidudAlign& align, TAlignPoint p) {
    if (!align.editing || !circleDrag_) return 0;
    circleDrag_ = false;
    const double r = Length(p - circleCenter_);
    if (r == 0.0) {
        // A Ctrl click sizes nothing: the curve placed so far comes back.
        RestoreCurve(align);
        return 0;
    }
    align.SetEllipse(circleCenter_.x, circleCenter_.y, r);
    return Finish(align);
}

void CRulerSetup::RestoreCurve(CDidudAlign& align) {
    align.curve = savedCurve_;
    align.curveWork = savedCurveWork_;
    align.ellipse = savedEllipse_;
}

int CRulerSetup::FinishCurve(CDidudAlign& align) {
    // With fewer than two points, or while a circle is being sized, set-up goes on.
    if (!align.editing || align.Brush() != kAlignBrushCurve || circleDrag_ || align.curve.size() < 2) return 0;
    align.curveWork = align.curve;
    align.ellipse = false;
    return Finish(align);
}

int CRulerSetup::Escape(CDidudAlign& align) {
    if (!align.editing) return 0;
    // This must come before Finish, which clears circleDrag_.
    if (circleDrag_) RestoreCurve(align);
    return Finish(align);
}

int DefineParallelRuler(CDidudAlign& align, TAlignPoint p0, TAlignPoint p1) {
    if (p0 == p1) return 0;
    align.SetBrush(kAlignBrushParallel);
    align.angle = Angle(p0, p1);
    align.editing = false;
    return RefreshSnapControl;
}

}  // namespace vuvo
