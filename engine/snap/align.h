// The snapping rulers shared by every document: the shape ruler snaps points of shapes, selections and
// objects to a grid or to centimetre or millimetre marks; the brush ruler constrains strokes (parallel
// lines, crisscross, vanishing point, rays, concentric circles, a curve, a 3D perspective). CSnapData is a
// brush ruler saved in a document. How a stroke follows the brush ruler, and how rulers are drawn and
// edited, belongs to the input and view levels, which keep their own editing state.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tiles/geometry/vector2.h"

namespace vuvo {

enum TDidudAlignShape : int32_t {
    kAlignShapeOff = 0,
    kAlignShapeGrid = 1,
    kAlignShapeCm = 2,
    kAlignShapeMm = 3,
};

enum TDidudAlignBrush : int32_t {
    kAlignBrushOff = 0,
    kAlignBrushParallel = 1,
    kAlignBrushCrisscross = 2,
    kAlignBrushVanish = 3,
    kAlignBrushRadial = 4,
    kAlignBrushCircle = 5,
    kAlignBrushCurve = 6,
    kAlignBrush3D = 7,
};

using TAlignPoint = CVector2<double>;

class CDidudAlign {
public:
    TDidudAlignShape Shape() const { return shape; }
    void SetShape(TDidudAlignShape s) { shape = s; }
    TDidudAlignBrush Brush() const { return brush; }
    void SetBrush(TDidudAlignBrush b) { brush = b; }
    // A new vanishing point is placed from scratch.
    void InitVanish() { vanishState = {0, 0, 0}; }
    void InitMark();
    // Flip the curve top to bottom / left to right within its own extent; fewer than two points: nothing.
    void CurveUpdown();
    void CurveMirror();
    // The curve becomes a closed circle of 33 points (the last repeats the first).
    void SetEllipse(double cx, double cy, double r);

    TDidudAlignShape shape = kAlignShapeOff;
    TDidudAlignBrush brush = kAlignBrushOff;
    int32_t centerX = 10;
    int32_t centerY = 10;
    std::array<TAlignPoint, 4> vanishPoints{};
    std::array<int32_t, 3> vanishState{};
    double angle = 0.7853981633974483;
    std::vector<TAlignPoint> curve;
    std::vector<TAlignPoint> curveWork;
    bool ellipse = false;
    std::array<TAlignPoint, 2> marks{TAlignPoint{-1.0, -1.0}, TAlignPoint{-1.0, -1.0}};
    // Set while the ruler is being edited on the canvas; restoring a saved ruler ends the edit.
    bool editing = false;
};

// Saved ruler kinds.
enum TSnapKind : int32_t {
    kSnapParallel = 0,
    kSnapRadial = 1,
    kSnapCircle = 2,
    kSnapCurve = 3,
    kSnapVanish = 4,
};

struct CSnapData {
    // Stores the align's brush ruler; other brush kinds leave the record unchanged.
    void Get(const CDidudAlign* align);
    // Restores the ruler into align.
    void Set(CDidudAlign* align) const;

    std::u16string name;
    int32_t kind = kSnapParallel;
    double angle = 0.0;
    std::vector<TAlignPoint> points;
    bool ellipse = false;
    int32_t centerX = 0;
    int32_t centerY = 0;
    std::array<TAlignPoint, 4> vanishPoints{};
    int32_t vanishState = 0;
};

// The grid settings shape snapping reads.
struct CDidudGrid {
    int32_t unit = 0;  // 0 pixels, 1 centimetres
    bool shown = false;
    int32_t spacingX = 0;
    int32_t spacingY = 0;
    double spacingCmX = 0.0;
    double spacingCmY = 0.0;
};

// v snapped to the nearest multiple of step, worked in thousandths (an exact half goes toward the lower
// multiple), rounded to a whole number (halves up). A step under a thousandth snaps nothing: v is only
// rounded.
double DidudSnap(double v, double step);
// Snaps a canvas point by the shape ruler into whole pixels; nothing written when align or grid is null.
void DidudSnapImage(const CDidudAlign* align, const CDidudGrid* grid, int dpi, double x, double y, double* ox,
                    double* oy);

}  // namespace vuvo
