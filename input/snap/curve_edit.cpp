/*
 * Lets the pointer reshape the curve ruler through its on-screen controls. Press finds the control
 * under the window position and either acts at once, for close, flip and mirror, or takes a
 * snapshot of the curve and starts a drag. Each Move rebuilds the curve from that snapshot and the
 * pointer's image position, so earlier moves leave no trace. Release ends the drag and reports
 * whether anything changed, while Cancel puts the snapshot back.
 */
#include "input/snap/curve_edit.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/update_flags.h"

namespace vuvo {

namespace {

// The right and bottom edges are outside, so adjoining rectangles never both claim a position, and
// an empty rectangle is never hit.
bool In(const NRECT& r, double x, double y) {
    return r.w > 0 && r.h > 0 && x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
}

constexpr double kRotateStep = std::numbers::pi / 12;  // 15 degrees

}  // namespace

// The order of the tests settles overlaps: with Ctrl a curve point comes before all controls, then
// the icons, the scale handles and last the bar. Among points in reach the nearest wins, and of
// two equally near the later one.
TCurveHit HitCurveControls(const TCurveRulerControls& controls, double x, double y, bool ctrl, int* point) {
    *point = -1;
    if (ctrl) {
        double best = kCurvePointRadius;
        for (size_t i = 0; i < controls.screenPoints.size(); ++i) {
            const double d = Length(controls.screenPoints[i] - TAlignPoint{x, y});
            if (d <= best) {
                best = d;
                *point = static_cast<int>(i);
            }
        }
        if (*point >= 0) return TCurveHit::Point;
    }
    static constexpr TCurveHit kIcons[4] = {TCurveHit::Close, TCurveHit::Rotate, TCurveHit::FlipVertical,
                                            TCurveHit::Mirror};
    for (int i = 0; i < 4; ++i)
        if (In(controls.icons[i], x, y)) return kIcons[i];
    if (In(controls.scaleCorner, x, y)) return TCurveHit::ScaleXY;
    if (In(controls.scaleRight, x, y)) return TCurveHit::ScaleX;
    if (In(controls.scaleBottom, x, y)) return TCurveHit::ScaleY;
    if (In(controls.bar, x, y)) return TCurveHit::Bar;
    return TCurveHit::None;
}

bool CCurveRulerEdit::Press(CDidudAlign& align, const TCurveRulerControls& controls, TAlignPoint client,
                            TAlignPoint image, bool ctrl, const TCurveRulerOptions& options, int* flags) {
    *flags = 0;
    // Stays None for the controls that act at once, so a Move or Release after them changes
    // nothing; their refresh flags come from this call instead.
    drag_ = TCurveHit::None;
    int point = -1;
    const TCurveHit hit = HitCurveControls(controls, client.x, client.y, ctrl, &point);
    switch (hit) {
        case TCurveHit::None: return false;
        case TCurveHit::Close:
            // The ruler is switched off; its points stay for the next time it is chosen.
            align.SetBrush(kAlignBrushOff);
            *flags = RefreshSnapControl;
            return true;
        case TCurveHit::FlipVertical:
            align.CurveUpdown();
            *flags = RefreshSnapControl;
            return true;
        case TCurveHit::Mirror:
            align.CurveMirror();
            *flags = RefreshSnapControl;
            return true;
        default: break;
    }
    // The frame below reads start_[0], so an empty curve must not get past here. The index is
    // checked because it comes from the screen points, not from align.curve itself.
    if (align.curve.empty() || (hit == TCurveHit::Point && point >= static_cast<int>(align.curve.size())))
        return false;
    drag_ = hit;
    point_ = point;
    press_ = image;
    start_ = align.curve;
    startWork_ = align.curveWork;
    changed_ = false;
    double left = start_[0].x, right = left, top = start_[0].y, bottom = top;
    for (TAlignPoint q : start_) {
        left = std::min(left, q.x);
        right = std::max(right, q.x);
        top = std::min(top, q.y);
        bottom = std::max(bottom, q.y);
    }
    frameW_ = right - left;
    frameH_ = bottom - top;
    if (hit == TCurveHit::Rotate)
        pivot_ = options.hasCenter ? options.center : TAlignPoint{(left + right) / 2, (top + bottom) / 2};
    else
        pivot_ = {left, top};  // the corner the scale handles keep
    return true;
}

// Sets the working copy to the same points, so it follows every point, rotate and scale edit. The
// bar does not come through here because it keeps the working copy's own shape.
void CCurveRulerEdit::Apply(CDidudAlign& align, const CPointList& curve) {
    align.curve = curve;
    align.curveWork = curve;
    changed_ = true;
}

void CCurveRulerEdit::Move(CDidudAlign& align, TAlignPoint image, bool ctrl) {
    const TAlignPoint delta = image - press_;
    CPointList curve = start_;
    switch (drag_) {
        case TCurveHit::Bar:
            for (TAlignPoint& q : curve) q = q + delta;
            // The working copy moves with it whatever shape it has.
            align.curve = curve;
            align.curveWork = startWork_;
            for (TAlignPoint& q : align.curveWork) q = q + delta;
            changed_ = true;
            return;
        case TCurveHit::Point:
            curve[point_] = curve[point_] + delta;
            break;
        case TCurveHit::Rotate: {
            const TAlignPoint a = press_ - pivot_, b = image - pivot_;
            // There is no angle at the pivot itself, so the curve keeps the shape of the last move
            // that had one.
            if (Length(a) == 0.0 || Length(b) == 0.0) return;
            double angle = std::atan2(b.y, b.x) - std::atan2(a.y, a.x);
            // Ctrl rounds the turn since the press, so the curve moves in steps of 15 degrees from
            // where it was.
            if (ctrl) angle = std::round(angle / kRotateStep) * kRotateStep;
            const double c = std::cos(angle), s = std::sin(angle);
            for (TAlignPoint& q : curve) {
                const TAlignPoint d = q - pivot_;
                q = pivot_ + TAlignPoint{d.x * c - d.y * s, d.x * s + d.y * c};
            }
            break;
        }
        case TCurveHit::ScaleX:
        case TCurveHit::ScaleY:
        case TCurveHit::ScaleXY: {
            // A flat frame cannot be scaled along its flat side; a handle never folds the curve over.
            const bool scaleX = drag_ != TCurveHit::ScaleY && frameW_ > 0.0;
            const bool scaleY = drag_ != TCurveHit::ScaleX && frameH_ > 0.0;
            // Width 100 dragged by 50 scales by 1.5; dragged by -150 it stops at a width of 1, a
            // factor of 0.01, instead of turning negative.
            const double sx = scaleX ? std::max(frameW_ + delta.x, 1.0) / frameW_ : 1.0;
            const double sy = scaleY ? std::max(frameH_ + delta.y, 1.0) / frameH_ : 1.0;
            for (TAlignPoint& q : curve) q = pivot_ + TAlignPoint{(q.x - pivot_.x) * sx, (q.y - pivot_.y) * sy};
            break;
        }
        default: return;
    }
    Apply(align, curve);
}

int CCurveRulerEdit::Release() {
    // Read before drag_ is reset. A press and release without an effective move leaves changed_
    // false and asks for no refresh.
    const bool changed = drag_ != TCurveHit::None && changed_;
    drag_ = TCurveHit::None;
    return changed ? RefreshSnapControl : 0;
}

void CCurveRulerEdit::Cancel(CDidudAlign& align) {
    // After Release there is nothing to undo: the drag is over and start_ may be older than the
    // curve.
    if (drag_ == TCurveHit::None) return;
    align.curve = start_;
    align.curveWork = startWork_;
    drag_ = TCurveHit::None;
}

}  // namespace vuvo
