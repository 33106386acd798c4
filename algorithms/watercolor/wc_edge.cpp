/*
 * Finds the outline of painted alpha, widens it into a band and uses that band to strengthen
 * colour and darken the target, like pigment gathering at a wet edge. The 8-bit edge image carries
 * the data: GetWcEdge marks it, ExtendBlur8 spreads it in place and ApplyWcEdge reads it. The
 * first two only ever raise stored values, so earlier marks remain until the caller clears them.
 * Each pass clips its area first and visits only the cells that area touches.
 */
#include "algorithms/watercolor/wc_edge.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/pixel/blend.h"
#include "core/pixel/color_space.h"

namespace vuvo {

namespace {

// Also used to index the 8-bit edge images, so both image kinds must have the same tile size.
constexpr int kSide = CImageTile32::kTileSize;

// The area clipped to the image; false when nothing is left.
bool ClipArea(const NRECT* area, int width, int height, NRECT* out) {
    if (!area) {
        *out = NRECT(0, 0, width, height);
        return width > 0 && height > 0;
    }
    // The sums are made in 64 bits because x + w of a large rectangle can exceed the int range.
    const int64_t x0 = std::max<int64_t>(area->x, 0), y0 = std::max<int64_t>(area->y, 0);
    const int64_t x1 = std::min<int64_t>(int64_t{area->x} + area->w, width);
    const int64_t y1 = std::min<int64_t>(int64_t{area->y} + area->h, height);
    if (x1 <= x0 || y1 <= y0) return false;
    *out = NRECT(static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0));
    return true;
}

// Cells touched by a clipped area.
struct CellSpan {
    int c0, r0, c1, r1;  // inclusive
};
// Expects a clipped, non-empty area: negative coordinates would round towards zero and pick the
// wrong cell. The - 1 keeps an area that ends exactly on a cell border out of the next cell.
CellSpan Cells(const NRECT& a) {
    return {a.x / kSide, a.y / kSide, (a.x + a.w - 1) / kSide, (a.y + a.h - 1) / kSide};
}

// Stores v at (x, y) when larger than the present value, making a tile only where the value differs from
// the cell's fill. Outside the image nothing happens.
void RaiseTo(CImageTile8* image, int x, int y, uint8_t v) {
    if (x < 0 || y < 0 || x >= image->width || y >= image->height) return;
    const int c = x / kSide, r = y / kSide;
    CImage8* tile = image->Tile(c, r);
    if (!tile) {
        if (image->FillValue(c, r).c >= v) return;
        tile = image->TileAllocNC(c, r);
        // When no tile can be allocated the pixel is skipped silently.
        if (!tile) return;
    }
    TBpp8* p = tile->PixelAddressNC(x % kSide, y % kSide);
    if (p->c < v) p->c = v;
}

int AlphaAt(const CImageTile32* src, int x, int y) { return src->PixelGet(x, y).A(); }

int Strength(int left, int right, int above, int below, const int* curve) {
    int d = std::abs(left - right) + std::abs(above - below);
    if (d == 0) return 0;
    // A fully transparent neighbour lifts the sum to at least 255, so the border of the paint gets
    // the top of the curve, however faint the paint is. Equal opposite neighbours have already
    // returned 0.
    if (left == 0 || right == 0 || above == 0 || below == 0) d += 255;
    return curve[std::min(d, 255)];
}

// The fading weights of ExtendBlur8 by radius.
constexpr int kWeights[11][11] = {
    {255},
    {255, 128},
    {255, 255, 127},
    {255, 255, 170, 85},
    {255, 255, 255, 170, 85},
    {255, 255, 255, 189, 126, 63},
    {255, 255, 255, 255, 189, 126, 63},
    {255, 255, 255, 255, 204, 153, 102, 51},
    {255, 255, 255, 255, 255, 204, 153, 102, 51},
    {255, 255, 255, 255, 255, 210, 168, 126, 84, 42},
    {255, 255, 255, 255, 255, 255, 210, 168, 126, 84, 42},
};

}  // namespace

// The power 2.5 holds back soft alpha changes and keeps strong ones: 0 gives 0, 128 gives 45 and
// 255 gives 255.
void WcEdgeCurve(int curve[256]) {
    for (int i = 0; i < 256; ++i) curve[i] = static_cast<int>(255.0 * std::pow(i / 255.0, 2.5));
}

int DetectWcEdge(const CImageTile32* src, int x, int y, const int* curve) {
    if (x < 0 || y < 0 || x >= src->width || y >= src->height) return 0;
    // Transparent pixels are never marked, so the outline lies on the painted side of the border.
    if (AlphaAt(src, x, y) == 0) return 0;
    return Strength(AlphaAt(src, x - 1, y), AlphaAt(src, x + 1, y), AlphaAt(src, x, y - 1), AlphaAt(src, x, y + 1),
                    curve);
}

