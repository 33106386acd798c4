/*
 * Builds 256-entry lookup tables from tone settings and maps pixels through them. The Filter
 * functions fill tables on the stack and pass them to FilterTable, which walks the tiles of the
 * frame; the TableTransform overloads do the same mapping for plain images and for rectangles of
 * tiled ones. Unmasked pixels are replaced outright, while masked ones go through MaskedMap, which
 * blends the mapped value in. The tables are finished before the walk starts and only read during
 * it, so workers can share them.
 */
#include "algorithms/tone/tone_table.h"

#include <cmath>

#include "algorithms/tile_walk.h"
#include "core/pixel/blend.h"

namespace vuvo {

namespace {

// The low byte of trunc(v), with v first brought into the int range (infinities and NaN included).
unsigned char LowByte(double v) {
    // NaN is the one value that differs from itself; it would pass through the clamp unchanged and
    // has no valid integer conversion.
    if (!(v == v)) return 0;
    v = std::clamp(v, -2147483648.0, 2147483647.0);
    // Values outside a byte wrap instead of saturating: 256 gives 0, 300 gives 44 and -1 gives
    // 255. After the clamp, plus infinity gives 255 and minus infinity 0.
    return static_cast<unsigned char>(static_cast<int64_t>(v) & 0xFF);
}

// The top byte is copied straight from p, so alpha passes through. The three tables may be one and
// the same.
TBpp32 Mapped(TBpp32 p, const unsigned char* r, const unsigned char* g, const unsigned char* b) {
    return TBpp32{(p.c & 0xFF000000u) | (uint32_t{r[p.R()]} << 16) | (uint32_t{g[p.G()]} << 8) | b[p.B()]};
}

// The masked 32-bit rule: transparent pixels stay; others take the mapped colour by the normal blend.
void MaskedMap(TBpp32& p, int m, const unsigned char* r, const unsigned char* g, const unsigned char* b) {
    if (p.A() == 0) return;
    const TBpp32 n = Mapped(p, r, g, b);
    PixelSet(&p, &n, static_cast<unsigned char>(m));
}

// Unlike the 32-bit rule there is no value that is skipped: a density of 0 is mapped too.
void MaskedMap(TBpp8& p, int m, const unsigned char* t) {
    const TBpp8 n{t[p.c]};
    PixelSet(&p, &n, static_cast<unsigned char>(m));
}

}  // namespace

void MakeLevelTable(unsigned char* table, const TLevelTableInfo* info) {
    const int lo = info->inputLow, hi = info->inputHigh;
    const double outLo = info->outputLow, outHi = info->outputHigh;
    for (int i = 0; i < 256; ++i) {
        // Equal levels would divide by zero below. The level itself already counts as high: with
        // both at 100, entry 99 gets outputLow and entry 100 outputHigh.
        if (hi == lo) {
            table[i] = LowByte(i < lo ? outLo : outHi);
            continue;
        }
        // If inputHigh is below inputLow, c is inputHigh for every i, t is 1 and the whole table
        // becomes outputHigh.
        const int c = std::min(hi, std::max(lo, i));
        const double t = static_cast<double>(c - lo) / (hi - lo);
        // With input 50 to 200 and output 0 to 255, entry 125 has t 0.5, giving 127 at gamma 1 and
        // 180 at gamma 2. A negative gamma makes pow infinite at t 0, and equal output levels then
        // turn that into NaN; LowByte takes both.
        table[i] = LowByte((outHi - outLo) * std::pow(t, 1.0 / info->gamma) + outLo);
    }
}

void MakeGammaTable(unsigned char* table, double g) {
    // The caller's table has to hold usable values beforehand if g can be 0, because nothing is
    // written then.
    if (g == 0.0) return;
    // 0.00390625 is 1 / 256. At g 2, entry 64 is the root of 0.25 times 256, so 128; at g 1 each
    // entry equals its index.
    for (int i = 0; i < 256; ++i) table[i] = LowByte(std::pow(i * 0.00390625, 1.0 / g) * 256.0);
}

void MakePosterTable(unsigned char* table, int levels) {
    // At least 2 also keeps n - 1 below from being zero.
    const int n = std::max(levels, 2);
    const double step = 255.0 / n, scale = 255.0 / (n - 1);
    for (int i = 0; i < 256; ++i) {
        const int q = static_cast<int>(i / step);
        // Four levels give steps of 63.75 and outputs 85 apart: entry 100 falls in step 1 and
        // becomes 85, entry 200 in step 3 and becomes 255. Entry 255 reaches step 4, whose 340 has
        // to be held at 255.
        table[i] = q * scale > 255.0 ? 255 : static_cast<unsigned char>(q * scale);
    }
}

void MakeMulTable(unsigned char* table, int percent) {
    const int p = std::max(percent, 0);
    for (int i = 0; i < 256; ++i) {
        const double v = std::trunc(i * p / 100.0);
        // Saturates where LowByte would wrap: at 150 percent entry 100 becomes 150, and entry 200
        // gives 300 and so 255.
        table[i] = v > 255.0 ? 255 : static_cast<unsigned char>(v);
    }
}

// curve must hold 256 values. They are expected in 0 to 255, since one of 256 wraps to 0.
void MakeCurveTable(unsigned char* table, const double* curve) {
    for (int i = 0; i < 256; ++i) table[i] = LowByte(curve[i]);
}

// ---- Plain images -----------------------------------------------------------------------------------

void TableTransform(CImage32* image, const unsigned char* r, const unsigned char* g, const unsigned char* b) {
    for (int y = 0; y < image->height; ++y) {
        TBpp32* p = image->PixelAddressNC(0, y);
        // Transparent pixels have their hidden colour mapped as well; the masked overload leaves
        // them alone.
        for (int x = 0; x < image->width; ++x) p[x] = Mapped(p[x], r, g, b);
    }
}

void TableTransform(CImage32* image, const CImage8* mask, const unsigned char* r, const unsigned char* g,
                    const unsigned char* b) {
    for (int y = 0; y < image->height; ++y) {
        TBpp32* p = image->PixelAddressNC(0, y);
        for (int x = 0; x < image->width; ++x) {
            const int m = mask->PixelGet(x, y).c;
            if (m != 0) MaskedMap(p[x], m, r, g, b);
        }
    }
}

void TableTransform(CImage8* image, const unsigned char* t) {
    for (int y = 0; y < image->height; ++y) {
        TBpp8* p = image->PixelAddressNC(0, y);
        for (int x = 0; x < image->width; ++x) p[x].c = t[p[x].c];
    }
}

void TableTransform(CImage8* image, const CImage8* mask, const unsigned char* t) {
    for (int y = 0; y < image->height; ++y) {
        TBpp8* p = image->PixelAddressNC(0, y);
        for (int x = 0; x < image->width; ++x) {
            const int m = mask->PixelGet(x, y).c;
            if (m != 0) MaskedMap(p[x], m, t);
        }
    }
}

namespace {

// Works through the rectangle row by row on the calling thread. fn gets a copy of each selected
// pixel in a row buffer, so the same code serves both pixel types and a row may cross several
// tiles.
template <class Tiled, class Fn>
void TiledRect(Tiled* image, int x, int y, int w, int h, const CImageTile8* mask, int mx, int my, Fn fn) {
    using P = typename Tiled::PixelType;
    const filter_detail::CClip c = filter_detail::ClipArea(NRECT(x, y, w, h), image->width, image->height);
    // Comes before the buffers are sized, as an empty clip has no usable width for them.
    if (c.Empty()) return;
    // Only a carrier for the mask and its offsets, which is the form LoadMaskSpan takes; no range
    // or callback is set. The cast is needed because the mask field is not const.
    CFilterInfo info;
    info.mask = const_cast<CImageTile8*>(mask);
    info.maskOffsetX = mx;
    info.maskOffsetY = my;
    std::vector<P> row(c.W());
    std::vector<uint8_t> m(c.W());
    for (int yy = c.y0; yy < c.y1; ++yy) {
        // A row the mask does not select is neither loaded nor stored.
        if (!filter_detail::LoadMaskSpan(&info, yy, c.x0, c.x1, m.data())) continue;
        filter_detail::LoadSpan(*image, yy, c.x0, c.x1, row.data());
        for (int i = 0; i < c.W(); ++i)
            if (m[i] != 0) fn(row[i], m[i]);
        // The whole span goes back, with unselected pixels holding the values just loaded.
        filter_detail::StoreSpan(*image, yy, c.x0, c.x1, row.data());
    }
}

}  // namespace

void TableTransform(CImageTile32* image, int x, int y, int w, int h, const CImageTile8* mask, int maskX, int maskY,
                    const unsigned char* r, const unsigned char* g, const unsigned char* b) {
    TiledRect(image, x, y, w, h, mask, maskX, maskY, [&](TBpp32& p, int m) { MaskedMap(p, m, r, g, b); });
}

void TableTransform(CImageTile8* image, int x, int y, int w, int h, const CImageTile8* mask, int maskX, int maskY,
                    const unsigned char* t) {
    TiledRect(image, x, y, w, h, mask, maskX, maskY, [&](TBpp8& p, int m) { MaskedMap(p, m, t); });
}

// ---- The tile walk ----------------------------------------------------------------------------------

void FilterTable(const CFilterInfo* info, CImageTile32* image, const unsigned char* r, const unsigned char* g,
                 const unsigned char* b) {
    filter_detail::WalkTiles(
        info, image->TilesX(), image->TilesY(),
        [&](int column, int row) { return image->CellHasContent(column, row); },
        [&](int column, int row) {
            // A cell that has only a fill colour gets a real tile here, so that its pixels can be
            // mapped one by one. If none can be made, the cell is passed over and the walk goes
            // on.
            CImage32* tile = image->TileAlloc(column, row);
            if (tile == nullptr) return;
            if (info->mask == nullptr) {
                TableTransform(tile, r, g, b);
                return;
            }
            filter_detail::ForMaskedPixels(info, *image, column, row,
                                           [&](TBpp32& p, int m, int, int) { MaskedMap(p, m, r, g, b); });
        });
}

void FilterTable(const CFilterInfo* info, CImageTile8* image, const unsigned char* t) {
    filter_detail::WalkTiles(
        info, image->TilesX(), image->TilesY(), [](int, int) { return true; },
        [&](int column, int row) {
            CImage8* tile = image->TileAlloc(column, row);
            if (tile == nullptr) return;
            if (info->mask == nullptr) {
                TableTransform(tile, t);
                return;
            }
            filter_detail::ForMaskedPixels(info, *image, column, row,
                                           [&](TBpp8& p, int m, int, int) { MaskedMap(p, m, t); });
        });
    // Done once the walk is over, and across the whole image, not just the frame's range.
    const NRECT all(0, 0, image->width, image->height);
    image->Optimize(&all);
}

void FilterLevel(const CFilterInfo* info, CImageTile32* image, const TLevelTableInfo* r, const TLevelTableInfo* g,
                 const TLevelTableInfo* b) {
    // The tables live on this stack frame, which is enough because FilterTable keeps using them
    // only until it returns.
    unsigned char tr[256], tg[256], tb[256];
    MakeLevelTable(tr, r);
    MakeLevelTable(tg, g);
    MakeLevelTable(tb, b);
    FilterTable(info, image, tr, tg, tb);
}

// The two unnamed records are never read and may be null; first is dereferenced and may not.
void FilterLevel(const CFilterInfo* info, CImageTile8* image, const TLevelTableInfo* first, const TLevelTableInfo*,
                 const TLevelTableInfo*) {
    unsigned char t[256];
    MakeLevelTable(t, first);
    FilterTable(info, image, t);
}

void FilterPoster(const CFilterInfo* info, CImageTile32* image, int levels) {
    unsigned char t[256];
    MakePosterTable(t, levels);
    // The channels are posterised separately with the same steps, so a colour can shift in hue as
    // its channels land on different levels.
    FilterTable(info, image, t, t, t);
}

void FilterPoster(const CFilterInfo* info, CImageTile8* image, int levels) {
    unsigned char t[256];
    MakePosterTable(t, levels);
    FilterTable(info, image, t);
}

void FilterMul(const CFilterInfo* info, CImageTile32* image, int r, int g, int b) {
    unsigned char tr[256], tg[256], tb[256];
    MakeMulTable(tr, r);
    MakeMulTable(tg, g);
    MakeMulTable(tb, b);
    FilterTable(info, image, tr, tg, tb);
}

// Each of the three curves needs its own 256 readable values, or the same array can be passed for
// all.
void FilterCurve(const CFilterInfo* info, CImageTile32* image, const double* r, const double* g, const double* b) {
    unsigned char tr[256], tg[256], tb[256];
    MakeCurveTable(tr, r);
    MakeCurveTable(tg, g);
    MakeCurveTable(tb, b);
    FilterTable(info, image, tr, tg, tb);
}

void FilterCurve(const CFilterInfo* info, CImageTile8* image, const double* curve) {
    unsigned char t[256];
    MakeCurveTable(t, curve);
    FilterTable(info, image, t);
}

void FilterHomogen(const CFilterInfo* info, CImageTile8* image, unsigned char value) {
    unsigned char t[256];
    // Kept apart from the loop so that empty areas stay empty. Under a partial mask value,
    // MaskedMap mixes the old density with value instead of replacing it.
    t[0] = 0;
    for (int i = 1; i < 256; ++i) t[i] = value;
    FilterTable(info, image, t);
}

}  // namespace vuvo
