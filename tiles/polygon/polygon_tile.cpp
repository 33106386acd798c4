// Polygon fills into tiled images: the row routines of one sample per row and of four sub-rows, the banded
// driver and the front ends, written once over the tiled image kind and instantiated for the three kinds.
#include "tiles/polygon/polygon_tile.h"

#include <algorithm>
#include <cmath>

#include "core/image/image8.h"
#include "tiles/tile/image_tile.h"
#include "tiles/polygon/polygon_scan.h"

namespace vuvo {

namespace {

enum class RowResult { kDone, kCrossingLimit };

// Full coverage of an opaque colour (any value of the 8-bit kind) makes the tile's PixelSetDA store the
// colour; runs of it are stored as one block instead. Bits always go through PixelSetDA.
inline bool StoresFullCoverage(TBpp32 colour) { return colour.A() == 255; }
inline bool StoresFullCoverage(TBpp8) { return true; }
inline bool StoresFullCoverage(TBpp1) { return false; }
inline TBpp32* TileRow(CImage32* tile, int y) { return tile->PixelAddressNC(0, y); }
inline TBpp8* TileRow(CImage8* tile, int y) { return tile->PixelAddressNC(0, y); }
inline TBpp1* TileRow(CImage1*, int) { return nullptr; }

template <class T>
bool SameValue(typename T::FillType fill, typename T::PixelType colour) {
    return fill.c == colour.c;
}

// The four work rows over xl .. xr (inside 0 .. width - 1) onto row y, which may lie outside the image: each
// pixel takes the mean coverage through its tile's PixelSetDA. An absent tile whose fill value is the colour
// already is left alone, any other absent tile is created. The work rows are cleared afterwards.
template <class T>
void CompositeSubRows(T* img, CImage8& work, int y, int xl, int xr, typename T::PixelType colour) {
    constexpr int kSize = T::kTileSize;
    AverageSubRows(work, xl, xr);
    TBpp8* cover = work.PixelAddressNC(0, 0);
    const bool rowInside = static_cast<unsigned>(y) < static_cast<unsigned>(img->height);
    int x = xl;
    while (x <= xr) {
        // One tile column at a time, so the cell is looked up once per run.
        const int runEnd = std::min(xr, (x / kSize + 1) * kSize - 1);
        typename T::TileType* tile = nullptr;
        bool draw = rowInside;
        if (draw) {
            const int column = x / kSize, row = y / kSize;
            tile = img->Tile(column, row);
            if (tile == nullptr && !SameValue<T>(img->FillValue(column, row), colour))
                tile = img->TileAllocNC(column, row);
            draw = tile != nullptr;
        }
        if (draw) {
            const int base = x - x % kSize, ty = y % kSize;
            typename T::PixelType* row = StoresFullCoverage(colour) ? TileRow(tile, ty) : nullptr;
            for (; x <= runEnd; ++x) {
                if (row != nullptr && cover[x].c == 255) {
                    int end = x;
                    while (end < runEnd && cover[end + 1].c == 255) ++end;
                    std::fill(row + (x - base), row + (end - base) + 1, colour);
                    x = end;
                    continue;
                }
                tile->PixelSetDA(x - base, ty, colour, cover[x].c);
            }
        }
        x = runEnd + 1;
    }
    std::fill(cover + xl, cover + xr + 1, TBpp8{0});
}

template <class T>
void DrawImageSpan(T* img, int y, double xl, double xr, typename T::PixelType colour, unsigned char opacity,
                   CPolygonInfo* info) {
    if (info->antiAliased) {
        img->DrawXLineAA(xl, xr, y, colour, opacity);
    } else {
        int first, last;
        RoundRun(xl, xr, &first, &last);
        img->DrawXLine(first, last, y, colour, opacity);
    }
    info->dirty.Add(TruncPos(std::floor(xl)), y);
    info->dirty.Add(TruncPos(std::ceil(xr)), y);
}

// One sample on the row's top edge; every span straight into the image at the opacity. A span lying wholly
// left or right of the image is not drawn (clamping it would leave a reversed span that rounds onto
// column 0).
template <class T>
RowResult FillRow(T* img, int y, typename T::PixelType colour, unsigned char opacity, CPolygonInfo* info,
                  const CPolySides& band, FillRule rule) {
    double xs[kCrossingLimit];
    signed char downs[kCrossingLimit];
    signed char* signs = rule == FillRule::kNonZero ? downs : nullptr;
    const int n = CollectCrossings(band, y + kScanNudge, xs, signs);
    if (n < 0) return RowResult::kCrossingLimit;
    if (n == 0 || (n & 1) != 0) return RowResult::kDone;
    SortCrossings(xs, signs, n);
    const double width = img->width;
    ForEachSpan(rule, xs, signs, n, [&](double x0, double x1) {
        if (x1 < 0 || x0 >= width) return;
        DrawImageSpan(img, y, std::max(0.0, x0), std::min(width, x1), colour, opacity, info);
    });
    return RowResult::kDone;
}

// Four sub-rows; an unpaired last crossing of a sub-row is ignored.
template <class T>
RowResult FillRowSubRows(T* img, CImage8& work, int y, typename T::PixelType colour, unsigned char opacity,
                         CPolygonInfo* info, const CPolySides& band, FillRule rule) {
    const bool nonZero = rule == FillRule::kNonZero;
    double xs[kSubRows][kCrossingLimit];
    signed char downs[kSubRows][kCrossingLimit];
    int n[kSubRows];
    for (int s = 0; s < kSubRows; ++s) {
        signed char* d = nonZero ? downs[s] : nullptr;
        n[s] = CollectCrossings(band, (y + SubRowOffset(s)) + kScanNudge, xs[s], d);
        if (n[s] < 0) return RowResult::kCrossingLimit;
        SortCrossings(xs[s], d, n[s]);
    }
    const bool aa = info->antiAliased;
    WorkExtent extent;
    for (int s = 0; s < kSubRows; ++s) {
        ForEachSpan(rule, xs[s], nonZero ? downs[s] : nullptr, n[s], [&](double x0, double x1) {
            DrawWorkSpan(work, s, x0, x1, opacity, aa, extent);
            if (nonZero) {
                info->dirty.Add(TruncPos(std::floor(x0)), y);
                info->dirty.Add(TruncPos(std::ceil(x1)), y);
            }
        });
    }
    int xl, xr;
    extent.Clamp(img->width, &xl, &xr);
    CompositeSubRows(img, work, y, xl, xr, colour);
    info->dirty.Add(xl, y);
    info->dirty.Add(xr, y);
    return RowResult::kDone;
}

// Rows y0 .. y1 with the one-sample or the four-sub-row routine.
template <class T>
bool RunBands(T* img, CPolySides& sides, typename T::PixelType colour, unsigned char opacity, CPolygonInfo* info,
              int y0, int y1, FillRule rule) {
    CPolygonInfo local;
    if (info == nullptr) info = &local;
    CImage8 work;
    if (!work.Resize(std::max(img->width, 1), kSubRows)) return false;
    work.Fill(TBpp8{0});
    return ScanBands(sides, *info, y0, y1, img->height, [&](int y, const CPolySides& band) {
        const RowResult r = info->fourSubRows ? FillRowSubRows(img, work, y, colour, opacity, info, band, rule)
                                              : FillRow(img, y, colour, opacity, info, band, rule);
        return r != RowResult::kCrossingLimit;
    });
}

// The rows of the polygon clamped to the image, then widened by one either side (rows -1 and height may be
// scanned; they receive no pixels).
template <class T>
bool FillOne(T* img, std::vector<CVector2<double>>& pts, typename T::PixelType colour, unsigned char opacity,
             CPolygonInfo* info, FillRule rule) {
    if (pts.size() < 3) return false;
    int minY = TruncPos(pts[0].y), maxY = minY;
    GrowRows(pts, &minY, &maxY);
    CPolySides sides;
    AddClosedPolygon(sides, pts, img->height);
    const int y0 = std::max(minY, 0);
    if (y0 >= img->height || maxY < 0) return false;
    const int y1 = std::min(maxY, img->height - 1);
    return RunBands(img, sides, colour, opacity, info, y0 - 1, y1 + 1, rule);
}

}  // namespace

template <class T>
bool FillPolygon_(T* img, std::vector<CVector2<double>>& pts, typename T::PixelType colour, unsigned char opacity,
                  CPolygonInfo* info) {
    return FillOne(img, pts, colour, opacity, info, FillRule::kEvenOdd);
}

template <class T>
bool FillPolygonNZ_(T* img, std::vector<CVector2<double>>& pts, typename T::PixelType colour,
                    unsigned char opacity, CPolygonInfo* info) {
    return FillOne(img, pts, colour, opacity, info, FillRule::kNonZero);
}

// The rows run over all accepted polygons; a polygon whose rows (so far) miss the image adds no edges.
template <class T>
bool FillPolygon_(T* img, std::vector<std::vector<CVector2<double>>>& polys, typename T::PixelType colour,
                  unsigned char opacity, CPolygonInfo* info) {
    int minY = 0, maxY = 0;
    if (!polys.empty() && polys[0].size() >= 3) minY = maxY = TruncPos(polys[0][0].y);
    CPolySides sides;
    for (auto& pts : polys) {
        if (pts.size() < 3) continue;
        GrowRows(pts, &minY, &maxY);
        if (minY < 0) minY = 0;
        if (minY >= img->height || maxY < 0) continue;
        maxY = std::min(maxY, img->height - 1);
        AddClosedPolygon(sides, pts, img->height);
    }
    return RunBands(img, sides, colour, opacity, info, minY - 1, maxY + 1, FillRule::kEvenOdd);
}

template <class T>
bool FillPolygon_(T* img, CPolySides& sides, typename T::PixelType colour, unsigned char opacity,
                  CPolygonInfo* info, int y0, int y1) {
    return RunBands(img, sides, colour, opacity, info, y0, y1, FillRule::kEvenOdd);
}

template <class T>
bool FillPolygonNZ_(T* img, CPolySides& sides, typename T::PixelType colour, unsigned char opacity,
                    CPolygonInfo* info, int y0, int y1) {
    return RunBands(img, sides, colour, opacity, info, y0, y1, FillRule::kNonZero);
}

#define VUVO_POLYGON_TILE_KIND(T)                                                                              \
    template bool FillPolygon_<T>(T*, std::vector<CVector2<double>>&, T::PixelType, unsigned char,             \
                                  CPolygonInfo*);                                                              \
    template bool FillPolygon_<T>(T*, std::vector<std::vector<CVector2<double>>>&, T::PixelType, unsigned char, \
                                  CPolygonInfo*);                                                              \
    template bool FillPolygonNZ_<T>(T*, std::vector<CVector2<double>>&, T::PixelType, unsigned char,           \
                                    CPolygonInfo*);                                                            \
    template bool FillPolygon_<T>(T*, CPolySides&, T::PixelType, unsigned char, CPolygonInfo*, int, int);     \
    template bool FillPolygonNZ_<T>(T*, CPolySides&, T::PixelType, unsigned char, CPolygonInfo*, int, int);

VUVO_POLYGON_TILE_KIND(CImageTile32)
VUVO_POLYGON_TILE_KIND(CImageTile8)
VUVO_POLYGON_TILE_KIND(CImageTile1)

#undef VUVO_POLYGON_TILE_KIND

}  // namespace vuvo
