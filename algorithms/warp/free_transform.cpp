/*
 * Cuts a dragged shape into small quadrilaterals and paints each one through MapCell, so that many
 * flat mappings add up to a bent or foreshortened whole. The three transforms differ in how they
 * place the grid points: a bilinear mix of the corners, repeated projective halving, or a spline
 * surface through control points. The perspective form completes its whole grid before it draws,
 * so a refusal leaves the destination as it was. The line helpers at the top serve that form
 * alone.
 */
#include "algorithms/warp/free_transform.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "algorithms/transform/texmap.h"
#include "tiles/geometry/catmull_rom.h"

namespace vuvo {

namespace {

constexpr double kPi = 3.14159265358979323846;

// The corners must go round the outline in order, since Map joins each one to the next and the
// last to the first. The image kind picks the Texmap overload at compile time.
template <class TDst, class TSrc>
void MapCell(TDst* dst, const TSrc* src, const TTexMapVertex (&corners)[4], const CTexmapInfo* info) {
    CTexMapVertex cell;
    for (const TTexMapVertex& c : corners) cell.Add(c.x, c.y, c.u, c.v);
    Texmap(dst, src, &cell, info);
}

// The direction angle of a line in [0, 2 pi).
double Angle(const CLine& l) {
    // The direction runs from the second point to the first, so two sides compare as parallel only
    // when their ends are given in the same order.
    double a = std::atan2(l.y1 - l.y2, l.x1 - l.x2);
    if (a < 0) a += 2 * kPi;
    // A tiny negative angle plus 2 pi can round to exactly 2 pi; this brings it back to 0 and
    // keeps the range half open.
    if (a >= 2 * kPi) a -= 2 * kPi;
    return a;
}

// Takes the lines by value because AvoidCollapse edits them; the caller's sides stay as they were
// for the next crossing.
template <class TDst, class TSrc>
bool Cross(CLine a, CLine b, CVector2<double>* out) {
    CFreeTextureTransform2<TDst, TSrc>::AvoidCollapse(a, b);
    return a.GetCrossPointNew(&b, out);
}

// The vanishing point of two opposite sides, or for (nearly) parallel sides the point that makes the line
// from the centre run parallel to them.
template <class TDst, class TSrc>
bool Vanishing(CLine a, CLine b, const CVector2<double>& centre, CVector2<double>* out) {
    CFreeTextureTransform2<TDst, TSrc>::AvoidCollapse(a, b);
    const double diff = (Angle(a) - Angle(b)) * 180.0 / kPi;
    // Nearly parallel sides meet very far away or not at all, so a point in their common direction
    // stands in for the crossing. If first point minus second is (0, -10) for both sides, a centre
    // of (5, 5) gives (5, -15), straight above or below which the dividing line runs.
    if (std::fabs(diff) < 0.05) {
        out->x = centre.x + (a.x1 - a.x2) + (b.x1 - b.x2);
        out->y = centre.y + (a.y1 - a.y2) + (b.y1 - b.y2);
        return true;
    }
    return a.GetCrossPointNew(&b, out);
}

}  // namespace

// ---- Bilinear ----

template <class TDst, class TSrc>
void CFreeTextureTransform<TDst, TSrc>::SubDivMesh(const CTexMapVertex* quad, int a, int b, double* x, double* y,
                                                   double* u, double* v) const {
    // The same clamp as in Blt, so that a and b reach n exactly at the far edges and s and t end
    // at 1.
    const int n = std::clamp(count, 1, kMaxCount);
    const double s = static_cast<double>(a) / n, t = static_cast<double>(b) / n;
    const TTexMapVertex* p = quad->vertex;
    auto mix = [&](double p0, double p1, double p2, double p3) {
        // The corners go round the outline, so the bottom edge is mixed from p3 to p2 to run the
        // same way as the top. With s and t both 0.5 the result is the plain average of the four
        // corners.
        return (p0 * (1 - s) + p1 * s) * (1 - t) + (p3 * (1 - s) + p2 * s) * t;
    };
    *x = mix(p[0].x, p[1].x, p[2].x, p[3].x);
    *y = mix(p[0].y, p[1].y, p[2].y, p[3].y);
    *u = mix(p[0].u, p[1].u, p[2].u, p[3].u);
    *v = mix(p[0].v, p[1].v, p[2].v, p[3].v);
}

template <class TDst, class TSrc>
void CFreeTextureTransform<TDst, TSrc>::Blt(TDst* dst, const TSrc* src, const CTexMapVertex* quad,
                                            const CTexmapInfo* info) const {
    if (dst == nullptr || src == nullptr || quad == nullptr || quad->count != 4) return;
    const int n = std::clamp(count, 1, kMaxCount);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            TTexMapVertex c[4];
            const int pos[4][2] = {{j, i}, {j + 1, i}, {j + 1, i + 1}, {j, i + 1}};
            // Each corner is worked out again for every cell that uses it. Equal grid positions
            // give equal results, so neighbouring cells meet without gaps.
            for (int k = 0; k < 4; ++k) SubDivMesh(quad, pos[k][0], pos[k][1], &c[k].x, &c[k].y, &c[k].u, &c[k].v);
            MapCell(dst, src, c, info);
        }
}

