// Gap closing for the bucket fill: a square closing of the line art bridges short breaks; the leak filter
// and the line-keeping erosion give back the extra pixel of the closing without cutting one-pixel bridges;
// what remains beyond the original line art are the bridges.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "algorithms/fill/bucket_fill.h"
#include "algorithms/mask/mask_grow.h"
#include "algorithms/mask/mask_kind.h"
#include "algorithms/mask/mask_util.h"
#include "tiles/tile/tile_pixel_write.h"

namespace vuvo {

namespace {

using mask_detail::Read;

// A cell without a tile is uniform and described by its fill value, so both forms have to be
// tested.
bool Full(const CImageTile8& m, int c, int r) {
    if (const CImage8* t = m.Tile(c, r)) return t->IsFlat(TBpp8{255});
    return m.FillValue(c, r).c == 255;
}

// Drops writes outside the image, so callers can name x + 1 and y + 1 without a test of their own.
void Store(CImageTile8* m, int x, int y, int v) {
    if (tile_write::Inside(x, y, m->width, m->height)) tile_write::Store(m, x, y, TBpp8{static_cast<uint8_t>(v)});
}

// Calls f(x, y) for every pixel inside the image of cell (c, r).
template <class F>
void ForCellPixels(const CImageTile8& m, int c, int r, F f) {
    // Cells on the right and bottom edges may be partial: in an image 300 wide, cell 2 covers only
    // columns 256 to 299.
    const int x1 = std::min((c + 1) * 128, m.width), y1 = std::min((r + 1) * 128, m.height);
    for (int y = r * 128; y < y1; ++y)
        for (int x = c * 128; x < x1; ++x) f(x, y);
}

// The three-pixel minimum along one axis that spares features one pixel wide, from src into an empty dst.
void LineKeepingErosion(const CImageTile8& src, CImageTile8* dst, bool vertical) {
    const int tx = src.TilesX(), ty = src.TilesY();
    for (int r = 0; r < ty; ++r)
        for (int c = 0; c < tx; ++c) {
            // A minimum cannot raise a zero pixel, so an empty cell stays empty in dst.
            if (!src.CellHasContent(c, r)) continue;
            // When a cell and its eight neighbours are all 255, the minimum is 255 throughout and
            // the pixel work is skipped. The last column and row are kept out even as neighbours,
            // since they may be partial; with tx = 5 only columns 1 and 2 qualify.
            bool deep = c >= 1 && r >= 1 && c + 1 <= tx - 2 && r + 1 <= ty - 2;
            for (int dr = -1; deep && dr <= 1; ++dr)
                for (int dc = -1; deep && dc <= 1; ++dc) deep = Full(src, c + dc, r + dr);
            if (deep) {
                dst->TileFree(c, r);
                dst->SetFillValue(c, r, TBpp8{255});
                continue;
            }
            // Interior pixels of a tile read their neighbours straight from it; the rest go through Read.
            const CImage8* t = src.Tile(c, r);
            const uint8_t* base = t != nullptr ? &t->PixelAddressNC(0, 0)->c : nullptr;
            // Zeroed because an edge cell visits only the pixels inside the image; the rest must
            // not carry stack contents into the tile.
            uint8_t out[128 * 128] = {};
            bool any = false;
            ForCellPixels(src, c, r, [&](int x, int y) {
                const int lx = x & 127, ly = y & 127;
                int v, before, after;
                if (base != nullptr && lx > 0 && lx < 127 && ly > 0 && ly < 127) {
                    const uint8_t* p = base + ly * 128 + lx;
                    const int step = vertical ? 128 : 1;
                    v = *p;
                    before = p[-step];
                    after = p[step];
                } else {
                    v = Read(&src, x, y);
                    before = vertical ? Read(&src, x, y - 1) : Read(&src, x - 1, y);
                    after = vertical ? Read(&src, x, y + 1) : Read(&src, x + 1, y);
                }
                // A pixel with zero on both sides keeps its value, otherwise the smallest of the
                // three wins. So 0 200 0 keeps 200, 0 255 255 255 0 keeps only its centre, and a
                // line two pixels wide, 0 255 255 0, vanishes.
                const int w = before == 0 && after == 0 ? v : std::min({before, v, after});
                out[ly * 128 + lx] = static_cast<uint8_t>(w);
                any |= w != 0;
            });
            // Nothing survived, so no tile is spent on the cell.
            if (!any) continue;
            if (CImage8* d = dst->TileAlloc(c, r)) std::memcpy(&d->PixelAddressNC(0, 0)->c, out, sizeof out);
        }
}

}  // namespace

bool BucketLeakFilter(CImageTile8* mask) {
    if (mask == nullptr) return false;
    CImageTile8 p;
    // Blocks are read from this copy while the mask is written; reading the mask itself would let
    // pixels just added complete further blocks and spread.
    if (!p.Copy(*mask)) return false;
    for (int r = 0; r < p.TilesY(); ++r)
        for (int c = 0; c < p.TilesX(); ++c) {
            if (!p.CellHasContent(c, r)) continue;
            const CImage8* t = p.Tile(c, r);
            const uint8_t* base = t != nullptr ? &t->PixelAddressNC(0, 0)->c : nullptr;
            ForCellPixels(p, c, r, [&](int x, int y) {
                const int lx = x & 127, ly = y & 127;
                int a, b, cc, d;
                // The block reaches one pixel right and down, so the direct read works up to 126;
                // at 127 the neighbours lie in another tile.
                if (base != nullptr && lx < 127 && ly < 127) {
                    const uint8_t* q = base + ly * 128 + lx;
                    a = q[0];
                    b = q[1];
                    cc = q[128];
                    d = q[129];
                } else {
                    a = Read(&p, x, y);
                    b = Read(&p, x + 1, y);
                    cc = Read(&p, x, y + 1);
                    d = Read(&p, x + 1, y + 1);
                }
                // The two cases are the two diagonals. With b and cc set and a and d zero, a and d
                // become 255, leaving a solid block.
                if (a == 0 && d == 0 && b != 0 && cc != 0) {
                    Store(mask, x, y, 255);
                    Store(mask, x + 1, y + 1, 255);
                } else if (b == 0 && cc == 0 && a != 0 && d != 0) {
                    Store(mask, x + 1, y, 255);
                    Store(mask, x, y + 1, 255);
                }
            });
        }
    return true;
}

// Runs the horizontal pass into p and the vertical one from p into q, and touches the mask only at
// the commit. A vertical line one pixel wide and ten tall, clear of the borders, stays one wide
// but ends up eight tall, as each end has a zero on one side only.
bool ShrinkForLeak(CImageTile8* mask) {
    if (mask == nullptr) return false;
    CImageTile8 p, q;
    if (!p.Resize(mask->width, mask->height) || !q.Resize(mask->width, mask->height)) return false;
    LineKeepingErosion(*mask, &p, false);
    LineKeepingErosion(p, &q, true);
    return mask_detail::CommitMask(mask, &q);
}

// The bridges image is also the work image, so after a false return past the first check its
// contents are not a usable result. The four passes alternate between p and f and finish in p.
// With gap = 3 a break of 6 pixels is closed by growing 3 from each side, and shrinking by 2 does
// not reopen it.
bool BucketGapBridges(const CImageTile8& reference, int gap, CImageTile8* bridges) {
    if (bridges == nullptr || gap < 1) return false;
    CImageTile8 f;
    CImageTile8& p = *bridges;
    if (!p.Copy(reference)) return false;
    // The square closing: grow by gap, shrink by gap - 1 (one pixel fatter than the line art).
    if (!ExtendX(&p, &f, gap, nullptr) || !ExtendY(&f, &p, gap, nullptr) || !ShrinkX(&p, &f, gap - 1, nullptr) ||
        !ShrinkY(&f, &p, gap - 1, nullptr))
        return false;
    // The filter and the erosion make work images of their own, so this one is released first to
    // lower the peak.
    f.Free();
    if (!BucketLeakFilter(&p) || !ShrinkForLeak(&p)) return false;
    // Keep only what the closing added.
    for (int r = 0; r < p.TilesY(); ++r)
        for (int c = 0; c < p.TilesX(); ++c) {
            if (!p.CellHasContent(c, r)) continue;
            // Two uniform cells need a single subtraction, and no tile is created.
            if (p.Tile(c, r) == nullptr && reference.Tile(c, r) == nullptr) {
                const int v = std::max(p.FillValue(c, r).c - reference.FillValue(c, r).c, 0);
                p.SetFillValue(c, r, TBpp8{static_cast<uint8_t>(v)});
                continue;
            }
            CImage8* pt = p.TileAlloc(c, r);
            if (pt == nullptr) return false;
            const CImage8* rt = reference.Tile(c, r);
            const int refFill = reference.FillValue(c, r).c;
            uint8_t* out = &pt->PixelAddressNC(0, 0)->c;
            const uint8_t* in = rt != nullptr ? &rt->PixelAddressNC(0, 0)->c : nullptr;
            for (int i = 0; i < 128 * 128; ++i) {
                const int ref = in != nullptr ? in[i] : refFill;
                // Clamping matters: 100 - 180 stored directly in a byte would wrap to 176 and mark
                // a false bridge. A difference of 255 - 200 = 55 still counts, since the fill only
                // asks whether a bridge value is non-zero.
                out[i] = static_cast<uint8_t>(std::max(out[i] - ref, 0));
            }
        }
    mask_detail::OptimizeAll(&p);
    return true;
}

bool FillBucketGapClosing(const CImageTile8& reference, int gap, CImageTile8* result, int x, int y, TBpp8 value,
                          const NRECT* limit) {
    // Tested before the bridges are built, so a seed that cannot fill anything does not pay for
    // the closing.
    if (result == nullptr || value.c == 0 || !tile_write::Inside(x, y, reference.width, reference.height))
        return false;
    if (gap < 1) return FillBucket(reference, result, x, y, value, limit);
    CImageTile8 bridges;
    if (!BucketGapBridges(reference, gap, &bridges)) return false;
    // The fill matches against the original reference, not the closed line art, so the closing
    // never alters which pixels belong to the region's value.
    return FillBucketLeak(reference, bridges, result, x, y, value, limit);
}

}  // namespace vuvo
