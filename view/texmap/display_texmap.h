// The texture mappers in their display form: a tiled source of 32-bit, 8-bit or 1-bit pixels drawn into a
// plain 32-bit image (a band of the display), each texel composited by TexelSet with the record's colour
// and opacity. The scan is the one of the tiled forms that commit a transform
// (algorithms/transform/texmap_scan.h), so the display shows what a commit writes.
//
// The mappers keep no state and only read the source and the transform record, so the compositor's workers
// call them at once, each with its own destination.
#pragma once

#include <array>
#include <vector>

#include "algorithms/warp/free_transform.h"
#include "core/image/image32.h"
#include "tiles/tile/image_tile.h"
#include "tiles/transform/texture_map.h"

namespace vuvo {

// False, drawing nothing, for fewer than three corners; true otherwise (also when nothing falls inside).
bool Texmap(CImage32* dst, const CImageTile32* src, const CTexMapVertex* polygon, const CTexmapInfo* info);
bool Texmap(CImage32* dst, const CImageTile8* src, const CTexMapVertex* polygon, const CTexmapInfo* info);
bool Texmap(CImage32* dst, const CImageTile1* src, const CTexMapVertex* polygon, const CTexmapInfo* info);

// The source rectangle scaled, turned by angle (radians) about its centre and centred on (cx, cy).
bool Texmap(CImage32* dst, int cx, int cy, double angle, double zoomX, double zoomY, const CImageTile32* src,
            int sx, int sy, int sw, int sh, const CTexmapInfo* info);
bool Texmap(CImage32* dst, int cx, int cy, double angle, double zoomX, double zoomY, const CImageTile8* src,
            int sx, int sy, int sw, int sh, const CTexmapInfo* info);
bool Texmap(CImage32* dst, int cx, int cy, double angle, double zoomX, double zoomY, const CImageTile1* src,
            int sx, int sy, int sw, int sh, const CTexmapInfo* info);

// One cell of a subdivided mapping: a quadrilateral with destination and source positions.
using TTexCell = std::array<TTexMapVertex, 4>;

// The cells the three warps fill, computed without drawing, so that a caller can compute them once and
// let several workers draw them. PerspectiveCells answers false, leaving out empty, when it refuses.
void BilinearCells(const CTexMapVertex* quad, int count, std::vector<TTexCell>* out);
bool PerspectiveCells(const CTexMapVertex* quad, int depth, std::vector<TTexCell>* out);
void MeshCells(const TTexMesh& mesh, int count, std::vector<TTexCell>* out);

// Fills each cell with the polygon Texmap, its destination moved up by shiftY rows (a band of the display
// whose first row is display row shiftY).
void DrawCells(CImage32* dst, const CImageTile32* src, const std::vector<TTexCell>& cells, const CTexmapInfo* info,
               double shiftY = 0.0);
void DrawCells(CImage32* dst, const CImageTile8* src, const std::vector<TTexCell>& cells, const CTexmapInfo* info,
               double shiftY = 0.0);
void DrawCells(CImage32* dst, const CImageTile1* src, const std::vector<TTexCell>& cells, const CTexmapInfo* info,
               double shiftY = 0.0);

// Four corners by bilinear interpolation into N x N cells (N = 10 on the display); never fails.
template <class TSrc>
class CFreeTextureTransform<CImage32, TSrc> {
public:
    int count = 10;
    void Blt(CImage32* dst, const TSrc* src, const CTexMapVertex* quad, const CTexmapInfo* info) const;
};

// Four corners by perspective-correct halving into 2^D x 2^D cells (D = 3 on the display). False, drawing
// nothing, for a quadrilateral that is not convex or a halving without a crossing.
template <class TSrc>
class CFreeTextureTransform2<CImage32, TSrc> {
public:
    int depth = 3;
    bool perspective = true;  // carried for the callers; Blt does not read it
    bool Blt(CImage32* dst, const TSrc* src, const CTexMapVertex* quad, const CTexmapInfo* info) const;
};

// A mesh whose cells are curved by Catmull-Rom interpolation, each drawn as S x S sub-cells (S = 8 on the
// display). Nothing for fewer than two rows or columns, or rows of unequal length.
template <class TSrc>
class CFreeTextureTransformCat<CImage32, TSrc> {
public:
    int count = 8;
    void Blt(CImage32* dst, const TSrc* src, const TTexMesh& mesh, const CTexmapInfo* info) const;
};

}  // namespace vuvo