// Reads the neighbours straight from the tile's memory, so x and y must lie between 1 and kSide -
// 2; on the ring these reads would leave the tile.
int DetectWcEdgeFast(const CImage32* tile, int x, int y, const int* curve) {
    const TBpp32* row = tile->PixelAddressNC(0, y);
    if (row[x].A() == 0) return 0;
    return Strength(row[x - 1].A(), row[x + 1].A(), tile->PixelAddressNC(x, y - 1)->A(),
                    tile->PixelAddressNC(x, y + 1)->A(), curve);
}

void GetWcEdge(const CImageTile32* src, CImageTile8* edge, const NRECT* area, int threshold) {
    NRECT a;
    if (!ClipArea(area, src->width, src->height, &a)) return;
    int curve[256];
    WcEdgeCurve(curve);
    const CellSpan cells = Cells(a);
    for (int r = cells.r0; r <= cells.r1; ++r) {
        for (int c = cells.c0; c <= cells.c1; ++c) {
            const CImage32* tile = src->Tile(c, r);
            const int ox = c * kSide, oy = r * kSide;
            const int y0 = std::max(a.y, oy), y1 = std::min(a.y + a.h, oy + kSide);
            const int x0 = std::max(a.x, ox), x1 = std::min(a.x + a.w, ox + kSide);
            if (!tile) {
                // A uniform cell kept as its fill value: its inner pixels see their own alpha all round, so
                // only its ring can be an edge, exactly as if the cell were stored as a tile.
                if (src->FillValue(c, r).A() == 0) continue;
                for (int y = y0; y < y1; ++y) {
                    const bool rowOnRing = y == oy || y == oy + kSide - 1;
                    const int step = rowOnRing ? 1 : kSide - 1;
                    // An inner row starts at ox, not x0, so that the step of kSide - 1 lands on
                    // the last column of the cell. The test below then drops the first column when
                    // it lies left of the area.
                    for (int x = rowOnRing ? x0 : ox; x < x1; x += step) {
                        if (x < x0) continue;
                        const int s = DetectWcEdge(src, x, y, curve);
                        if (s > threshold) RaiseTo(edge, x, y, static_cast<uint8_t>(std::min(s, 255)));
                    }
                }
                continue;
            }
            for (int y = y0; y < y1; ++y) {
                const int ty = y - oy;
                for (int x = x0; x < x1; ++x) {
                    const int tx = x - ox;
                    // Ring pixels have neighbours in adjoining cells and take the slower lookup
                    // through the image.
                    const bool ring = tx == 0 || ty == 0 || tx == kSide - 1 || ty == kSide - 1;
                    const int s = ring ? DetectWcEdge(src, x, y, curve) : DetectWcEdgeFast(tile, tx, ty, curve);
                    if (s > threshold) RaiseTo(edge, x, y, static_cast<uint8_t>(std::min(s, 255)));
                }
            }
        }
    }
}