// ---- Perspective ----

template <class TDst, class TSrc>
bool CFreeTextureTransform2<TDst, TSrc>::IsConvex(const CTexMapVertex* quad) {
    if (quad == nullptr || quad->count < 3 || quad->count != 4) return false;
    bool left = false, right = false;
    for (int i = 0; i < 4; ++i) {
        const TTexMapVertex& a = quad->vertex[i];
        const TTexMapVertex& b = quad->vertex[(i + 1) % 4];
        const TTexMapVertex& c = quad->vertex[(i + 2) % 4];
        // The cross product of two successive edges: its sign tells which way the outline turns at
        // b. Turns both ways mean a dent or crossed sides. A zero turn is tolerated, but four of
        // them mean that all corners lie on one line, and the result is then false.
        const double z = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
        if (z < 0) right = true;
        if (z > 0) left = true;
        if (left && right) return false;
    }
    return left || right;
}

// Edits the caller's lines by moving only x1, so the line pivots about its second point. For (100,
// 0) to (100.05, 100) the angle is about 269.97 degrees, within 0.05 of 270, and x1 becomes
// 100.05.
template <class TDst, class TSrc>
void CFreeTextureTransform2<TDst, TSrc>::AvoidCollapse(CLine& a, CLine& b) {
    for (CLine* l : {&a, &b}) {
        const double deg = Angle(*l) * 180.0 / kPi;
        if (std::fabs(deg - 90.0) < 0.05 || std::fabs(deg - 270.0) < 0.05) l->x1 = l->x2;
    }
}

template <class TDst, class TSrc>
bool CFreeTextureTransform2<TDst, TSrc>::SubDivMesh(const CVector2<double>* tl, const CVector2<double>* tr,
                                                    const CVector2<double>* bl, const CVector2<double>* br,
                                                    CVector2<double>* centre, CVector2<double>* top,
                                                    CVector2<double>* bottom, CVector2<double>* left,
                                                    CVector2<double>* right) {
    // Opposite sides are built in the same direction, which the angle comparison in Vanishing
    // depends on.
    const CLine topSide(tl, tr), bottomSide(bl, br), leftSide(tl, bl), rightSide(tr, br);
    // Perspective keeps straight lines straight, so the crossing of the diagonals is the image of
    // the square's centre. It must be found first: both dividing lines start from it, and
    // Vanishing needs it for parallel sides.
    if (!Cross<TDst, TSrc>(CLine(tl, br), CLine(tr, bl), centre)) return false;
    CVector2<double> w1, w2;
    if (!Vanishing<TDst, TSrc>(leftSide, rightSide, *centre, &w1)) return false;
    // The line from the centre to the meeting point of the left and right sides is the image of
    // the square's vertical middle line, so it cuts the top and bottom at their perspective
    // middles. The second half does the same for the horizontal one.
    const CLine toW1(centre, &w1);
    if (!Cross<TDst, TSrc>(toW1, topSide, top) || !Cross<TDst, TSrc>(toW1, bottomSide, bottom)) return false;
    if (!Vanishing<TDst, TSrc>(topSide, bottomSide, *centre, &w2)) return false;
    const CLine toW2(centre, &w2);
    return Cross<TDst, TSrc>(toW2, leftSide, left) && Cross<TDst, TSrc>(toW2, rightSide, right);
}

