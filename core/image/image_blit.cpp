// Whole-image blits of the plain containers: clip once against both images, then one row function call
// per row. A blit of an image onto itself reads from a copy of the clipped area, since the row functions
// assume that source and destination rows do not overlap.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/blit/blit_clip.h"
#include "core/blit/blt_row.h"
#include "core/image/image1.h"
#include "core/image/image32.h"
#include "core/image/image8.h"

namespace vuvo {

namespace {

// These overloads give the templates below one way to reach the start of a row. The column travels
// as a separate argument, since pixels of 1 bit have no address of their own.
TBpp32* Row(CImage32& img, int y) { return img.PixelAddress(0, y); }
const TBpp32* Row(const CImage32& img, int y) { return img.PixelAddress(0, y); }
TBpp8* Row(CImage8& img, int y) { return img.PixelAddress(0, y); }
const TBpp8* Row(const CImage8& img, int y) { return img.PixelAddress(0, y); }
TBpp1* Row(CImage1& img, int y) { return img.PixelAddressY(y); }
const TBpp1* Row(const CImage1& img, int y) { return img.PixelAddressY(y); }

// The rows of a clipped request; none lies outside either image.
template <class Image, class P>
void BltRows(Image& dst, const CBltInfo<P>* info, const Image& src, const TClipBltInfo& r) {
    for (int i = 0; i < r.h; ++i) Blt(info, Row(src, r.sy + i), r.sx, Row(dst, r.dy + i), r.dx, r.w);
}

template <class Image, class P>
bool BltImage(Image& dst, const CBltInfo<P>* info, int x, int y, const Image* src, int sx, int sy, int w, int h) {
    const TClipSize srcSize{src->width, src->height};
    const TClipSize dstSize{dst.width, dst.height};
    TClipBltInfo r{sx, sy, w, h, x, y};
    // Narrows r to what both images hold before a row address is taken, which is why BltRows runs
    // without bounds checks.
    if (!ClipBltInfo(&srcSize, &dstSize, &r)) return false;
    if (src != &dst) {
        BltRows(dst, info, *src, r);
        return true;
    }
    // Source and destination are the same image. Only the clipped area is copied out, so its pixel
    // (r.sx, r.sy) lands at (0, 0) of area and the second pass reads from there. The caller's
    // operation is applied in that second pass alone; the first is a plain copy.
    Image area;
    // A failed allocation ends the blit before a destination pixel has changed.
    if (!area.Resize(r.w, r.h)) return false;
    const CBltInfo<P> copy;
    BltRows(area, &copy, *src, TClipBltInfo{r.sx, r.sy, r.w, r.h, 0, 0});
    BltRows(dst, info, area, TClipBltInfo{0, 0, r.w, r.h, r.dx, r.dy});
    return true;
}

// A 16.16 position, saturated to the int range the row functions work in.
int ToFixed(double v) {
    // 1.5 becomes 98304. Truncation goes towards zero, so -0.5 becomes -32768 and a value smaller
    // than 1 / 65536 in size becomes 0.
    const double f = std::trunc(v * 65536.0);
    // Written as a negated compare so that NaN, for which the compare is false, also ends here and
    // does not reach the cast, where it would be undefined.
    if (!(f > static_cast<double>(INT32_MIN))) return INT32_MIN;
    if (f >= static_cast<double>(INT32_MAX)) return INT32_MAX;
    return static_cast<int>(f);
}

}  // namespace

// ---- CImage32 -----------------------------------------------------------------------------------------

bool CImage32::Blt(const CBltInfo<TBpp32>* info, int x, int y, const CImage32* src, int sx, int sy, int w, int h) {
    return BltImage(*this, info, x, y, src, sx, sy, w, h);
}

bool CImage32::Blt(const CBltInfo<TBpp32>* info, int x, int y, const CImage32* src) {
    return Blt(info, x, y, src, 0, 0, src->width, src->height);
}

bool CImage32::Blt(int x, int y, const CImage32* src, int sx, int sy, int w, int h) {
    const CBltInfo<TBpp32> info;
    return Blt(&info, x, y, src, sx, sy, w, h);
}

bool CImage32::Blt(int x, int y, const CImage32* src) { return Blt(x, y, src, 0, 0, src->width, src->height); }

bool CImage32::Blt(int x, int y, const CImage32* src, unsigned char opacity) {
    return Blt(x, y, src, 0, 0, src->width, src->height, opacity);
}

bool CImage32::Blt(int x, int y, const CImage32* src, int sx, int sy, int w, int h, unsigned char opacity) {
    CBltInfo<TBpp32> info;
    info.operation = kBltNormal;
    info.opacity = opacity;
    return Blt(&info, x, y, src, sx, sy, w, h);
}

bool CImage32::Blt(const NRECT* r, const CImage32* src) { return Blt(r->x, r->y, src, r->x, r->y, r->w, r->h); }

bool CImage32::BltStr(const CBltInfo<TBpp32>* info, int x, int y, int w, int h, const CImage32* src, int sx, int sy,
                      int sw, int sh) {
    const TClipSize srcSize{src->width, src->height};
    const TClipSize dstSize{width, height};
    TClipBltStrInfo r{double(sx), double(sy), double(sw), double(sh), double(x), double(y), double(w), double(h),
                      0.0, 0.0};
    if (!ClipBltStrInfo(&srcSize, &dstSize, &r)) return false;
    CImage32 copy;
    if (src == this) {
        if (!copy.Copy(*src)) return false;
        src = &copy;
    }
    const int half = info->halfPixel ? 512 : 0;
    // The row position is kept in 64 bits: it may pass the int range for tall sources before the last row.
    int64_t pos = int64_t{ToFixed(r.sy)} + half;
    const int64_t rowStep = ToFixed(r.stepY);
    const int xStart = ToFixed(r.sx) + half;
    const int xStep = ToFixed(r.stepX);
    const int dx = static_cast<int>(r.dx);
    const int dw = static_cast<int>(r.dw);
    const int firstRow = static_cast<int>(r.dy);
    // The end is truncated after adding, so a start of 1.6 with a height of 2.6 ends at row 4 and
    // not at 1 + 2 = 3.
    const int endRow = static_cast<int>(r.dy + r.dh);
    // pos moves on in the loop header, so a row that is skipped still advances the source.
    for (int row = firstRow; row < endRow; ++row, pos += rowStep) {
        // With a step of 0.5 (32768) from position 0, four rows read source rows 0, 0, 1 and 1.
        // The range is tested before the cast, which would otherwise cut a large position down to
        // a wrong row.
        const TBpp32* s = pos >> 16 <= INT32_MAX ? src->PixelAddress(0, static_cast<int>(pos >> 16)) : nullptr;
        TBpp32* d = PixelAddress(0, row);
        // A row without a source or destination address is passed over; the rest are still drawn
        // and the answer stays true.
        if (s != nullptr && d != nullptr) vuvo::BltStr(info, s, d, dx, dw, xStart, static_cast<int>(r.sw), xStep);
    }
    return true;
}

bool CImage32::BltStr(const CBltInfo<TBpp32>* info, int x, int y, int w, int h, const CImage32* src) {
    return BltStr(info, x, y, w, h, src, 0, 0, src->width, src->height);
}

bool CImage32::BltStr(int x, int y, int w, int h, const CImage32* src) {
    const CBltInfo<TBpp32> info;
    return BltStr(&info, x, y, w, h, src);
}

bool CImage32::BltStr(const CImage32* src) { return BltStr(0, 0, width, height, src); }

// ---- CImage8 ------------------------------------------------------------------------------------------

bool CImage8::Blt(const CBltInfo<TBpp8>* info, int x, int y, const CImage8* src, int sx, int sy, int w, int h) {
    return BltImage(*this, info, x, y, src, sx, sy, w, h);
}

bool CImage8::Blt(const CBltInfo<TBpp8>* info, int x, int y, const CImage8* src) {
    return Blt(info, x, y, src, 0, 0, src->width, src->height);
}

bool CImage8::Blt(int x, int y, const CImage8* src, int sx, int sy, int w, int h) {
    const CBltInfo<TBpp8> info;
    return Blt(&info, x, y, src, sx, sy, w, h);
}

bool CImage8::Blt(int x, int y, const CImage8* src) { return Blt(x, y, src, 0, 0, src->width, src->height); }

// r supplies both the source and the destination position, so r = (2, 3, 4, 5) copies columns 2 to
// 5 of rows 3 to 7 to the same columns and rows here.
bool CImage8::Blt(const NRECT* r, const CImage8* src) { return Blt(r->x, r->y, src, r->x, r->y, r->w, r->h); }

// ---- CImage1 ------------------------------------------------------------------------------------------

bool CImage1::Blt(const CBltInfo<TBpp1>* info, int x, int y, const CImage1* src, int sx, int sy, int w, int h) {
    return BltImage(*this, info, x, y, src, sx, sy, w, h);
}

bool CImage1::Blt(const CBltInfo<TBpp1>* info, int x, int y, const CImage1* src) {
    return Blt(info, x, y, src, 0, 0, src->width, src->height);
}

bool CImage1::Blt(int x, int y, const CImage1* src, int sx, int sy, int w, int h) {
    const CBltInfo<TBpp1> info;
    return Blt(&info, x, y, src, sx, sy, w, h);
}

// The size comes from src, so a position that pushes it partly off this image is left to the
// clipping: a source 10 wide at x = -4 draws its columns 4 to 9.
bool CImage1::Blt(int x, int y, const CImage1* src) { return Blt(x, y, src, 0, 0, src->width, src->height); }

}  // namespace vuvo
