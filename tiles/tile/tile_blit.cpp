// The tile blits, written once as templates over the destination and source classes; the overloads of
// tile_blit.h name the pairs the program uses.
#include "tiles/tile/tile_blit.h"

#include <cmath>
#include <cstdint>

#include "core/blit/blit_clip.h"
#include "core/blit/blt_row.h"
#include "tiles/tile/image_tile_rows.h"

namespace vuvo {

namespace {

// Compares the addresses as untyped pointers, so it also compiles for two images of different
// classes. Forms that push both images through row buffers use it to refuse one object in both
// roles, where fetching the destination row would overwrite the source row just fetched.
template <class D, class S>
bool SameObject(const D* d, const S* s) {
    return static_cast<const void*>(d) == static_cast<const void*>(s);
}

// Clips the request against both images; false when nothing is left.
template <class D, class S>
bool Clip(const D& dst, const S& src, int dx, int dy, int sx, int sy, int w, int h, TClipBltInfo* r) {
    // ClipBltInfo takes the source size first, and the record below starts with the source
    // position, while this function's own parameters start with the destination. The two sizes
    // share one type, so swapping them would still compile.
    const TClipSize srcSize{src.width, src.height};
    const TClipSize dstSize{dst.width, dst.height};
    *r = TClipBltInfo{sx, sy, w, h, dx, dy};
    // From here on callers must work with the fields of r alone, because the requested position
    // and size may reach outside either image.
    return ClipBltInfo(&srcSize, &dstSize, r);
}

// A 16.16 position, saturated to the int range the row functions work in.
int ToFixed(double v) {
    // Truncation goes toward zero: 1.5 gives 98304, and -0.00001 gives 0 rather than -1.
    const double f = std::trunc(v * 65536.0);
    // The negated comparison also catches a NaN, for which every ordered comparison is false;
    // converting one to int below would be undefined.
    if (!(f > static_cast<double>(INT32_MIN))) return INT32_MIN;
    // Saturation starts at 32768.0. For example, 40000.0 scales to 2621440000, which no int can
    // hold, and returns 2147483647.
    if (f >= static_cast<double>(INT32_MAX)) return INT32_MAX;
    return static_cast<int>(f);
}

// A double already clipped to an image, as a pixel position.
int ToPixel(double v) { return static_cast<int>(std::trunc(v)); }

// Works row by row: the source row is assembled in a buffer and blended straight into the
// destination's memory, so nothing has to be written back. This is the one form that takes a
// non-const record, because it also grows the dirty rectangle.
template <class P, class D, class S>
bool BltPRows(CBltInfo<P>* info, D* dst, int dx, int dy, S* src, int sx, int sy, int w, int h) {
    // The pointers must be tested before Clip, which dereferences both images.
    if (info == nullptr || dst == nullptr || src == nullptr) return false;
    TClipBltInfo r;
    if (!Clip(*dst, *src, dx, dy, sx, sy, w, h, &r)) return false;
    // One buffer serves the whole call, so the pixels of a fetched row are good only until the
    // next CachePush. The type is left to auto because the source's pixel kind may differ from P.
    auto* buffer = src->CacheRow(info->cacheIndex);
    // Still true: the result tells whether clipping left a rectangle, not whether pixels were
    // drawn.
    if (buffer == nullptr) return true;
    const bool skippable = SkipableOp(info->operation);
    for (int i = 0; i < r.h; ++i) {
        const int srcRow = r.sy + i, dstRow = r.dy + i;
        // Tested before the push, so an empty row costs neither the copy out of the tiles nor the
        // blend, and does not grow the dirty rectangle.
        if (skippable && !src->IsLineColored(r.sx, srcRow, r.w)) continue;
        const auto* s = src->CachePush(buffer, r.sx, srcRow, r.w);
        P* d = PlainRow(*dst, dstRow);
        if (s == nullptr || d == nullptr) continue;
        // Both pointers stand for column 0 of their rows, and the columns r.sx and r.dx are passed
        // beside them. The source pointer must therefore not be advanced by r.sx first.
        Blt(info, s, r.sx, d, r.dx, r.w);
        // Two columns beyond the written span, as the views that present the rectangle expect.
        info->dirty.Add(r.dx, dstRow);
        // With r.dx = 10 and r.w = 5 the blend writes columns 10 to 14, and the two Add calls
        // cover 10 to 16.
        info->dirty.Add(r.dx + r.w + 1, dstRow);
    }
    return true;
}

// The reverse of BltPRows: the source row is read in place and the destination row goes through
// the image's line buffer. Every row is drawn, with no test for empty source rows, since that test
// belongs to tiled images.
template <class P, class D, class S>
bool BltTRows(const CBltInfo<P>* info, D* dst, int dx, int dy, const S* src, int sx, int sy, int w, int h) {
    if (info == nullptr || dst == nullptr || src == nullptr) return false;
    TClipBltInfo r;
    if (!Clip(*dst, *src, dx, dy, sx, sy, w, h, &r)) return false;
    // Writing tiles may allocate, which only the calling thread may do.
    if (info->cacheIndex != -1) return true;
    // Each pass is a full push, blend and pop, because the next row reuses the same line buffer.
    for (int i = 0; i < r.h; ++i) {
        const int srcRow = r.sy + i, dstRow = r.dy + i;
        const auto* s = PlainRow(*src, srcRow);
        // The present pixels are fetched first, since an operation may combine them with the
        // source.
        P* d = dst->CachePush(dst->LineBuffer(), r.dx, dstRow, r.w);
        if (s == nullptr || d == nullptr) continue;
        Blt(info, s, r.sx, d, r.dx, r.w);
        // Without this call the blended pixels would stay in the line buffer and the tiles would
        // keep their old content.
        dst->CachePop(d, r.dx, dstRow, r.w);
    }
    return true;
}

// Both images go through row buffers here: the source row is pushed, the destination row is
// pushed, the blend runs between the two buffers, and only the destination is popped. The source
// is non-const because pushing uses its own buffers.
template <class P, class D, class S>
bool BltTTRows(const CBltInfo<P>* info, D* dst, int dx, int dy, S* src, int sx, int sy, int w, int h) {
    if (info == nullptr || dst == nullptr || src == nullptr || SameObject(dst, src)) return false;
    TClipBltInfo r;
    if (!Clip(*dst, *src, dx, dy, sx, sy, w, h, &r)) return false;
    // Both images are asked for the same cache index, so a worker stays within its own pair of
    // buffers. If either image cannot serve the index, no row is touched.
    auto* srcBuffer = src->CacheRow(info->cacheIndex);
    P* dstBuffer = dst->CacheRow(info->cacheIndex);
    if (srcBuffer == nullptr || dstBuffer == nullptr) return true;
    const bool skippable = SkipableOp(info->operation);
    for (int i = 0; i < r.h; ++i) {
        const int srcRow = r.sy + i, dstRow = r.dy + i;
        // Passing over the row here also leaves the destination tiles alone, as neither push nor
        // pop is reached for it.
        if (skippable && !src->IsLineColored(r.sx, srcRow, r.w)) continue;
        const auto* s = src->CachePush(srcBuffer, r.sx, srcRow, r.w);
        P* d = dst->CachePush(dstBuffer, r.dx, dstRow, r.w);
        if (s == nullptr || d == nullptr) continue;
        Blt(info, s, r.sx, d, r.dx, r.w);
        // The arguments must repeat those of the push, so that the row goes back to the place it
        // came from.
        dst->CachePop(d, r.dx, dstRow, r.w);
    }
    return true;
}

// The source row of BltAnyway: a tiled source through its own line buffer, a plain one in place.
template <class TImage, int TileSize, class P, class F>
const P* AnywayRow(CImageTile<TImage, TileSize, P, F>& src, int x, int y, int w) {
    // The source is taken non-const because it lends its line buffer. A const tiled image would
    // not match this overload and would fall to the plain one below.
    return src.CachePush(src.LineBuffer(), x, y, w);
}
// Ignores the column and width, since a plain row needs no assembling; the caller hands r.sx to
// the row function instead.
template <class S>
const auto* AnywayRow(const S& src, int, int y, int) {
    return PlainRow(src, y);
}

// A plain source has no empty rows to pass over.
template <class TImage, int TileSize, class P, class F>
bool AnywayColored(const CImageTile<TImage, TileSize, P, F>& src, int x, int y, int w) {
    // For a tiled image both overloads of this name match, and this one is chosen as the more
    // specialized.
    return src.IsLineColored(x, y, w);
}
template <class S>
bool AnywayColored(const S&, int, int, int) {
    // Answering true keeps the caller's loop free of any distinction between tiled and plain
    // sources.
    return true;
}

// Differs from BltPRows in two ways: the record's cache index is not consulted, and the
// destination is reached through its own CachePush and CachePop instead of PlainRow.
template <class P, class D, class S>
bool BltAnywayRows(const CBltInfo<P>* info, D* dst, int dx, int dy, S* src, int sx, int sy, int w, int h) {
    if (info == nullptr || dst == nullptr || src == nullptr) return false;
    TClipBltInfo r;
    if (!Clip(*dst, *src, dx, dy, sx, sy, w, h, &r)) return false;
    // Only these two blends may pass over an empty source row. An operation such as
    // kBltEraseInverse, which keeps just what the source covers, has to clear the destination
    // there, so its empty rows are drawn.
    const bool normal = info->operation == kBltNormal || info->operation == kBltNormalDA;
    for (int i = 0; i < r.h; ++i) {
        const int srcRow = r.sy + i, dstRow = r.dy + i;
        if (normal && !AnywayColored(*src, r.sx, srcRow, r.w)) continue;
        const auto* s = AnywayRow(*src, r.sx, srcRow, r.w);
        // The source is checked before the destination is pushed, so every successful destination
        // push is followed by its pop.
        if (s == nullptr) continue;
        P* d = dst->CachePush(r.dx, dstRow, r.w);
        if (d == nullptr) continue;
        Blt(info, s, r.sx, d, r.dx, r.w);
        dst->CachePop(d, r.dx, dstRow, r.w);
    }
    return true;
}

// Neither side needs a buffer, so the loop is only the row lookup and the blend. The cache index
// plays no part, and a row missing on either side is left out without ending the loop.
template <class P, class D, class S>
bool BltPPRows(const CBltInfo<P>* info, D* dst, int dx, int dy, const S* src, int sx, int sy, int w, int h) {
    if (info == nullptr || dst == nullptr || src == nullptr) return false;
    TClipBltInfo r;
    if (!Clip(*dst, *src, dx, dy, sx, sy, w, h, &r)) return false;
    for (int i = 0; i < r.h; ++i) {
        const auto* s = PlainRow(*src, r.sy + i);
        P* d = PlainRow(*dst, r.dy + i);
        if (s != nullptr && d != nullptr) Blt(info, s, r.sx, d, r.dx, r.w);
    }
    return true;
}

// Pushes three rows per pass, source, mask and destination, each into the line buffer of its own
// image, and pops only the destination.
template <class P, class D>
bool BltMaskRows(const CBltInfo<P>* info, D* dst, int dx, int dy, CImageTile8* src, int sx, int sy, int w, int h,
                 CImageTile8* mask) {
    if (info == nullptr || dst == nullptr || src == nullptr || mask == nullptr) return false;
    // Equal sizes let one clip serve both: a rectangle that fits the source also fits the mask,
    // which is read at the same position.
    if (src->width != mask->width || src->height != mask->height) return false;
    // Source and mask may be one object, as both then ask for the same row in the same buffer. The
    // destination must differ from both.
    if (SameObject(dst, src) || SameObject(dst, mask)) return false;
    TClipBltInfo r;
    if (!Clip(*dst, *src, dx, dy, sx, sy, w, h, &r)) return false;
    if (info->cacheIndex != -1) return true;
    const bool skippable = SkipableOp(info->operation);
    for (int i = 0; i < r.h; ++i) {
        const int srcRow = r.sy + i, dstRow = r.dy + i;
        if (skippable && !src->IsLineColored(r.sx, srcRow, r.w)) continue;
        // Unlike the source test above, this one does not depend on the operation: where the mask
        // is empty, nothing passes through.
        if (!mask->IsLineColored(r.sx, srcRow, r.w)) continue;
        const TBpp8* s = src->CachePush(src->LineBuffer(), r.sx, srcRow, r.w);
        const TBpp8* m = mask->CachePush(mask->LineBuffer(), r.sx, srcRow, r.w);
        P* d = dst->CachePush(dst->LineBuffer(), r.dx, dstRow, r.w);
        if (s == nullptr || m == nullptr || d == nullptr) continue;
        BltMask(info, s, r.sx, d, r.dx, r.w, m);
        dst->CachePop(d, r.dx, dstRow, r.w);
    }
    return true;
}

// Walks the destination rows and derives the source row of each from a fixed-point position; the
// columns are stepped the same way inside BltStr. The record is const, so no dirty rectangle is
// grown.
template <class S>
bool BltStrPRows(const CBltInfo<TBpp32>* info, CImage32* dst, double dx, double dy, double dw, double dh, S* src,
                 double sx, double sy, double sw, double sh) {
    if (info == nullptr || dst == nullptr || src == nullptr) return false;
    const TClipSize srcSize{src->width, src->height};
    const TClipSize dstSize{dst->width, dst->height};
    // The two trailing zeros are the places of stepX and stepY, which are read back after the
    // clip.
    TClipBltStrInfo r{sx, sy, sw, sh, dx, dy, dw, dh, 0.0, 0.0};
    if (!ClipBltStrInfo(&srcSize, &dstSize, &r)) return false;
    auto* buffer = src->CacheRow(info->cacheIndex);
    if (buffer == nullptr) return true;
    // The offset is in 16.16 units and is added to both the column and the row start.
    const int offset = info->halfPixel ? 512 : 0;
    const int xStart = ToFixed(r.sx) + offset;
    // The step is the source distance per destination pixel: 2.0 becomes 131072 and takes every
    // second column, 0.5 becomes 32768 and takes each column twice.
    const int xStep = ToFixed(r.stepX);
    // The row position is kept in 64 bits: it may pass the int range for tall sources before the last row.
    int64_t pos = int64_t{ToFixed(r.sy)} + offset;
    const int64_t rowStep = ToFixed(r.stepY);
    const int left = ToPixel(r.sx), count = ToPixel(r.sw);
    // The end is truncated after the sum, so the fractions of position and height add up. With dy
    // = 10.6 and dh = 5.6 the rows are 10 to 15; truncating each first would end at 14.
    const int firstRow = ToPixel(r.dy), endRow = ToPixel(r.dy + r.dh);
    const int dstX = ToPixel(r.dx), dstW = ToPixel(r.dw);
    const bool skippable = SkipableOp(info->operation);
    // The position advances in the loop header, so rows left by continue still move it; otherwise
    // all later rows would sample too high in the source. From sy = 10 with a step of 0.5, the
    // positions 655360, 688128 and 720896 give source rows 10, 10 and 11.
    for (int row = firstRow; row < endRow; ++row, pos += rowStep) {
        // Guards the narrowing below: a negative position names no source row, and the upper test
        // keeps the cast lossless.
        if (pos < 0 || (pos >> 16) > INT32_MAX) continue;
        const int srcRow = static_cast<int>(pos >> 16);
        if (skippable && !src->IsLineColored(left, srcRow, count)) continue;
        // When enlarging, neighbouring destination rows may name the same source row, which is
        // then fetched again each time.
        const auto* s = src->CachePush(buffer, left, srcRow, count);
        TBpp32* d = PlainRow(*dst, row);
        if (s == nullptr || d == nullptr) continue;
        // Unlike Blt, BltStr gets no separate source column: xStart already holds the full column
        // in fixed point, counted from the image's left edge and not from left.
        BltStr(info, s, d, dstX, dstW, xStart, count, xStep);
    }
    return true;
}

}  // namespace

// ---- BltP ----

bool BltP(CBltInfo<TBpp32>* info, CImage32* dst, int dx, int dy, CImageTile32* src, int sx, int sy, int w, int h) {
    // P comes from the record and the image classes from the pointers. The templates are local to
    // this source file, so a new pair needs an overload here and its declaration in the header.
    return BltPRows(info, dst, dx, dy, src, sx, sy, w, h);
}
bool BltP(CBltInfo<TBpp32>* info, CImage32* dst, int dx, int dy, CImageTile8* src, int sx, int sy, int w, int h) {
    return BltPRows(info, dst, dx, dy, src, sx, sy, w, h);
}
bool BltP(CBltInfo<TBpp32>* info, CImage32* dst, int dx, int dy, CImageTile1* src, int sx, int sy, int w, int h) {
    return BltPRows(info, dst, dx, dy, src, sx, sy, w, h);
}
bool BltP(CBltInfo<TBpp8>* info, CImage8* dst, int dx, int dy, CImageTile8* src, int sx, int sy, int w, int h) {
    return BltPRows(info, dst, dx, dy, src, sx, sy, w, h);
}
// Where the pixel kinds differ, the conversion is settled by the row function that overload
// resolution picks for the two row pointer types.
bool BltP(CBltInfo<TBpp8>* info, CImage8* dst, int dx, int dy, CImageTile32* src, int sx, int sy, int w, int h) {
    return BltPRows(info, dst, dx, dy, src, sx, sy, w, h);
}
bool BltP(CBltInfo<TBpp8>* info, CImage8* dst, int dx, int dy, CImageTile1* src, int sx, int sy, int w, int h) {
    return BltPRows(info, dst, dx, dy, src, sx, sy, w, h);
}
bool BltP(CBltInfo<TBpp1>* info, CImage1* dst, int dx, int dy, CImageTile1* src, int sx, int sy, int w, int h) {
    return BltPRows(info, dst, dx, dy, src, sx, sy, w, h);
}
bool BltP(CBltInfo<TBpp1>* info, CImage1* dst, int dx, int dy, CImageTile8* src, int sx, int sy, int w, int h) {
    return BltPRows(info, dst, dx, dy, src, sx, sy, w, h);
}
bool BltP(CBltInfo<TBpp1>* info, CImage1* dst, int dx, int dy, CImageTile32* src, int sx, int sy, int w, int h) {
    return BltPRows(info, dst, dx, dy, src, sx, sy, w, h);
}

// ---- BltT ----

bool BltT(const CBltInfo<TBpp32>* info, CImageTile32* dst, int dx, int dy, const CImage32* src, int sx, int sy,
          int w, int h) {
    // The destination's tiles are written through its line buffer, so the record must carry cache
    // index -1 for anything to be drawn.
    return BltTRows(info, dst, dx, dy, src, sx, sy, w, h);
}
bool BltT(const CBltInfo<TBpp32>* info, CImageTile32* dst, int dx, int dy, const CImage8* src, int sx, int sy, int w,
          int h) {
    return BltTRows(info, dst, dx, dy, src, sx, sy, w, h);
}
bool BltT(const CBltInfo<TBpp32>* info, CImageTile32* dst, int dx, int dy, const CImage1* src, int sx, int sy, int w,
          int h) {
    return BltTRows(info, dst, dx, dy, src, sx, sy, w, h);
}
bool BltT(const CBltInfo<TBpp8>* info, CImageTile8* dst, int dx, int dy, const CImage8* src, int sx, int sy, int w,
          int h) {
    return BltTRows(info, dst, dx, dy, src, sx, sy, w, h);
}
bool BltT(const CBltInfo<TBpp8>* info, CImageTile8* dst, int dx, int dy, const CImage32* src, int sx, int sy, int w,
          int h) {
    return BltTRows(info, dst, dx, dy, src, sx, sy, w, h);
}
bool BltT(const CBltInfo<TBpp8>* info, CImageTile8* dst, int dx, int dy, const CImage1* src, int sx, int sy, int w,
          int h) {
    return BltTRows(info, dst, dx, dy, src, sx, sy, w, h);
}
bool BltT(const CBltInfo<TBpp1>* info, CImageTile1* dst, int dx, int dy, const CImage1* src, int sx, int sy, int w,
          int h) {
    return BltTRows(info, dst, dx, dy, src, sx, sy, w, h);
}
bool BltT(const CBltInfo<TBpp1>* info, CImageTile1* dst, int dx, int dy, const CImage8* src, int sx, int sy, int w,
          int h) {
    return BltTRows(info, dst, dx, dy, src, sx, sy, w, h);
}
bool BltT(const CBltInfo<TBpp1>* info, CImageTile1* dst, int dx, int dy, const CImage32* src, int sx, int sy, int w,
          int h) {
    return BltTRows(info, dst, dx, dy, src, sx, sy, w, h);
}

// ---- BltTT ----

bool BltTT(const CBltInfo<TBpp32>* info, CImageTile32* dst, int dx, int dy, CImageTile32* src, int sx, int sy, int w,
           int h) {
    return BltTTRows(info, dst, dx, dy, src, sx, sy, w, h);
}
bool BltTT(const CBltInfo<TBpp32>* info, CImageTile32* dst, int dx, int dy, CImageTile8* src, int sx, int sy, int w,
           int h) {
    return BltTTRows(info, dst, dx, dy, src, sx, sy, w, h);
}
bool BltTT(const CBltInfo<TBpp32>* info, CImageTile32* dst, int dx, int dy, CImageTile1* src, int sx, int sy, int w,
           int h) {
    return BltTTRows(info, dst, dx, dy, src, sx, sy, w, h);
}
// Source and destination share a class here, so the same image can be passed twice; BltTTRows then
// returns false.
bool BltTT(const CBltInfo<TBpp8>* info, CImageTile8* dst, int dx, int dy, CImageTile8* src, int sx, int sy, int w,
           int h) {
    return BltTTRows(info, dst, dx, dy, src, sx, sy, w, h);
}
bool BltTT(const CBltInfo<TBpp8>* info, CImageTile8* dst, int dx, int dy, CImageTile32* src, int sx, int sy, int w,
           int h) {
    return BltTTRows(info, dst, dx, dy, src, sx, sy, w, h);
}
bool BltTT(const CBltInfo<TBpp8>* info, CImageTile8* dst, int dx, int dy, CImageTile1* src, int sx, int sy, int w,
           int h) {
    return BltTTRows(info, dst, dx, dy, src, sx, sy, w, h);
}
bool BltTT(const CBltInfo<TBpp1>* info, CImageTile1* dst, int dx, int dy, CImageTile1* src, int sx, int sy, int w,
           int h) {
    return BltTTRows(info, dst, dx, dy, src, sx, sy, w, h);
}
bool BltTT(const CBltInfo<TBpp1>* info, CImageTile1* dst, int dx, int dy, CImageTile8* src, int sx, int sy, int w,
           int h) {
    return BltTTRows(info, dst, dx, dy, src, sx, sy, w, h);
}
bool BltTT(const CBltInfo<TBpp1>* info, CImageTile1* dst, int dx, int dy, CImageTile32* src, int sx, int sy, int w,
           int h) {
    return BltTTRows(info, dst, dx, dy, src, sx, sy, w, h);
}

// ---- BltAnyway ----

bool BltAnyway(const CBltInfo<TBpp32>* info, CImage32* dst, int dx, int dy, CImageTile32* src, int sx, int sy, int w,
               int h) {
    return BltAnywayRows(info, dst, dx, dy, src, sx, sy, w, h);
}
bool BltAnyway(const CBltInfo<TBpp32>* info, CImage32* dst, int dx, int dy, CImageTile8* src, int sx, int sy, int w,
               int h) {
    return BltAnywayRows(info, dst, dx, dy, src, sx, sy, w, h);
}
bool BltAnyway(const CBltInfo<TBpp32>* info, CImage32* dst, int dx, int dy, CImageTile1* src, int sx, int sy, int w,
               int h) {
    return BltAnywayRows(info, dst, dx, dy, src, sx, sy, w, h);
}
// The const plain source selects the AnywayRow and AnywayColored overloads that read rows in place
// and never report one as empty.
bool BltAnyway(const CBltInfo<TBpp32>* info, CImage32* dst, int dx, int dy, const CImage32* src, int sx, int sy,
               int w, int h) {
    return BltAnywayRows(info, dst, dx, dy, src, sx, sy, w, h);
}
bool BltAnyway(const CBltInfo<TBpp32>* info, CImage32* dst, int dx, int dy, const CImage8* src, int sx, int sy, int w,
               int h) {
    return BltAnywayRows(info, dst, dx, dy, src, sx, sy, w, h);
}

// ---- BltPP ----

bool BltPP(const CBltInfo<TBpp32>* info, CImage32* dst, int dx, int dy, const CImage8* src, int sx, int sy, int w,
           int h) {
    return BltPPRows(info, dst, dx, dy, src, sx, sy, w, h);
}
bool BltPP(const CBltInfo<TBpp8>* info, CImage8* dst, int dx, int dy, const CImage1* src, int sx, int sy, int w,
           int h) {
    return BltPPRows(info, dst, dx, dy, src, sx, sy, w, h);
}

// ---- BltMask ----

bool BltMask(const CBltInfo<TBpp32>* info, CImageTile32* dst, int dx, int dy, CImageTile8* src, int sx, int sy, int w,
             int h, CImageTile8* mask) {
    return BltMaskRows(info, dst, dx, dy, src, sx, sy, w, h, mask);
}
// All three images are of one class here, so the identity checks of BltMaskRows matter for the
// mask as well as for the source.
bool BltMask(const CBltInfo<TBpp8>* info, CImageTile8* dst, int dx, int dy, CImageTile8* src, int sx, int sy, int w,
             int h, CImageTile8* mask) {
    return BltMaskRows(info, dst, dx, dy, src, sx, sy, w, h, mask);
}
bool BltMask(const CBltInfo<TBpp1>* info, CImageTile1* dst, int dx, int dy, CImageTile8* src, int sx, int sy, int w,
             int h, CImageTile8* mask) {
    return BltMaskRows(info, dst, dx, dy, src, sx, sy, w, h, mask);
}

// ---- BltStrP ----

bool BltStrP(const CBltInfo<TBpp32>* info, CImage32* dst, double dx, double dy, double dw, double dh,
             CImageTile32* src, double sx, double sy, double sw, double sh) {
    return BltStrPRows(info, dst, dx, dy, dw, dh, src, sx, sy, sw, sh);
}
// The destination is 32-bit in all the stretch overloads; only the source's pixel kind varies.
bool BltStrP(const CBltInfo<TBpp32>* info, CImage32* dst, double dx, double dy, double dw, double dh,
             CImageTile8* src, double sx, double sy, double sw, double sh) {
    return BltStrPRows(info, dst, dx, dy, dw, dh, src, sx, sy, sw, sh);
}
bool BltStrP(const CBltInfo<TBpp32>* info, CImage32* dst, double dx, double dy, double dw, double dh,
             CImageTile1* src, double sx, double sy, double sw, double sh) {
    return BltStrPRows(info, dst, dx, dy, dw, dh, src, sx, sy, sw, sh);
}

}  // namespace vuvo