template <class TDst, class TSrc>
bool CFreeTextureTransform2<TDst, TSrc>::Interpolate(std::vector<CVector2<double>>& dst,
                                                     std::vector<CVector2<double>>& src, int perRow, int cx, int cy,
                                                     int h) {
    auto at = [perRow](int x, int y) { return static_cast<size_t>(y) * perRow + x; };
    const size_t tl = at(cx - h, cy - h), tr = at(cx + h, cy - h), bl = at(cx - h, cy + h), br = at(cx + h, cy + h);
    const size_t c = at(cx, cy), t = at(cx, cy - h), b = at(cx, cy + h), l = at(cx - h, cy), r = at(cx + h, cy);
    // Source points are halved evenly while destination points are placed projectively; this
    // difference is what produces the foreshortening.
    src[t] = (src[tl] + src[tr]) * 0.5;
    src[b] = (src[bl] + src[br]) * 0.5;
    src[l] = (src[tl] + src[bl]) * 0.5;
    src[r] = (src[tr] + src[br]) * 0.5;
    // Takes u from the top middle and v from the left middle, which is the centre when the source
    // area is an upright rectangle.
    src[c] = CVector2<double>{src[t].x, src[l].y};
    return SubDivMesh(&dst[tl], &dst[tr], &dst[bl], &dst[br], &dst[c], &dst[t], &dst[b], &dst[l], &dst[r]);
}

template <class TDst, class TSrc>
bool CFreeTextureTransform2<TDst, TSrc>::Blt(TDst* dst, const TSrc* src, const CTexMapVertex* quad,
                                             const CTexmapInfo* info) const {
    if (dst == nullptr || src == nullptr || !IsConvex(quad)) return false;
    const int d = std::clamp(depth, 0, kMaxDepth);
    // Depth 6 gives f = 64, hence 65 x 65 grid points and 4096 cells. Depth 0 skips the
    // subdivision and draws the quadrilateral as a single cell.
    const int f = 1 << d;
    const int perRow = f + 1;
    std::vector<CVector2<double>> gd, gs;
    try {
        gd.resize(static_cast<size_t>(perRow) * perRow);
        gs.resize(gd.size());
    } catch (const std::bad_alloc&) {
        return false;
    }
    auto at = [perRow](int x, int y) { return static_cast<size_t>(y) * perRow + x; };
    const int corner[4][2] = {{0, 0}, {f, 0}, {f, f}, {0, f}};
    for (int k = 0; k < 4; ++k) {
        const TTexMapVertex& p = quad->vertex[k];
        gd[at(corner[k][0], corner[k][1])] = {p.x, p.y};
        gs[at(corner[k][0], corner[k][1])] = {p.u, p.v};
    }
    // Coarse to fine, because each level uses points set by the one before as its block corners.
    // With f = 64, level 0 has one block centred at 32 with h = 32, level 1 has centres at 16 and
    // 48 with h = 16, and the last level has h = 1.
    for (int level = 0; level < d; ++level) {
        const int h = f >> (level + 1);
        const int blocks = 1 << level;
        for (int r = 0; r < blocks; ++r)
            for (int c = 0; c < blocks; ++c)
                if (!Interpolate(gd, gs, perRow, h + c * 2 * h, h + r * 2 * h, h)) return false;
    }
    for (int i = 0; i < f; ++i)
        for (int j = 0; j < f; ++j) {
            TTexMapVertex c[4];
            const int pos[4][2] = {{j, i}, {j + 1, i}, {j + 1, i + 1}, {j, i + 1}};
            for (int k = 0; k < 4; ++k) {
                const size_t g = at(pos[k][0], pos[k][1]);
                c[k] = TTexMapVertex{gd[g].x, gd[g].y, gs[g].x, gs[g].y};
            }
            MapCell(dst, src, c, info);
        }
    return true;
}

// ---- Mesh ----

template <class TDst, class TSrc>
CVector2<double> CFreeTextureTransformCat<TDst, TSrc>::V(const TTexMesh& mesh, int column, int row) {
    if (mesh.empty() || mesh[0].empty()) return {0.0, 0.0};
    const int rows = static_cast<int>(mesh.size());
    const int cols = static_cast<int>(mesh[0].size());
    const int c = std::clamp(column, 0, cols - 1), r = std::clamp(row, 0, rows - 1);
    auto point = [&](int cc, int rr) {
        const auto& line = mesh[static_cast<size_t>(rr)];
        // A row shorter than the first answers with its last point. Blt refuses such meshes, but V
        // and CreateMesh can also be called directly.
        const TTexMapVertex& p = line[static_cast<size_t>(std::min(cc, static_cast<int>(line.size()) - 1))];
        return CVector2<double>{p.x, p.y};
    };
    CVector2<double> v = point(c, r);
    // Reflects the inner neighbour across the border point: with columns at x = 0 and 10, column
    // -1 lies at -10. Only x is extrapolated for columns and only y for rows; with a single column
    // or row the border point is repeated.
    if (column < 0 && cols > 1) v.x = 2 * v.x - point(c + 1, r).x;
    if (column >= cols && cols > 1) v.x = 2 * v.x - point(c - 1, r).x;
    if (row < 0 && rows > 1) v.y = 2 * v.y - point(c, r + 1).y;
    if (row >= rows && rows > 1) v.y = 2 * v.y - point(c, r - 1).y;
    return v;
}

