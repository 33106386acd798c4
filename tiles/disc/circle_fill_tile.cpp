// Disc fills on tiled images on the calling thread, the automatic choice of the threaded form, and the
// hard-edged 1-bit disc.
#include <algorithm>
#include <cmath>

#include "tiles/disc/circle_fill.h"
#include "tiles/disc/circle_raster.h"
#include "tiles/disc/circle_stamp_cache.h"

namespace vuvo {

namespace {

// Declared ahead because FillCircleSingle hands its address to the stamp cache, while its own body
// calls FillCircleSingle back.
bool DrawDisc32Raster(CImageTile32* dst, double x, double y, double r, const CCircleInfo<TBpp32>* info);

// Draws one disc row by row on the calling thread. Only 32-bit discs with kCached set ask the
// stamp cache first; when it answers false the rasteriser below draws the disc.
template <class P, class Image, bool kCached = true>
bool FillCircleSingle(Image* dst, const CImageTile8* mask, int maskOffsetX, int maskOffsetY, double x, double y,
                      double r, const CCircleInfo<P>* info) {
    if (dst == nullptr || info == nullptr) return false;
    // No mask is 2^30 pixels wide: farther offsets read outside it all the same, and stay clear of overflow.
    maskOffsetX = std::clamp(maskOffsetX, -(1 << 30), 1 << 30);
    maskOffsetY = std::clamp(maskOffsetY, -(1 << 30), 1 << 30);
    TClipFillInfo box;
    if (!CircleBox(x, y, r, dst->width, dst->height, &box)) return false;
    if constexpr (std::is_same_v<P, TBpp32> && kCached) {
        if (StampDisc32Cached(dst, mask, x, y, r, *info, box, &DrawDisc32Raster)) return true;
    }
    // line keeps pointers to info and box rather than copies, so both must stay alive and in place
    // until the last row is drawn.
    CFillLineInfo<P> line;
    if (!line.Init(info, &box, x, y, r)) return false;
    // The band workers pass false where this passes true, their tiles having been allocated before
    // they start.
    CDiscRaster<P> raster(dst, mask, line, true, box.y, box.y + box.h);
    for (int row = box.y; row < box.y + box.h; ++row) {
        // The raster is built once for the whole box, so line has to be moved to each row before
        // Row draws it.
        line.SetRow(row, maskOffsetX, maskOffsetY);
        raster.Row(row);
    }
    return true;
}

bool DrawDisc32Raster(CImageTile32* dst, double x, double y, double r, const CCircleInfo<TBpp32>* info) {
    // The false keeps this drawing away from the stamp cache; with true, the cache's own drawing
    // would ask the cache again.
    return FillCircleSingle<TBpp32, CImageTile32, false>(dst, nullptr, 0, 0, x, y, r, info);
}

}  // namespace

bool FillCircleAA32(CImageTile32* dst, const CImageTile8* mask, int maskOffsetX, int maskOffsetY, double x, double y,
                    double r, const CCircleInfo<TBpp32>* info) {
    return FillCircleSingle(dst, mask, maskOffsetX, maskOffsetY, x, y, r, info);
}

bool FillCircleAA8(CImageTile8* dst, const CImageTile8* mask, int maskOffsetX, int maskOffsetY, double x, double y,
                   double r, const CCircleInfo<TBpp8>* info) {
    return FillCircleSingle(dst, mask, maskOffsetX, maskOffsetY, x, y, r, info);
}

bool FillCircle1(CImageTile1* dst, const CImageTile8* mask, int maskOffsetX, int maskOffsetY, double x, double y,
                 double r, const CCircleInfo<TBpp1>* info) {
    return FillCircleSingle(dst, mask, maskOffsetX, maskOffsetY, x, y, r, info);
}

bool FillCircleAA32_Auto(CImageTile32* dst, const CImageTile8* mask, int maskOffsetX, int maskOffsetY, double x,
                         double y, double r, const CCircleInfo<TBpp32>* info) {
    // The threshold itself goes to the threaded form, which does not consult the stamp cache. A
    // radius that is not a number fails the comparison and is refused by CircleBox in the single
    // form.
    if (r >= kCircleThreadRadius) return FillCircleAA32_MT(dst, mask, maskOffsetX, maskOffsetY, x, y, r, info);
    return FillCircleAA32(dst, mask, maskOffsetX, maskOffsetY, x, y, r, info);
}

bool FillCircleAA8_Auto(CImageTile8* dst, const CImageTile8* mask, int maskOffsetX, int maskOffsetY, double x,
                        double y, double r, const CCircleInfo<TBpp8>* info) {
    if (r >= kCircleThreadRadius) return FillCircleAA8_MT(dst, mask, maskOffsetX, maskOffsetY, x, y, r, info);
    return FillCircleAA8(dst, mask, maskOffsetX, maskOffsetY, x, y, r, info);
}

bool FillCircle1_Auto(CImageTile1* dst, const CImageTile8* mask, int maskOffsetX, int maskOffsetY, double x, double y,
                      double r, const CCircleInfo<TBpp1>* info) {
    if (r >= kCircleThreadRadius) return FillCircle1_MT(dst, mask, maskOffsetX, maskOffsetY, x, y, r, info);
    return FillCircle1(dst, mask, maskOffsetX, maskOffsetY, x, y, r, info);
}

// Draws row y alone with a raster one row high. It does not call SetRow, so the caller must have
// initialised info and set it to this row, mask offsets included.
void FillLineTile32(CImageTile32* dst, const CImageTile8* mask, CFillLineInfo<TBpp32>& info, int y) {
    CDiscRaster<TBpp32>(dst, mask, info, true, y, y + 1).Row(y);
}

void FillLineTile8(CImageTile8* dst, const CImageTile8* mask, CFillLineInfo<TBpp8>& info, int y) {
    CDiscRaster<TBpp8>(dst, mask, info, true, y, y + 1).Row(y);
}

void FillLineTile1(CImageTile1* dst, const CImageTile8* mask, CFillLineInfo<TBpp1>& info, int y) {
    CDiscRaster<TBpp1>(dst, mask, info, true, y, y + 1).Row(y);
}

// Draws one run per row from the circle equation, with no sub-samples, mask or fade; of info only
// the colour is read.
bool FillCircle1Fast(CImageTile1* dst, double x, double y, double r, const CCircleInfo<TBpp1>* info) {
    if (dst == nullptr || info == nullptr) return false;
    TClipFillInfo box;
    if (!CircleBox(x, y, r, dst->width, dst->height, &box)) return false;
    const TBpp1 color{static_cast<uint8_t>(info->color.c & 1)};
    for (int row = box.y; row < box.y + box.h; ++row) {
        // The height is measured from the row number, not the row's middle. With x = 20, y = 10, r
        // = 5, row 7 gives h = 25 - 9 = 16, s = 4 and a run from 16 to 24; row 5 gives h = 0 and
        // is skipped.
        const double h = r * r - (row - y) * (row - y);
        if (h <= 0.0) continue;
        const double s = std::sqrt(h);
        const int right = static_cast<int>(x + s);
        // The box can touch the image where this row's run does not, so runs ending left of it or
        // starting right of it are dropped before the ends are clamped.
        if (right < 0) continue;
        const int left = static_cast<int>(x - s);
        if (left >= dst->width) continue;
        dst->DrawXLine(std::max(left, 0), std::min(right, dst->width), row, color, 255);
    }
    // True says that the clipped box met the image, even if every row was skipped.
    return true;
}

}  // namespace vuvo
