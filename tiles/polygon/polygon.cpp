// Polygon fills into plain 32-bit images: the row routines of both rules in their one-sample and four-sub-row
// forms, the banded drivers and the front ends that build the edge list.
#include "tiles/polygon/polygon.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/pixel/blend.h"
#include "core/image/image32.h"
#include "core/image/image8.h"
#include "tiles/polygon/polygon_scan.h"

namespace vuvo {

namespace {

// The dirty rectangle of one span of the one-sample forms: from floor(max(0, x0)) to ceil(min(width, x1)).
void GrowBySpan(CPolygonInfo* info, double x0, double x1, int y, int width) {
    info->dirty.Add(TruncPos(std::floor(std::max(0.0, x0))), y);
    info->dirty.Add(TruncPos(std::ceil(std::min(static_cast<double>(width), x1))), y);
}

// One span straight onto the target row.
void DrawImageSpan(CImage32* img, int y, double x0, double x1, TBpp32 colour, unsigned char opacity, bool aa) {
    if (aa) {
        img->DrawXLineAA(x0, x1, y, colour, opacity);
        return;
    }
    int first, last;
    RoundRun(x0, x1, &first, &last);
    img->DrawXLine(first, last, y, colour, opacity);
}

// The work image must be as wide as the target and hold the four sub-rows.
bool WorkFits(const CImage32* img, const CImage8& work) {
    return work.width >= img->width && work.height >= kSubRows;
}

// Sub-row coverage onto the target: opaque colour at full coverage is stored; a transparent pixel takes
// the colour with its alpha scaled by the coverage; an opaque pixel gets the normal blend; anything else
// the blend onto a possibly transparent pixel.
void CompositeSubRows(CImage32* img, CImage8& work, int y, int xl, int xr, TBpp32 colour) {
    AverageSubRows(work, xl, xr);
    TBpp8* cover = work.PixelAddressNC(0, 0);
    TBpp32* row = img->Inside(0, y) ? img->PixelAddress(0, y) : nullptr;
    const bool opaque = colour.A() == 255;
    for (int x = xl; row != nullptr && x <= xr; ++x) {
        const int coverage = cover[x].c;
        if (opaque && coverage == 255) {
            // Runs of full coverage are stored as one block.
            int end = x;
            while (end < xr && cover[end + 1].c == 255) ++end;
            std::fill(row + x, row + end + 1, colour);
            x = end;
            continue;
        }
        TBpp32* p = row + x;
        const auto weight = static_cast<unsigned char>(coverage);
        if (p->A() == 0) {
            *p = colour;
            if (coverage < 255)
                p->c = (p->c & 0x00FFFFFFu) | static_cast<uint32_t>(colour.A() * coverage / 255) << 24;
        } else if (p->A() == 255) {
            PixelSet(p, &colour, weight);
        } else {
            PixelSetDA(p, &colour, weight);
        }
    }
    std::fill(cover + xl, cover + xr + 1, TBpp8{0});
}

// The crossings of the four sub-rows of row y; false when any sub-row reaches the crossing limit or has an
// odd count.
bool CollectSubRows(const CPolySides& band, int y, double (*xs)[kCrossingLimit],
                    signed char (*downs)[kCrossingLimit], int* n) {
    for (int s = 0; s < kSubRows; ++s) {
        n[s] = CollectCrossings(band, (y + SubRowOffset(s)) + kScanNudge, xs[s],
                                downs != nullptr ? downs[s] : nullptr);
        if (n[s] < 0 || (n[s] & 1) != 0) return false;
        SortCrossings(xs[s], downs != nullptr ? downs[s] : nullptr, n[s]);
    }
    return true;
}

CPolygonInfo* OrDefault(CPolygonInfo* info, CPolygonInfo& local) { return info != nullptr ? info : &local; }

// One sample at the row's centre. work is only used, and must fit, for the non-zero rule.
bool FillSampledRow(FillRule rule, CImage32* img, CImage8* work, int y, TBpp32 colour, unsigned char opacity,
                    CPolygonInfo* info, const CPolySides& band) {
    CPolygonInfo local;
    info = OrDefault(info, local);
    const bool nonZero = rule == FillRule::kNonZero;
    if (nonZero && !WorkFits(img, *work)) return false;
    double xs[kCrossingLimit];
    signed char downs[kCrossingLimit];
    signed char* signs = nonZero ? downs : nullptr;
    const int n = CollectCrossings(band, (y + 0.5) + kScanNudge, xs, signs);
    if (n < 0 || (n & 1) != 0) return false;
    if (n == 0) return true;
    SortCrossings(xs, signs, n);
    const bool aa = info->antiAliased;
    // Even-odd spans never overlap. Non-zero ones may: below full opacity they meet in the work row first, so
    // overlaps are composited once.
    if (!nonZero || opacity == 255) {
        ForEachSpan(rule, xs, signs, n, [&](double x0, double x1) {
            DrawImageSpan(img, y, x0, x1, colour, opacity, aa);
            GrowBySpan(info, x0, x1, y, img->width);
        });
        return true;
    }
    WorkExtent extent;
    ForEachSpan(rule, xs, signs, n, [&](double x0, double x1) {
        DrawWorkSpan(*work, 0, x0, x1, opacity, aa, extent);
        GrowBySpan(info, x0, x1, y, img->width);
    });
    int xl, xr;
    extent.Clamp(img->width, &xl, &xr);
    TBpp8* w = work->PixelAddressNC(0, 0);
    TBpp32* row = img->Inside(0, y) ? img->PixelAddress(0, y) : nullptr;
    for (int x = xl; x <= xr; ++x) {
        if (row != nullptr) PixelSetDA(row + x, &colour, w[x].c);
        w[x].c = 0;
    }
    return true;
}

// Four sub-rows into the work rows, composited once.
bool FillSubRows(FillRule rule, CImage32* img, CImage8& work, int y, TBpp32 colour, unsigned char opacity,
                 CPolygonInfo* info, const CPolySides& band) {
    CPolygonInfo local;
    info = OrDefault(info, local);
    if (!WorkFits(img, work)) return false;
    const bool nonZero = rule == FillRule::kNonZero;
    double xs[kSubRows][kCrossingLimit];
    signed char downs[kSubRows][kCrossingLimit];
    int n[kSubRows];
    if (!CollectSubRows(band, y, xs, nonZero ? downs : nullptr, n)) return false;
    WorkExtent extent;
    for (int s = 0; s < kSubRows; ++s) {
        ForEachSpan(rule, xs[s], nonZero ? downs[s] : nullptr, n[s], [&](double x0, double x1) {
            DrawWorkSpan(work, s, x0, x1, opacity, info->antiAliased, extent);
            // The non-zero rule also grows the dirty rectangle by every span's own (unclamped) ends.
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
    return true;
}

}  // namespace

// ---- Row routines -------------------------------------------------------------------------------------

bool CPolygonMisc::Fill(CImage32* img, int y, TBpp32 colour, unsigned char opacity, CPolygonInfo* info,
                        CPolySides& band) {
    return FillSampledRow(FillRule::kEvenOdd, img, nullptr, y, colour, opacity, info, band);
}

bool CPolygonMisc::FillNZ(CImage32* img, CImage8& work, int y, TBpp32 colour, unsigned char opacity,
                          CPolygonInfo* info, CPolySides& band) {
    return FillSampledRow(FillRule::kNonZero, img, &work, y, colour, opacity, info, band);
}

bool CPolygonMisc::FillOS(CImage32* img, CImage8& work, int y, TBpp32 colour, unsigned char opacity,
                          CPolygonInfo* info, CPolySides& band) {
    return FillSubRows(FillRule::kEvenOdd, img, work, y, colour, opacity, info, band);
}

bool CPolygonMisc::FillNZOS(CImage32* img, CImage8& work, int y, TBpp32 colour, unsigned char opacity,
                            CPolygonInfo* info, CPolySides& band) {
    return FillSubRows(FillRule::kNonZero, img, work, y, colour, opacity, info, band);
}

// ---- Drivers and front ends ---------------------------------------------------------------------------

namespace {

// Rows y0 .. y1 with the one-sample or the four-sub-row routine of the rule.
bool RunBands(FillRule rule, CImage32* img, CPolySides& sides, TBpp32 colour, unsigned char opacity,
              CPolygonInfo* info, int y0, int y1) {
    CPolygonInfo local;
    info = OrDefault(info, local);
    CImage8 work;
    if (!work.Resize(img->width, kSubRows)) return false;
    work.Fill(TBpp8{0});
    const bool subRows = info->fourSubRows;
    ScanBands(sides, *info, y0, y1, img->height, [&](int y, const CPolySides& band) {
        if (subRows)
            FillSubRows(rule, img, work, y, colour, opacity, info, band);
        else
            FillSampledRow(rule, img, &work, y, colour, opacity, info, band);
        return true;
    });
    return true;
}

// The polygon's rows widened by one either side and clamped to the image; false when none is inside.
bool ScanRows(int minY, int maxY, int height, int* y0, int* y1) {
    *y0 = std::max(minY - 1, 0);
    if (*y0 >= height) return false;
    *y1 = maxY + 1;
    if (*y1 < 0) return false;
    *y1 = std::min(*y1, height - 1);
    return true;
}

bool FillOne(CImage32* img, std::vector<CVector2<double>>& pts, TBpp32 colour, unsigned char opacity,
             CPolygonInfo* info, FillRule rule) {
    if (pts.size() < 3) return false;
    int minY = TruncPos(pts[0].y), maxY = minY;
    GrowRows(pts, &minY, &maxY);
    CPolySides sides;
    AddClosedPolygon(sides, pts, img->height);
    int y0, y1;
    if (!ScanRows(minY, maxY, img->height, &y0, &y1)) return false;
    return RunBands(rule, img, sides, colour, opacity, info, y0, y1);
}

bool FillList(CImage32* img, std::vector<std::vector<CVector2<double>>>& polys, TBpp32 colour,
              unsigned char opacity, CPolygonInfo* info, FillRule rule) {
    if (polys.empty()) return false;
    for (const auto& pts : polys)
        if (pts.size() < 3) return false;
    int minY = TruncPos(polys[0][0].y), maxY = minY;
    CPolySides sides;
    for (auto& pts : polys) {
        GrowRows(pts, &minY, &maxY);
        AddClosedPolygon(sides, pts, img->height);
    }
    int y0, y1;
    if (!ScanRows(minY, maxY, img->height, &y0, &y1)) return false;
    return RunBands(rule, img, sides, colour, opacity, info, y0, y1);
}

}  // namespace

bool FillPolygon(CImage32* img, CPolySides& sides, TBpp32 colour, unsigned char opacity, CPolygonInfo* info,
                 int y0, int y1) {
    return RunBands(FillRule::kEvenOdd, img, sides, colour, opacity, info, y0, y1);
}

bool FillPolygonNZ(CImage32* img, CPolySides& sides, TBpp32 colour, unsigned char opacity, CPolygonInfo* info,
                   int y0, int y1) {
    return RunBands(FillRule::kNonZero, img, sides, colour, opacity, info, y0, y1);
}

bool FillPolygon(CImage32* img, std::vector<CVector2<double>>& pts, TBpp32 colour, unsigned char opacity,
                 CPolygonInfo* info) {
    return FillOne(img, pts, colour, opacity, info, FillRule::kEvenOdd);
}

bool FillPolygonNZ(CImage32* img, std::vector<CVector2<double>>& pts, TBpp32 colour, unsigned char opacity,
                   CPolygonInfo* info) {
    return FillOne(img, pts, colour, opacity, info, FillRule::kNonZero);
}

bool FillPolygon(CImage32* img, std::vector<std::vector<CVector2<double>>>& polys, TBpp32 colour,
                 unsigned char opacity, CPolygonInfo* info) {
    return FillList(img, polys, colour, opacity, info, FillRule::kEvenOdd);
}

bool FillPolygonNZ(CImage32* img, std::vector<std::vector<CVector2<double>>>& polys, TBpp32 colour,
                   unsigned char opacity, CPolygonInfo* info) {
    return FillList(img, polys, colour, opacity, info, FillRule::kNonZero);
}

}  // namespace vuvo