// The sub grid must hold at least n + 1 rows and columns for the clamped count, as nothing here
// resizes it.
template <class TDst, class TSrc>
void CFreeTextureTransformCat<TDst, TSrc>::CreateMesh(std::vector<std::vector<CVector2<double>>>& sub,
                                                      const TTexMesh& mesh, int column, int row) const {
    const int n = std::clamp(count, 1, kMaxCount);
    CVector2<double> q[4][4];
    // The 4 x 4 neighbourhood reaches one control point beyond the cell on every side, so the
    // cell's own corners are q[1][1] to q[2][2].
    for (int k = 0; k < 4; ++k)
        for (int m = 0; m < 4; ++m) q[k][m] = V(mesh, column - 1 + m, row - 1 + k);
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= n; ++j) {
            const double s = j * (1.0 / n), t = i * (1.0 / n);
            CVector2<double> r[4];
            // Interpolates along the four rows at s first, then down the four results at t. A
            // Catmull-Rom curve passes through its two middle points, so the surface goes through
            // the control points.
            for (int k = 0; k < 4; ++k) r[k] = CCatmullRom::Interp(q[k][0], q[k][1], q[k][2], q[k][3], s);
            sub[static_cast<size_t>(i)][static_cast<size_t>(j)] = CCatmullRom::Interp(r[0], r[1], r[2], r[3], t);
        }
}

template <class TDst, class TSrc>
bool CFreeTextureTransformCat<TDst, TSrc>::Blt(TDst* dst, const TSrc* src, const TTexMesh& mesh,
                                               const CTexmapInfo* info) const {
    if (dst == nullptr || src == nullptr || mesh.size() < 2 || mesh[0].size() < 2) return false;
    for (const auto& line : mesh)
        if (line.size() != mesh[0].size()) return false;
    const int n = std::clamp(count, 1, kMaxCount);
    std::vector<std::vector<CVector2<double>>> sub;
    try {
        // One scratch grid serves all control cells; CreateMesh overwrites every point of it each
        // time.
        sub.assign(static_cast<size_t>(n) + 1, std::vector<CVector2<double>>(static_cast<size_t>(n) + 1));
    } catch (const std::bad_alloc&) {
        return false;
    }
    const int rows = static_cast<int>(mesh.size()), cols = static_cast<int>(mesh[0].size());
    for (int r = 0; r + 1 < rows; ++r)
        for (int c = 0; c + 1 < cols; ++c) {
            CreateMesh(sub, mesh, c, r);
            const TTexMapVertex& o = mesh[r][c];
            // The source advances evenly within a control cell, u taken from the right neighbour
            // and v from the one below. Only the destination follows the spline. A u range of 40
            // with n = 40 gives a step of 1.
            const double du = (mesh[r][c + 1].u - o.u) / n, dv = (mesh[r + 1][c].v - o.v) / n;
            for (int l = 0; l < n; ++l)
                for (int k = 0; k < n; ++k) {
                    const CVector2<double>& a = sub[l][k];
                    const CVector2<double>& b = sub[l][k + 1];
                    const CVector2<double>& e = sub[l + 1][k + 1];
                    const CVector2<double>& g = sub[l + 1][k];
                    const double u0 = o.u + k * du, u1 = o.u + (k + 1) * du;
                    const double v0 = o.v + l * dv, v1 = o.v + (l + 1) * dv;
                    const TTexMapVertex cell[4] = {{a.x, a.y, u0, v0}, {b.x, b.y, u1, v0}, {e.x, e.y, u1, v1},
                                                   {g.x, g.y, u0, v1}};
                    MapCell(dst, src, cell, info);
                }
        }
    return true;
}

// The template bodies live in this source file, so each image kind must be instantiated here for
// other sources to link. A new kind also needs its own Texmap overload.
#define VUVO_WARPS(T)                                   \
    template class CFreeTextureTransform<T, T>;         \
    template class CFreeTextureTransform2<T, T>;        \
    template class CFreeTextureTransformCat<T, T>;
VUVO_WARPS(CImageTile32)
VUVO_WARPS(CImageTile8)
VUVO_WARPS(CImageTile1)
#undef VUVO_WARPS

}  // namespace vuvo
