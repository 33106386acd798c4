#include "view/texmap/display_texmap.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>

#include "tiles/tile/resample_tile.h"

namespace vuvo {

namespace {

enum TSampling : int { kNearest = 0, kBilinear = 1, kBicubic = 2 };

// The tiled forms of the warps hold the geometry, which does not depend on the pixel kinds.
using GeometryBilinear = CFreeTextureTransform<CImageTile32, CImageTile32>;
using GeometryPerspective = CFreeTextureTransform2<CImageTile32, CImageTile32>;
using GeometryMesh = CFreeTextureTransformCat<CImageTile32, CImageTile32>;

// 16.16 from a double, saturated so that far-off corners cannot overflow.
int32_t Fixed(double v) {
    const double f = v * 65536.0;
    if (!(f > -2147483648.0)) return INT32_MIN;
    if (f >= 2147483647.0) return INT32_MAX;
    return static_cast<int32_t>(f);
}

template <class TTiled>
typename TTiled::PixelType Sample(const TTiled* src, int32_t u, int32_t v, int sampling) {
    using P = typename TTiled::PixelType;
    P texel{};
    if constexpr (kPixelBits<P> == 1) {
        texel = src->PixelGet(u >> 16, v >> 16);
    } else {
        switch (sampling) {
            case kBilinear: PixelGetAA(src, u, v, &texel); break;
            case kBicubic: PixelGetBC(src, u, v, &texel, false); break;
            default: texel = src->PixelGet(u >> 16, v >> 16); break;
        }
    }
    return texel;
}

template <class TTiled>
bool Map(CImage32* dst, const TTiled* src, const CTexMapVertex* polygon, const CTexmapInfo* info) {
    const int n = polygon->count;
    if (n < 3) return false;
    TTexMapVertex v[CTexMapVertex::kMax];
    for (int i = 0; i < n; ++i) polygon->Get(&v[i], i);
    double lo = v[0].y, hi = v[0].y;
    for (int i = 1; i < n; ++i) {
        lo = std::min(lo, v[i].y);
        hi = std::max(hi, v[i].y);
    }
    if (!std::isfinite(lo) || !std::isfinite(hi)) return true;
    const double last = dst->height - 1;
    const int ymin = static_cast<int>(std::clamp(std::trunc(lo), 0.0, last));
    const int ymax = static_cast<int>(std::clamp(std::trunc(hi), 0.0, last));
    CTexMapSide sides;
    for (int i = 0; i < n; ++i) sides.Add(&v[i], &v[(i + 1) % n]);
    const bool filtered = info->sampling == kBilinear || info->sampling == kBicubic;
    const double w = dst->width;
    for (int y = ymin; y <= ymax; ++y) {
        double xs[2], us[2], vs[2];
        int found = 0;
        for (int i = 0; i < n && found < 2; ++i)
            if (sides.Intersection(i, y + 0.5, &xs[found], &us[found], &vs[found])) ++found;
        if (found < 2 || xs[0] == xs[1]) continue;
        const int l = xs[0] < xs[1] ? 0 : 1, r = 1 - l;
        double xl = xs[l], ul = us[l], vl = vs[l], xr = xs[r];
        const double du = (us[r] - ul) / (xr - xl), dv = (vs[r] - vl) / (xr - xl);
        if (!(std::fabs(du) <= 1000) || !(std::fabs(dv) <= 1000)) continue;
        if (xl < 0) {
            ul -= du * xl;
            vl -= dv * xl;
            xl = 0;
        }
        if (xr > w) xr = w;
        if (!(xl < xr)) continue;  // also a row wholly right of the image
        const int first = static_cast<int>(xl);
        const int end = static_cast<int>(xr);
        if (first >= end) continue;
        ul += (0.5 - (xl - first)) * du;
        vl += (0.5 - (xl - first)) * dv;
        int32_t U = Fixed(ul), V = Fixed(vl);
        if (filtered) {
            U -= 0x8000;
            V -= 0x8000;
        }
        const int32_t dU = Fixed(du), dV = Fixed(dv);
        for (int x = first; x < end; ++x) {
            TexelSet(dst, x, y, Sample(src, U, V, info->sampling), info);
            // Wrapping steps would only happen past the source, where texels read as empty.
            U = static_cast<int32_t>(static_cast<uint32_t>(U) + static_cast<uint32_t>(dU));
            V = static_cast<int32_t>(static_cast<uint32_t>(V) + static_cast<uint32_t>(dV));
        }
    }
    return true;
}

template <class TTiled>
bool MapRotated(CImage32* dst, int cx, int cy, double angle, double zx, double zy, const TTiled* src, int sx,
                int sy, int sw, int sh, const CTexmapInfo* info) {
    const double hw = sw * 0.5 * zx, hh = sh * 0.5 * zy;
    const double c = std::cos(angle), s = std::sin(angle);
    const double d[4][2] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
    const double uv[4][2] = {{static_cast<double>(sx), static_cast<double>(sy)},
                             {static_cast<double>(sx) + sw, static_cast<double>(sy)},
                             {static_cast<double>(sx) + sw, static_cast<double>(sy) + sh},
                             {static_cast<double>(sx), static_cast<double>(sy) + sh}};
    CTexMapVertex polygon;
    for (int i = 0; i < 4; ++i)
        polygon.Add(d[i][0] * c - d[i][1] * s + cx, d[i][0] * s + d[i][1] * c + cy, uv[i][0], uv[i][1]);
    return Map(dst, src, &polygon, info);
}

template <class TSrc>
void Cells(CImage32* dst, const TSrc* src, const std::vector<TTexCell>& cells, const CTexmapInfo* info, double shiftY) {
    for (const TTexCell& c : cells) {
        CTexMapVertex cell;
        for (const TTexMapVertex& p : c) cell.Add(p.x, p.y - shiftY, p.u, p.v);
        Map(dst, src, &cell, info);
    }
}

}  // namespace

bool Texmap(CImage32* dst, const CImageTile32* src, const CTexMapVertex* polygon, const CTexmapInfo* info) {
    return Map(dst, src, polygon, info);
}
bool Texmap(CImage32* dst, const CImageTile8* src, const CTexMapVertex* polygon, const CTexmapInfo* info) {
    return Map(dst, src, polygon, info);
}
bool Texmap(CImage32* dst, const CImageTile1* src, const CTexMapVertex* polygon, const CTexmapInfo* info) {
    return Map(dst, src, polygon, info);
}

bool Texmap(CImage32* dst, int cx, int cy, double angle, double zx, double zy, const CImageTile32* src, int sx,
            int sy, int sw, int sh, const CTexmapInfo* info) {
    return MapRotated(dst, cx, cy, angle, zx, zy, src, sx, sy, sw, sh, info);
}
bool Texmap(CImage32* dst, int cx, int cy, double angle, double zx, double zy, const CImageTile8* src, int sx,
            int sy, int sw, int sh, const CTexmapInfo* info) {
    return MapRotated(dst, cx, cy, angle, zx, zy, src, sx, sy, sw, sh, info);
}
bool Texmap(CImage32* dst, int cx, int cy, double angle, double zx, double zy, const CImageTile1* src, int sx,
            int sy, int sw, int sh, const CTexmapInfo* info) {
    return MapRotated(dst, cx, cy, angle, zx, zy, src, sx, sy, sw, sh, info);
}

void BilinearCells(const CTexMapVertex* quad, int count, std::vector<TTexCell>* out) {
    out->clear();
    if (quad == nullptr || quad->count != 4 || count <= 0) return;
    GeometryBilinear grid;
    grid.count = std::min(count, GeometryBilinear::kMaxCount);
    const int n = grid.count;
    out->reserve(static_cast<size_t>(n) * n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            TTexCell c;
            const int pos[4][2] = {{j, i}, {j + 1, i}, {j + 1, i + 1}, {j, i + 1}};
            for (int k = 0; k < 4; ++k) grid.SubDivMesh(quad, pos[k][0], pos[k][1], &c[k].x, &c[k].y, &c[k].u, &c[k].v);
            out->push_back(c);
        }
}

bool PerspectiveCells(const CTexMapVertex* quad, int depth, std::vector<TTexCell>* out) {
    out->clear();
    if (!GeometryPerspective::IsConvex(quad)) return false;
    const int d = std::clamp(depth, 0, GeometryPerspective::kMaxDepth);
    const int f = 1 << d;
    const int perRow = f + 1;
    std::vector<CVector2<double>> gd, gs;
    try {
        gd.resize(static_cast<size_t>(perRow) * perRow);
        gs.resize(gd.size());
        out->reserve(static_cast<size_t>(f) * f);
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

void MeshCells(const TTexMesh& mesh, int count, std::vector<TTexCell>* out) {
    out->clear();
    if (mesh.size() < 2 || mesh[0].size() < 2 || count <= 0) return;
    for (const auto& line : mesh)
        if (line.size() != mesh[0].size()) return;
    GeometryMesh curve;
    curve.count = std::min(count, GeometryMesh::kMaxCount);
    const int n = curve.count;
    std::vector<std::vector<CVector2<double>>> sub;
    try {
        sub.assign(static_cast<size_t>(n) + 1, std::vector<CVector2<double>>(static_cast<size_t>(n) + 1));
    } catch (const std::bad_alloc&) {
        return;
    }
    const int rows = static_cast<int>(mesh.size()), cols = static_cast<int>(mesh[0].size());
    for (int a = 0; a + 1 < rows; ++a)
        for (int j = 0; j + 1 < cols; ++j) {
            curve.CreateMesh(sub, mesh, j, a);
            const TTexMapVertex& o = mesh[a][j];
            const double du = mesh[a][j + 1].u - o.u, dv = mesh[a + 1][j].v - o.v;
            for (int l = 0; l < n; ++l)
                for (int k = 0; k < n; ++k) {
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
