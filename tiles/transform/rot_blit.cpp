// The rotated blits: one walk over the clipped destination rectangle that hands each pixel its 16.16 source
// position, and per-form pixel rules for sampling and writing.
#include "tiles/transform/rot_blit.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <type_traits>

#include "core/blit/blit_clip.h"
#include "core/image/resample.h"
#include "tiles/tile/resample_tile.h"
#include "tiles/tile/tile_pixel_write.h"

namespace vuvo {

namespace {

// The clipped rectangle and the mapping of destination pixels to source positions.
struct TRotWalk {
    int x0, y0, x1, y1;  // columns x0 .. x1 - 1, rows y0 .. y1 - 1
    // k is 1 / scale, the source distance covered by one destination pixel before the axis factors
    // are applied.
    double k, fx, fy, cosA, sinA;
    int halfW, halfH, cx, cy;
    int stepX, stepY;  // per destination column, 16.16

    // The source position of the first pixel of row Y, computed afresh for every row.
    void RowStart(int Y, int* sx, int* sy) const {
        // The offset from the destination's centre is scaled first and turned second. For a
        // destination 100 wide, x0 = 0, Y on the centre row, scale 2, angle 0, no factors and cx =
        // 40, dx is -25 and the row starts at source x 15.5. Starting each row from doubles keeps
        // the error of the fixed-point column steps from building up from row to row.
        const double dx = (x0 - halfW) * fx * k;
        const double dy = (Y - halfH) * fy * k;
        *sx = ToFixed16(cx + 0.5 + dx * cosA - dy * sinA);
        *sy = ToFixed16(cy + 0.5 + dx * sinA + dy * cosA);
    }
};

bool MakeWalk(int dstW, int dstH, double angle, double scale, const CVector2<double>* factors, int x, int y, int w,
              int h, int cx, int cy, TRotWalk* out) {
    // Keeps 1.0 / scale below finite. A negative scale passes and flips the sign of k, which adds
    // a half turn to the picture.
    if (scale == 0.0) return false;
    // A negative size extends the rectangle the other way; the sums saturate rather than overflow.
    auto normalise = [](int& pos, int& size) {
        // For example x = 10, w = -4 becomes x = 6, w = 4, columns 6 to 9. The 64-bit sums matter
        // at the limits: negating a size of INT_MIN does not fit an int, so it ends as INT_MAX.
        if (size >= 0) return;
        pos = static_cast<int>(std::max<int64_t>(INT_MIN, int64_t{pos} + size));
        size = static_cast<int>(std::min<int64_t>(INT_MAX, -int64_t{size}));
    };
    normalise(x, w);
    normalise(y, h);
    const TClipSize size{dstW, dstH};
    TClipFillInfo r{x, y, w, h};
    // The bounds taken from r are what BltRotPlain relies on when it writes through a bare
    // pointer, so nothing may widen them afterwards.
    if (!ClipFillInfo(&size, &r)) return false;
    out->x0 = r.x;
    out->y0 = r.y;
    out->x1 = r.x + r.w;
    out->y1 = r.y + r.h;
    out->k = 1.0 / scale;
    out->fx = factors != nullptr ? factors->x : 1.0;
    out->fy = factors != nullptr ? factors->y : 1.0;
    out->cosA = std::cos(angle);
    out->sinA = std::sin(angle);
    out->halfW = dstW / 2;
    out->halfH = dstH / 2;
    out->cx = cx;
    out->cy = cy;
    // A move of one column changes only dx in RowStart, so fy plays no part in either step. With
    // scale 2, angle 0 and no factors stepX is 32768, half a source pixel, and stepY is 0.
    out->stepX = ToFixed16(out->fx * out->k * out->cosA);
    out->stepY = ToFixed16(out->fx * out->k * out->sinA);
    return true;
}

// Calls pixel(X, Y, sx, sy) for every pixel of the rectangle, row by row.
template <class Pixel>
void Walk(const TRotWalk& wk, Pixel pixel, TProgressCallback progress) {
    // The position advances after each call whatever the pixel rule did with it, so a skipped
    // pixel does not shift the ones after it. Progress counts from the first clipped row, not from
    // row 0 of the image.
    for (int Y = wk.y0; Y < wk.y1; ++Y) {
        int sx, sy;
        wk.RowStart(Y, &sx, &sy);
        for (int X = wk.x0; X < wk.x1; ++X) {
            pixel(X, Y, sx, sy);
            sx = FixedAdd(sx, wk.stepX);
            sy = FixedAdd(sy, wk.stepY);
        }
        CallbackPercent(progress, Y - wk.y0, wk.y1 - wk.y0);
    }
}

// The sample of a position: bilinear when smooth, else the nearest pixel (0 outside). Bits are always
// sampled nearest.
template <class Reader>
auto Sample(const Reader& rd, bool smooth, int sx, int sy) {
    using P = decltype(rd.Get(0, 0));
    P v{};
    // A compile-time test, so that SampleAA is not instantiated for 1-bit readers; a run-time
    // check of smooth alone would still need it to compile for them.
    if constexpr (!std::is_same_v<P, TBpp1>) {
        if (smooth) {
            resample_detail::SampleAA(rd, sx, sy, &v);
            return v;
        }
    }
    // The shift rounds towards minus infinity: a position just left of the source, such as -1,
    // gives pixel -1 and counts as outside, where a division by 65536 would give 0 and repeat the
    // first column.
    return rd.Get(sx >> 16, sy >> 16);
}

// Shared by the three tiled forms. The reader supplies the source pixels, and its pixel type
// decides in Sample whether smoothing is possible at all.
template <class Tiled, class Reader>
void BltRotSlowTiled(Tiled* dst, const Reader& rd, bool smooth, double angle, double scale,
                     const CVector2<double>* factors, int x, int y, int w, int h, int cx, int cy,
                     TProgressCallback progress) {
    TRotWalk wk;
    if (!MakeWalk(dst->width, dst->height, angle, scale, factors, x, y, w, h, cx, cy, &wk)) return;
    Walk(
        wk,
        [&](int X, int Y, int sx, int sy) {
            const auto v = Sample(rd, smooth, sx, sy);
            // The skip comes before SetDA so that a zero sample cannot make a tile in a cell whose
            // fill value differs from 0.
            if (v.c != 0) tile_write::SetDA(dst, X, Y, v, 255);
        },
        progress);
}

// The overwriting form for 8- and 32-bit plain images, which takes no progress callback and so
// passes null to Walk.
template <class Img>
void BltRotPlain(Img* dst, const Img* src, double angle, double scale, bool smooth, const CVector2<double>* factors,
                 int x, int y, int w, int h, int cx, int cy) {
    TRotWalk wk;
    if (!MakeWalk(dst->width, dst->height, angle, scale, factors, x, y, w, h, cx, cy, &wk)) return;
    const auto rd = resample_detail::Reader(src);
    // Pixels are addressed from the first one with the width as stride, which requires rows packed
    // without padding. The product is formed in ptrdiff_t because Y * stride could overflow an int
    // on a large image.
    auto* base = dst->PixelAddressNC(0, 0);
    const int stride = dst->width;
    Walk(
        wk,
        [&](int X, int Y, int sx, int sy) {
            auto& d = base[static_cast<std::ptrdiff_t>(Y) * stride + X];
            if (smooth) {
                resample_detail::SampleAA(rd, sx, sy, &d);
            } else {
                const int px = sx >> 16, py = sy >> 16;
                // Seen as unsigned, a negative px becomes a huge number, so one comparison covers
                // both ends. The test cannot be left to Get, which yields 0 outside the source:
                // storing that would erase the destination pixel instead of leaving it alone.
                if (static_cast<unsigned>(px) < static_cast<unsigned>(rd.width) &&
                    static_cast<unsigned>(py) < static_cast<unsigned>(rd.height))
                    d = rd.Get(px, py);
            }
        },
        nullptr);
}

}  // namespace

// Plain images have no cells to keep absent, so this form calls PixelSetDA on the destination
// directly instead of going through tile_write.
void BltRotSlow(CImage32* dst, const CImage32* src, double angle, double scale, bool smooth,
                const CVector2<double>* factors, int x, int y, int w, int h, int cx, int cy,
                TProgressCallback progress) {
    TRotWalk wk;
    if (!MakeWalk(dst->width, dst->height, angle, scale, factors, x, y, w, h, cx, cy, &wk)) return;
    const auto rd = resample_detail::Reader(src);
    Walk(
        wk,
        [&](int X, int Y, int sx, int sy) {
            const TBpp32 v = Sample(rd, smooth, sx, sy);
            if (v.c != 0) dst->PixelSetDA(X, Y, v, 255);
        },
        progress);
}

void BltRotSlow(CImageTile32* dst, const CImageTile32* src, double angle, double scale, bool smooth,
                const CVector2<double>* factors, int x, int y, int w, int h, int cx, int cy,
                TProgressCallback progress) {
    BltRotSlowTiled(dst, resample_detail::TileReader(src), smooth, angle, scale, factors, x, y, w, h, cx, cy,
                    progress);
}

void BltRotSlow(CImageTile8* dst, const CImageTile8* src, double angle, double scale, bool smooth,
                const CVector2<double>* factors, int x, int y, int w, int h, int cx, int cy,
                TProgressCallback progress) {
    BltRotSlowTiled(dst, resample_detail::TileReader(src), smooth, angle, scale, factors, x, y, w, h, cx, cy,
                    progress);
}

// The smooth argument is unnamed because it has no effect here; false is passed on in its place.
void BltRotSlow(CImageTile1* dst, const CImageTile1* src, double angle, double scale, bool,
                const CVector2<double>* factors, int x, int y, int w, int h, int cx, int cy,
                TProgressCallback progress) {
    BltRotSlowTiled(dst, resample_detail::TileReader(src), false, angle, scale, factors, x, y, w, h, cx, cy,
                    progress);
}

void BltRot(CImage32* dst, const CImage32* src, double angle, double scale, bool smooth,
            const CVector2<double>* factors, int x, int y, int w, int h, int cx, int cy) {
    BltRotPlain(dst, src, angle, scale, smooth, factors, x, y, w, h, cx, cy);
}

void BltRot(CImage8* dst, const CImage8* src, double angle, double scale, bool smooth,
            const CVector2<double>* factors, int x, int y, int w, int h, int cx, int cy) {
    BltRotPlain(dst, src, angle, scale, smooth, factors, x, y, w, h, cx, cy);
}

}  // namespace vuvo
