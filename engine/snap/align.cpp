/*
 * Moves a brush ruler between the live CDidudAlign and its saved CSnapData form, reshapes the
 * ruler's curve, and snaps points by the shape ruler. Get and Set mirror each other kind by kind,
 * so a field added to one is needed in the other. The curve methods change curve and then copy it
 * to curveWork, which keeps the two in step. DidudSnapImage picks a step for each axis and leaves
 * the arithmetic to DidudSnap.
 */
#include "engine/snap/align.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vuvo {

namespace {

double Cm2Pixel(double cm, int dpi) { return cm * dpi / 2.54; }

// Whole number nearest to v, halves up. Truncating v + 0.5 would move every negative position one step
// toward zero.
double RoundHalfUp(double v) { return std::floor(v + 0.5); }

// Mirrors one coordinate about the middle of its range, so the extent stays put: 2, 5, 10 become
// 10, 7, 2. The curve must not be empty, which the callers ensure. get returns a reference because
// it serves for both reading and writing.
template <class Get>
void FlipAxis(std::vector<TAlignPoint>& curve, Get get) {
    double lo = get(curve.front()), hi = lo;
    for (TAlignPoint& p : curve) {
        lo = std::min(lo, get(p));
        hi = std::max(hi, get(p));
    }
    for (TAlignPoint& p : curve) get(p) = hi - get(p) + lo;
}

}  // namespace

void CDidudAlign::InitMark() { marks = {TAlignPoint{-1.0, -1.0}, TAlignPoint{-1.0, -1.0}}; }

void CDidudAlign::CurveUpdown() {
    if (curve.size() < 2) return;
    FlipAxis(curve, [](TAlignPoint& p) -> double& { return p.y; });
    curveWork = curve;
}

void CDidudAlign::CurveMirror() {
    if (curve.size() < 2) return;
    FlipAxis(curve, [](TAlignPoint& p) -> double& { return p.x; });
    curveWork = curve;
}

// Steps of a sixteenth of pi, beginning at (cx, cy + r); index 32 completes the full turn and
// closes the curve.
void CDidudAlign::SetEllipse(double cx, double cy, double r) {
    curve.clear();
    for (int i = 0; i <= 32; ++i) {
        const double t = i * std::numbers::pi / 16;
        curve.push_back(TAlignPoint{cx + r * std::sin(t), cy + r * std::cos(t)});
    }
    curveWork = curve;
    ellipse = true;
}

// Writes only the fields of the matching kind and leaves the others at their old values, so kind
// decides which of them mean anything.
void CSnapData::Get(const CDidudAlign* align) {
    switch (align->brush) {
        case kAlignBrushParallel:
            kind = kSnapParallel;
            angle = align->angle;
            break;
        case kAlignBrushVanish:
            kind = kSnapVanish;
            vanishPoints = align->vanishPoints;
            // Only the first of the three states is saved; Set likewise leaves the other two of
            // its target untouched.
            vanishState = align->vanishState[0];
            break;
        case kAlignBrushRadial:
        case kAlignBrushCircle:
            kind = align->brush == kAlignBrushRadial ? kSnapRadial : kSnapCircle;
            centerX = align->centerX;
            centerY = align->centerY;
            break;
        case kAlignBrushCurve:
            kind = kSnapCurve;
            points = align->curve;
            ellipse = align->ellipse;
            break;
        default: break;
    }
}

void CSnapData::Set(CDidudAlign* align) const {
    // Done before the switch, so an edit ends even when kind matches no case.
    align->editing = false;
    switch (kind) {
        case kSnapParallel:
            align->brush = kAlignBrushParallel;
            align->angle = angle;
            break;
        case kSnapRadial:
        case kSnapCircle:
            align->brush = kind == kSnapRadial ? kAlignBrushRadial : kAlignBrushCircle;
            align->centerX = centerX;
            align->centerY = centerY;
            break;
        case kSnapCurve:
            align->brush = kAlignBrushCurve;
            align->curve = points;
            align->curveWork = points;
            align->ellipse = ellipse;
            break;
        case kSnapVanish:
            align->brush = kAlignBrushVanish;
            align->vanishPoints = vanishPoints;
            align->vanishState[0] = vanishState;
            break;
        default: break;
    }
}

double DidudSnap(double v, double step) {
    const int64_t a = static_cast<int64_t>(v * 1000);
    const int64_t s = std::llabs(static_cast<int64_t>(step * 1000));
    int64_t snapped = a;
    if (s > 0) {
        // The remainder counted upward from the multiple below, so that positions left of or above the
        // canvas snap to their nearest multiple too, not toward zero.
        int64_t r = a % s;
        if (r < 0) r += s;
        // For v 7 and step 5 the remainder is 2000, not above 2500, giving 5. For v -7 it is -2000
        // raised to 3000, so -10000 moves up to -5000, giving -5.
        snapped = a - r + (r > s / 2 ? s : 0);
    }
    return RoundHalfUp(snapped / 1000.0);
}

void DidudSnapImage(const CDidudAlign* align, const CDidudGrid* grid, int dpi, double x, double y, double* ox,
                    double* oy) {
    if (align == nullptr || grid == nullptr) return;
    *ox = RoundHalfUp(x);
    *oy = RoundHalfUp(y);
    double stepX = 0.0, stepY = 0.0;
    switch (align->shape) {
        case kAlignShapeGrid:
            // Returning here leaves the rounded point written above, so a hidden grid still yields
            // whole pixels.
            if (!grid->shown) return;
            if (grid->unit == 1) {
                stepX = Cm2Pixel(grid->spacingCmX, dpi);
                stepY = Cm2Pixel(grid->spacingCmY, dpi);
            } else {
                stepX = grid->spacingX;
                stepY = grid->spacingY;
            }
            break;
        case kAlignShapeCm: stepX = stepY = Cm2Pixel(1.0, dpi); break;
        // At 300 dpi a millimetre is about 11.811 pixels, so x 20 goes to the second mark at
        // 23.622 and comes out as 24.
        case kAlignShapeMm: stepX = stepY = Cm2Pixel(0.1, dpi); break;
        default: return;
    }
    *ox = DidudSnap(x, stepX);
    *oy = DidudSnap(y, stepY);
}

}  // namespace vuvo
