// The free and mesh transforms of a floating selection or layer: a shape the user dragged is cut into many
// small quadrilaterals, each mapped from the source with Texmap.
//  - CFreeTextureTransform: four corners, bilinear interpolation of the corners (never fails);
//  - CFreeTextureTransform2: four corners in true perspective by repeated projective subdivision; refuses a
//    quadrilateral that is not convex, drawing nothing (the caller then falls back to the bilinear form);
//  - CFreeTextureTransformCat: a Catmull-Rom surface through a grid of control points.
// The quadrilateral's corners are top-left, top-right, bottom-right, bottom-left of the source, each with
// its destination (x, y) and source (u, v) position. Source and destination are of one kind (32-bit, 8-bit
// or 1-bit tiled images).
#pragma once

#include <vector>

#include "tiles/geometry/line_geometry.h"
#include "tiles/geometry/vector2.h"
#include "tiles/tile/image_tile.h"
#include "tiles/transform/texture_map.h"

namespace vuvo {

template <class TDst, class TSrc>
class CFreeTextureTransform {
public:
    // The quadrilateral is cut into count x count cells (at least 1, at most kMaxCount).
    int count = 10;
    static constexpr int kMaxCount = 4096;

    // Draws nothing unless the polygon has exactly four corners.
    void Blt(TDst* dst, const TSrc* src, const CTexMapVertex* quad, const CTexmapInfo* info) const;
    // The bilinear point of grid position (a / count, b / count).
    void SubDivMesh(const CTexMapVertex* quad, int a, int b, double* x, double* y, double* u, double* v) const;
};

template <class TDst, class TSrc>
class CFreeTextureTransform2 {
public:
    // The quadrilateral is cut into 2^depth x 2^depth cells (1 x 1 below 1; depths above kMaxDepth are
    // held there, which keeps the working grids a few megabytes).
    int depth = 6;
    static constexpr int kMaxDepth = 10;

    // False, drawing nothing, for a quadrilateral that is not convex, a subdivision without an intersection
    // or working grids that cannot be allocated.
    bool Blt(TDst* dst, const TSrc* src, const CTexMapVertex* quad, const CTexmapInfo* info) const;
    static bool IsConvex(const CTexMapVertex* quad);
    // Fills the five new points of the block centred at (cx, cy) with half size h.
    static bool Interpolate(std::vector<CVector2<double>>& dst, std::vector<CVector2<double>>& src, int perRow,
                            int cx, int cy, int h);
    // The projective centre and side middles of the block with corners tl, tr, bl, br.
    static bool SubDivMesh(const CVector2<double>* tl, const CVector2<double>* tr, const CVector2<double>* bl,
                           const CVector2<double>* br, CVector2<double>* centre, CVector2<double>* top,
                           CVector2<double>* bottom, CVector2<double>* left, CVector2<double>* right);
    // Lines within 0.05 degrees of vertical are made exactly vertical.
    static void AvoidCollapse(CLine& a, CLine& b);
};

using TTexMesh = std::vector<std::vector<TTexMapVertex>>;

template <class TDst, class TSrc>
class CFreeTextureTransformCat {
public:
    // Every control cell is cut into count x count cells (at least 1, at most kMaxCount).
    int count = 40;
    static constexpr int kMaxCount = 1024;

    // False, drawing nothing, for a mesh of fewer than two rows or columns or with rows of unequal length.
    bool Blt(TDst* dst, const TSrc* src, const TTexMesh& mesh, const CTexmapInfo* info) const;
    // The (count + 1) x (count + 1) points of control cell (column, row); sub is sized by the caller.
    void CreateMesh(std::vector<std::vector<CVector2<double>>>& sub, const TTexMesh& mesh, int column,
                    int row) const;
    // The destination point of the control point, extrapolated across the border outside the mesh.
    static CVector2<double> V(const TTexMesh& mesh, int column, int row);
};

}  // namespace vuvo