bool ExtendBlur8(CImageTile8* edge, int radius, bool weighted, const NRECT* area) {
    // The weight table has one row for each radius from 0 to 10.
    if (radius > 10) return false;
    if (radius < 0) radius = 0;
    NRECT a;
    if (!ClipArea(area, edge->width, edge->height, &a)) return true;
    const int* w = kWeights[radius];
    auto candidate = [&](int v, int m) {
        // With radius 2 and weights on, a value of 200 stays 200 one pixel away and becomes 127 *
        // 200 / 255 = 99 at two. The second pass weighs again, so the diagonal corner gets 127 *
        // 99 / 255 = 49.
        const int k = w[std::abs(m)];
        return weighted && k != 255 ? k * v / 255 : v;
    };
    // The horizontal pass lands only in the area's rows and within one cell of its columns, so the scratch
    // covers just those cells: its cost follows the area, not the image.
    const CellSpan cells = Cells(a);
    const int offX = std::max(cells.c0 - 1, 0) * kSide, offY = cells.r0 * kSide;
    const int endX = std::min(edge->width, (cells.c1 + 2) * kSide), endY = std::min(edge->height, (cells.r1 + 1) * kSide);
    CImageTile8 scratch;
    // The edge image has not been touched yet, so a failure here leaves it unchanged. A separate
    // scratch also keeps the vertical pass from spreading its own output again.
    if (!scratch.Resize(endX - offX, endY - offY)) return false;
    for (int r = cells.r0; r <= cells.r1; ++r) {
        for (int c = cells.c0; c <= cells.c1; ++c) {
            const CImage8* tile = edge->Tile(c, r);
            if (!tile) continue;
            const int ox = c * kSide, oy = r * kSide;
            const int y0 = std::max(a.y, oy), y1 = std::min(a.y + a.h, std::min(oy + kSide, edge->height));
            const int xEnd = std::min(ox + kSide, edge->width);
            for (int y = y0; y < y1; ++y) {
                const TBpp8* row = tile->PixelAddressNC(0, y - oy);
                // Reads the full width of the cell, so marks beside the area but in the same cells
                // can still spread into it.
                for (int x = ox; x < xEnd; ++x) {
                    const int v = row[x - ox].c;
                    if (v == 0) continue;
                    for (int m = -radius; m <= radius; ++m)
                        if (x + m >= offX) RaiseTo(&scratch, x + m - offX, y - offY, static_cast<uint8_t>(candidate(v, m)));
                }
            }
        }
    }
    for (int r = 0; r < scratch.TilesY(); ++r) {
        for (int c = 0; c < scratch.TilesX(); ++c) {
            const CImage8* tile = scratch.Tile(c, r);
            if (!tile) continue;
            const int ox = c * kSide + offX, oy = r * kSide + offY;
            // Columns are cut back to the area here, since the scratch also holds marks outside
            // it.
            const int x0 = std::max(a.x, ox), x1 = std::min(a.x + a.w, std::min(ox + kSide, endX));
            const int yEnd = std::min(oy + kSide, endY);
            for (int y = oy; y < yEnd; ++y) {
                const TBpp8* row = tile->PixelAddressNC(0, y - oy);
                for (int x = x0; x < x1; ++x) {
                    const int v = row[x - ox].c;
                    if (v == 0) continue;
                    // May write up to radius rows above and below the area; RaiseTo stops at the
                    // image border. Overlapping spreads keep the larger value instead of adding
                    // up.
                    for (int m = -radius; m <= radius; ++m) RaiseTo(edge, x, y + m, static_cast<uint8_t>(candidate(v, m)));
                }
            }
        }
    }
    return true;
}

void ApplyWcEdgeTile(const CImage8* edgeTile, CImageTile32* target, int tileX, int tileY, int left, int top,
                     int right, int bottom, int mode, int alpha) {
    CImage32* tile = target->Tile(tileX / kSide, tileY / kSide);
    // A target cell without a tile is left as it is; no tile is made for it.
    if (!tile) return;
    const TBpp32 black{0xFF000000u};
    const int y0 = std::max(top - tileY, 0), y1 = std::min(bottom - tileY, kSide);
    const int x0 = std::max(left - tileX, 0), x1 = std::min(right - tileX, kSide);
    for (int y = y0; y < y1; ++y) {
        const TBpp8* edgeRow = edgeTile->PixelAddressNC(0, y);
        TBpp32* row = tile->PixelAddressNC(0, y);
        for (int x = x0; x < x1; ++x) {
            const int e = edgeRow[x].c;
            if (e == 0) continue;
            int c = e;
            if (alpha != 255) {
                const int t = alpha * e;
                // Divides by 255 with shifts: alpha 128 and e 255 give t = 32640 and c = 128.
                c = (t + ((t + 1) >> 8) + 1) >> 8;
            }
            TBpp32 p = row[x];
            double h, s, v;
            RGB2HSV(p, &h, &s, &v);
            // Adds up to 0.25 to the saturation, capped at 1: c = 102 raises 0.5 to 0.6. Pixels
            // reported with hue -1 skip this, having no hue to strengthen.
            if (h != -1) HSV2RGB(h, std::min(1.0, c / 255.0 * 0.25 + s), v, &p);
            // For c = 255, mode 1 passes 85 to PixelSet and mode 0 passes 25. Other modes change
            // only the saturation.
            if (mode == 1) PixelSet(&p, &black, static_cast<unsigned char>(c / 3));
            else if (mode == 0) PixelSet(&p, &black, static_cast<unsigned char>(c / 10));
            row[x] = p;
        }
    }
}

void ApplyWcEdge(const CImageTile8* edge, CImageTile32* target, int mode, int alpha, const NRECT* area) {
    NRECT a;
    // Clipping to the smaller of the two images keeps every visited cell inside both.
    if (!ClipArea(area, std::min(edge->width, target->width), std::min(edge->height, target->height), &a)) return;
    const CellSpan cells = Cells(a);
    for (int r = cells.r0; r <= cells.r1; ++r)
        for (int c = cells.c0; c <= cells.c1; ++c)
            if (const CImage8* tile = edge->Tile(c, r))
                ApplyWcEdgeTile(tile, target, c * kSide, r * kSide, a.x, a.y, a.x + a.w, a.y + a.h, mode, alpha);
}

}  // namespace vuvo
