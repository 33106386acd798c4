// The transform half of the floating selection: beginning and ending, the parameters, and the geometry that
// turns them into the four corners, the mesh and the handle points.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/document/engine.h"
#include "tiles/geometry/shape.h"
#include "view/floating/floating.h"
#include "view/view.h"

namespace vuvo {

namespace {

// Rotates p by a radians about (cx, cy). For example, (3, 1) about (1, 1) by pi/2 has x = 2, y = 0
// and lands on (1, 3).
CVector2<double> Turn(const CVector2<double>& p, double cx, double cy, double a) {
    const double c = std::cos(a), s = std::sin(a);
    const double x = p.x - cx, y = p.y - cy;
    return {cx + x * c - y * s, cy + x * s + y * c};
}

}  // namespace

// Without an engine this returns before setting transformFlag, yet the free and mesh variants
// still go on to set their type and store their points.
void CDidudViewFloating::BeginTransform() {
    CDidudEngine* engine = Engine();
    if (engine == nullptr) return;
    CreateFloating(engine->ActiveLayer(), engine->ActiveSelect(), true, true);
    transformFlag = true;
}

void CDidudViewFloating::BeginTransformFree() {
    BeginTransform();
    transformType = kTransformFree;
    // Seeds the corners from the current offset, rotation and zoom, so free editing starts from
    // the shape those parameters describe.
    StoreTransformV();
}

void CDidudViewFloating::BeginTransformMesh() {
    BeginTransform();
    transformType = kTransformMesh;
    StoreTransformM();
}

// A free or mesh transform counts as a change even if no point has moved; a rotate/zoom one counts
// once a parameter leaves its identity value.
bool CDidudViewFloating::TransformEnabled() const {
    // Written so that a NaN anywhere counts as a change.
    return transformType != kTransformRotZoom || !(transformOfsX == 0.0) || !(transformOfsY == 0.0) ||
           !(transformRot == 0.0) || !(transformZoomX == 1.0) || !(transformZoomY == 1.0);
}

void CDidudViewFloating::SetTransformRot(double a) {
    constexpr double kTwoPi = 2.0 * std::numbers::pi;
    // The order of the two corrections matters: a tiny negative angle plus 2 pi can round to
    // exactly 2 pi, which the second test then brings back to 0. Only one turn is corrected each
    // way.
    if (a < 0) a += kTwoPi;
    if (a >= kTwoPi) a -= kTwoPi;
    transformRot = a;
}

// The mean length of the two corner diagonals divided by the diagonal of the lifted rectangle. A
// 30 x 40 rectangle has d = 50; corner diagonals of 100 and 50 average 75, so the zoom is 1.5.
// Zero lengths give 1.0 instead of a division by zero or a zero zoom.
double CDidudViewFloating::FreeZoom() const {
    const double d = std::sqrt(static_cast<double>(rect.w) * rect.w + static_cast<double>(rect.h) * rect.h);
    auto length = [](const CVector2<double>& a, const CVector2<double>& b) { return std::hypot(a.x - b.x, a.y - b.y); };
    const double m = (length(freeCorner[0], freeCorner[2]) + length(freeCorner[1], freeCorner[3])) * 0.5;
    if (d == 0.0 || m == 0.0) return 1.0;
    return m / d;
}

// The average of the corners, which for an uneven quad is not the point where its diagonals cross.
void CDidudViewFloating::FreeCenter(double* x, double* y) const {
    *x = (freeCorner[0].x + freeCorner[1].x + freeCorner[2].x + freeCorner[3].x) * 0.25;
    *y = (freeCorner[0].y + freeCorner[1].y + freeCorner[2].y + freeCorner[3].y) * 0.25;
}

void CDidudViewFloating::FreeRotate(double cx, double cy, double a) {
    for (CVector2<double>& p : freeCorner) p = Turn(p, cx, cy, a);
}

CVector2<double>& CDidudViewFloating::Mesh(int i, int j) {
    // Indices outside the mesh are held to the nearest edge vertex, so callers get a valid
    // reference as long as the vector holds meshW * meshH points. The inner max keeps the clamp
    // bounds in order for a zero size.
    i = std::clamp(i, 0, std::max(meshW - 1, 0));
    j = std::clamp(j, 0, std::max(meshH - 1, 0));
    return mesh[static_cast<size_t>(i) + static_cast<size_t>(meshW) * j];
}

const CVector2<double>& CDidudViewFloating::Mesh(int i, int j) const {
    // Shares the clamping of the other overload, which changes no member, so casting const away
    // here writes nothing.
    return const_cast<CDidudViewFloating*>(this)->Mesh(i, j);
}

void CDidudViewFloating::MeshResize(int w, int h) {
    // Fewer than two vertices a side would leave the mesh without a cell, and the vector must never be
    // empty for Mesh's clamped indexing.
    meshW = std::max(w, 2);
    meshH = std::max(h, 2);
    mesh.assign(static_cast<size_t>(meshW) * meshH, CVector2<double>{});
    transformType = kTransformMesh;
    // Rebuilds every vertex from the rotate/zoom parameters, so earlier vertex edits are lost, and
    // the free corners are overwritten too.
    StoreTransformM();
}

void CDidudViewFloating::MeshMove(double dx, double dy) {
    for (CVector2<double>& p : mesh) p = p + CVector2<double>{dx, dy};
}

void CDidudViewFloating::MeshCenter(double* x, double* y) const {
    *x = *y = 0.0;
    if (mesh.empty()) return;
    for (const CVector2<double>& p : mesh) {
        *x += p.x;
        *y += p.y;
    }
    *x /= static_cast<double>(mesh.size());
    *y /= static_cast<double>(mesh.size());
}

void CDidudViewFloating::MeshRotate(double cx, double cy, double a) {
    for (CVector2<double>& p : mesh) p = Turn(p, cx, cy, a);
}

// Truncates toward zero, so 2.7 becomes 2 and -2.7 becomes -2.
void CDidudViewFloating::MeshInteger() {
    for (CVector2<double>& p : mesh) p = {std::trunc(p.x), std::trunc(p.y)};
}

// Shifts the corners and the mesh together but leaves transformOfsX and transformOfsY alone, so a
// later StoreTransformV or StoreTransformM replaces the shifted points with ones computed from the
// parameters.
void CDidudViewFloating::MoveOffset(double dx, double dy) {
    for (CVector2<double>& p : freeCorner) p = p + CVector2<double>{dx, dy};
    MeshMove(dx, dy);
}

void CDidudViewFloating::StoreTransformV() {
    const int hw = rect.w / 2, hh = rect.h / 2;
    const double cx = (rect.x + hw) + transformOfsX, cy = (rect.y + hh) + transformOfsY;
    const double c = std::cos(transformRot), s = std::sin(transformRot);
    // The order is top left, top right, bottom right, bottom left. PrepareFloatingDraw lists its
    // source corners in the same order, so a change here must be made there as well.
    const int local[4][2] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
    for (int k = 0; k < 4; ++k) {
        // Zoom comes before rotation, so it acts along the rectangle's own axes. For a 100 x 60
        // rectangle at (0, 0) with zoom 2 and no rotation or offset, the centre is (50, 30) and
        // corner 0 becomes (-50, -30).
        const double sx = local[k][0] * transformZoomX, sy = local[k][1] * transformZoomY;
        freeCorner[k] = {cx + (sx * c - sy * s), cy + (sx * s + sy * c)};
    }
}

// Fills the mesh by bilinear interpolation of the four corners. The corners are refreshed first,
// then the top and bottom edges are set, then each inner row.
void CDidudViewFloating::StoreTransformM() {
    StoreTransformV();
    const int w = meshW, h = meshH;
    // The vector must match meshW * meshH before Mesh is used, since Mesh clamps against those
    // sizes and not against the vector.
    if (mesh.size() != static_cast<size_t>(w) * h) mesh.assign(static_cast<size_t>(w) * h, CVector2<double>{});
    const CVector2<double>* c = freeCorner;
    Mesh(0, 0) = c[0];
    Mesh(w - 1, 0) = c[1];
    Mesh(w - 1, h - 1) = c[2];
    Mesh(0, h - 1) = c[3];
    if (w >= 3)
        for (int i = 1; i <= w - 2; ++i) {
            // With w = 5, i = 1 gives t = 0.25, a quarter of the way from the left corner to the
            // right one.
            const double t = static_cast<double>(i) / (w - 1);
            Mesh(i, 0) = c[0] + (c[1] - c[0]) * t;
            Mesh(i, h - 1) = c[3] + (c[2] - c[3]) * t;
        }
    if (h >= 3)
        for (int j = 1; j <= h - 2; ++j) {
            const double t = static_cast<double>(j) / (h - 1);
            Mesh(0, j) = c[0] + (c[3] - c[0]) * t;
            Mesh(w - 1, j) = c[1] + (c[2] - c[1]) * t;
            // The inner vertices read both ends of their own row, so the two edge vertices above
            // must be written first.
            if (w >= 3)
                for (int i = 1; i <= w - 2; ++i)
                    Mesh(i, j) = Mesh(0, j) + (Mesh(w - 1, j) - Mesh(0, j)) * (static_cast<double>(i) / (w - 1));
        }
}

void CDidudViewFloating::GetTransformAnchor8(std::vector<CVector2<double>>& out) const {
    // The offset is rounded to whole pixels with halves going up: 2.5 gives 3 and -2.5 gives -2.
    // The corners from StoreTransformV keep the fraction, so the two can differ by up to half a
    // pixel.
    const double cx = rect.w * 0.5 + rect.x + std::floor(transformOfsX + 0.5);
    const double cy = rect.h * 0.5 + rect.y + std::floor(transformOfsY + 0.5);
    CShape shape;
    shape.Rect8(cx, cy, rect.w * transformZoomX, rect.h * transformZoomY, transformRot);
    out = shape.points;
}

void CDidudViewFloating::GetTransformAnchor4(std::vector<CVector2<double>>& out) const {
    out.assign(freeCorner, freeCorner + 4);
}

}  // namespace vuvo
