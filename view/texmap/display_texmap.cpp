/*
 * Maps tiled source pixels into a plain 32-bit image, either through a single polygon or rotated
 * rectangle or through a warp made of many small quadrilaterals. A warp runs in two stages: the
 * geometry is first computed as a list of cells, with no pixels involved, and then each cell is
 * handed to the polygon scan. The Blt methods run both stages in one call, while a caller that
 * draws in bands can compute the cells once and draw the list repeatedly with a different row
 * shift. Nothing is kept between calls, so the cell list is the only thing passed from one stage
 * to the other.
 */
#include "view/texmap/display_texmap.h"

#include <algorithm>
#include <new>

#include "algorithms/transform/texmap_scan.h"

namespace vuvo {

namespace {

// The tiled forms of the warps hold the geometry, which does not depend on the pixel kinds.
using GeometryBilinear = CFreeTextureTransform<CImageTile32, CImageTile32>;
using GeometryPerspective = CFreeTextureTransform2<CImageTile32, CImageTile32>;
using GeometryMesh = CFreeTextureTransformCat<CImageTile32, CImageTile32>;

// Only the destination moves by shiftY; u and v stay, so every band samples the same source
// positions. With shiftY = 64, a corner at y = 70 lands on row 6 of the band.
template <class TSrc>
void Cells(CImage32* dst, const TSrc* src, const std::vector<TTexCell>& cells, const CTexmapInfo* info, double shiftY) {
    for (const TTexCell& c : cells) {
        CTexMapVertex cell;
        for (const TTexMapVertex& p : c) cell.Add(p.x, p.y - shiftY, p.u, p.v);
        texmap_scan::Map(dst, src, &cell, info);
    }
}

}  // namespace

bool Texmap(CImage32* dst, const CImageTile32* src, const CTexMapVertex* polygon, const CTexmapInfo* info) {
    return texmap_scan::Map(dst, src, polygon, info);
}
bool Texmap(CImage32* dst, const CImageTile8* src, const CTexMapVertex* polygon, const CTexmapInfo* info) {
    return texmap_scan::Map(dst, src, polygon, info);
}
bool Texmap(CImage32* dst, const CImageTile1* src, const CTexMapVertex* polygon, const CTexmapInfo* info) {
    return texmap_scan::Map(dst, src, polygon, info);
}

bool Texmap(CImage32* dst, int cx, int cy, double angle, double zx, double zy, const CImageTile32* src, int sx,
            int sy, int sw, int sh, const CTexmapInfo* info) {
    return texmap_scan::MapRotated(dst, cx, cy, angle, zx, zy, src, sx, sy, sw, sh, info);
}
bool Texmap(CImage32* dst, int cx, int cy, double angle, double zx, double zy, const CImageTile8* src, int sx,
            int sy, int sw, int sh, const CTexmapInfo* info) {
    return texmap_scan::MapRotated(dst, cx, cy, angle, zx, zy, src, sx, sy, sw, sh, info);
}
bool Texmap(CImage32* dst, int cx, int cy, double angle, double zx, double zy, const CImageTile1* src, int sx,
            int sy, int sw, int sh, const CTexmapInfo* info) {
    return texmap_scan::MapRotated(dst, cx, cy, angle, zx, zy, src, sx, sy, sw, sh, info);
}

// The output is cleared before the checks, so a missing quad, one without exactly four corners or
// a count of zero gives an empty list, and drawing that list does nothing.
void BilinearCells(const CTexMapVertex* quad, int count, std::vector<TTexCell>* out) {
    out->clear();
    if (quad == nullptr || quad->count != 4 || count <= 0) return;
    GeometryBilinear grid;
    // A larger count is reduced to the limit, so the list can hold fewer than count * count cells.
    grid.count = std::min(count, GeometryBilinear::kMaxCount);
    const int n = grid.count;
    out->reserve(static_cast<size_t>(n) * n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            TTexCell c;
            // The corners go round the cell, beginning at column j, row i. Neighbouring cells
            // compute a shared corner from the same grid position, so their edges coincide.
            const int pos[4][2] = {{j, i}, {j + 1, i}, {j + 1, i + 1}, {j, i + 1}};
            for (int k = 0; k < 4; ++k) grid.SubDivMesh(quad, pos[k][0], pos[k][1], &c[k].x, &c[k].y, &c[k].u, &c[k].v);
            out->push_back(c);
        }
}

// Builds a lattice of points by repeated halving and reads the cells from it only once it is
// complete. A failure at any stage therefore returns false with out still empty.
bool PerspectiveCells(const CTexMapVertex* quad, int depth, std::vector<TTexCell>* out) {
    out->clear();
    if (!GeometryPerspective::IsConvex(quad)) return false;
    const int d = std::clamp(depth, 0, GeometryPerspective::kMaxDepth);
    // Depth 3 gives f = 8, that is 8 x 8 cells over 9 x 9 lattice points. At depth 0 the halving
    // loop does not run and the quad itself is the only cell.
    const int f = 1 << d;
    const int perRow = f + 1;
    // gd holds the destination positions and gs the source positions, under the same index.
    std::vector<CVector2<double>> gd, gs;
    try {
        gd.resize(static_cast<size_t>(perRow) * perRow);
        gs.resize(gd.size());
        // Reserving all f * f cells inside the try block means that the push_back calls below need
        // no further memory.
        out->reserve(static_cast<size_t>(f) * f);
    } catch (const std::bad_alloc&) {
        return false;
    }
    auto at = [perRow](int x, int y) { return static_cast<size_t>(y) * perRow + x; };
    // The quad's corners go to the four extremes of the lattice; everything between them is filled
    // in by the halvings.
    const int corner[4][2] = {{0, 0}, {f, 0}, {f, f}, {0, f}};
    for (int k = 0; k < 4; ++k) {
        const TTexMapVertex& p = quad->vertex[k];
        gd[at(corner[k][0], corner[k][1])] = {p.x, p.y};
        gs[at(corner[k][0], corner[k][1])] = {p.u, p.v};
    }
    // Each level fills the points that serve as block corners for the next, so the order matters.
    // For f = 8, level 0 works on one block centred at (4, 4) with h = 4, level 1 on four blocks
    // centred at 2 and 6 with h = 2, and level 2 on sixteen centred at 1, 3, 5 and 7 with h = 1.
    for (int level = 0; level < d; ++level) {
        const int h = f >> (level + 1);
        const int blocks = 1 << level;
        for (int r = 0; r < blocks; ++r)
            for (int c = 0; c < blocks; ++c)
                if (!GeometryPerspective::Interpolate(gd, gs, perRow, h + c * 2 * h, h + r * 2 * h, h)) return false;
    }
    for (int r = 0; r < f; ++r)
        for (int c = 0; c < f; ++c) {
            TTexCell cell;
            const int pos[4][2] = {{c, r}, {c + 1, r}, {c + 1, r + 1}, {c, r + 1}};
            for (int k = 0; k < 4; ++k) {
                const size_t g = at(pos[k][0], pos[k][1]);
                cell[k] = TTexMapVertex{gd[g].x, gd[g].y, gs[g].x, gs[g].y};
            }
            out->push_back(cell);
        }
    return true;
}

// A mesh of 3 x 3 points has four patches; with count = 8 each gives 64 sub-cells, 256 in all.
void MeshCells(const TTexMesh& mesh, int count, std::vector<TTexCell>* out) {
    out->clear();
    if (mesh.size() < 2 || mesh[0].size() < 2 || count <= 0) return;
    // Every row must be as long as the first, because the column count taken from mesh[0] indexes
    // all of them below.
    for (const auto& line : mesh)
        if (line.size() != mesh[0].size()) return;
    GeometryMesh curve;
    curve.count = std::min(count, GeometryMesh::kMaxCount);
    const int n = curve.count;
    std::vector<std::vector<CVector2<double>>> sub;
    try {
        // One buffer of (n + 1) x (n + 1) points is allocated once and refilled for each patch. If
        // the memory is lacking, out stays empty.
        sub.assign(static_cast<size_t>(n) + 1, std::vector<CVector2<double>>(static_cast<size_t>(n) + 1));
    } catch (const std::bad_alloc&) {
        return;
    }
    const int rows = static_cast<int>(mesh.size()), cols = static_cast<int>(mesh[0].size());
    for (int a = 0; a + 1 < rows; ++a)
        for (int j = 0; j + 1 < cols; ++j) {
            curve.CreateMesh(sub, mesh, j, a);
            const TTexMapVertex& o = mesh[a][j];
            // Only the destination is curved. The source patch is treated as an upright rectangle,
            // its width taken from the right-hand neighbour's u and its height from the lower
            // neighbour's v.
            const double du = mesh[a][j + 1].u - o.u, dv = mesh[a + 1][j].v - o.v;
            for (int l = 0; l < n; ++l)
                for (int k = 0; k < n; ++k) {
                    // With du = 80 and n = 8, k = 3 covers u from 30 to 40 past the patch origin.
                    // The end of one sub-cell and the start of the next come from the same
                    // expression, so they meet exactly.
                    const double u0 = o.u + k * du / n, u1 = o.u + (k + 1) * du / n;
                    const double v0 = o.v + l * dv / n, v1 = o.v + (l + 1) * dv / n;
                    const CVector2<double>& p0 = sub[l][k];
                    const CVector2<double>& p1 = sub[l][k + 1];
                    const CVector2<double>& p2 = sub[l + 1][k + 1];
                    const CVector2<double>& p3 = sub[l + 1][k];
                    out->push_back(TTexCell{TTexMapVertex{p0.x, p0.y, u0, v0}, TTexMapVertex{p1.x, p1.y, u1, v0},
                                            TTexMapVertex{p2.x, p2.y, u1, v1}, TTexMapVertex{p3.x, p3.y, u0, v1}});
                }
        }
}

void DrawCells(CImage32* dst, const CImageTile32* src, const std::vector<TTexCell>& cells, const CTexmapInfo* info,
               double shiftY) {
    Cells(dst, src, cells, info, shiftY);
}
void DrawCells(CImage32* dst, const CImageTile8* src, const std::vector<TTexCell>& cells, const CTexmapInfo* info,
               double shiftY) {
    Cells(dst, src, cells, info, shiftY);
}
void DrawCells(CImage32* dst, const CImageTile1* src, const std::vector<TTexCell>& cells, const CTexmapInfo* info,
               double shiftY) {
    Cells(dst, src, cells, info, shiftY);
}

// A quad that BilinearCells rejects gives no cells, so the call draws nothing and reports nothing.
template <class TSrc>
void CFreeTextureTransform<CImage32, TSrc>::Blt(CImage32* dst, const TSrc* src, const CTexMapVertex* quad,
                                                const CTexmapInfo* info) const {
    if (dst == nullptr || src == nullptr) return;
    std::vector<TTexCell> cells;
    BilinearCells(quad, count, &cells);
    Cells(dst, src, cells, info, 0.0);
}

template <class TSrc>
bool CFreeTextureTransform2<CImage32, TSrc>::Blt(CImage32* dst, const TSrc* src, const CTexMapVertex* quad,
                                                 const CTexmapInfo* info) const {
    if (dst == nullptr || src == nullptr) return false;
    // Every halving comes before the first cell is drawn, so that a refusal draws nothing.
    std::vector<TTexCell> cells;
    if (!PerspectiveCells(quad, depth, &cells)) return false;
    Cells(dst, src, cells, info, 0.0);
    return true;
}

template <class TSrc>
void CFreeTextureTransformCat<CImage32, TSrc>::Blt(CImage32* dst, const TSrc* src, const TTexMesh& mesh,
                                                   const CTexmapInfo* info) const {
    if (dst == nullptr || src == nullptr) return;
    std::vector<TTexCell> cells;
    MeshCells(mesh, count, &cells);
    Cells(dst, src, cells, info, 0.0);
}

// The bodies of the Blt templates are in this source file, so each source kind has to be
// instantiated here; a use with another kind would compile against the header but fail to link.
template class CFreeTextureTransform<CImage32, CImageTile32>;
template class CFreeTextureTransform<CImage32, CImageTile8>;
template class CFreeTextureTransform<CImage32, CImageTile1>;
template class CFreeTextureTransform2<CImage32, CImageTile32>;
template class CFreeTextureTransform2<CImage32, CImageTile8>;
template class CFreeTextureTransform2<CImage32, CImageTile1>;
template class CFreeTextureTransformCat<CImage32, CImageTile32>;
template class CFreeTextureTransformCat<CImage32, CImageTile8>;
template class CFreeTextureTransformCat<CImage32, CImageTile1>;

}  // namespace vuvo
