// The view's rotated blit: a plan made once per call (clipped rectangle, 16.16 steps and start offsets), then
// row loops that read the source through its packed rows. The threaded form splits the rows into bands.
#include "tiles/transform/rot_blit32.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>

#include "core/blit/blit_clip.h"
#include "core/image/resample.h"
#include "platform/threads.h"

namespace vuvo {

namespace {

// Filled once by MakePlan and only read afterwards, so several bands can share one plan. The
// position of any destination pixel (X, Y) is X * col + Y * row + off, taken for x and y
// separately.
struct TRot32Plan {
    int x, y, w, h;  // the clipped rectangle
    int colX, colY;  // source step per destination column, 16.16
    int rowX, rowY;  // source step per destination row
    int offX, offY;  // source position of destination pixel (0, 0)
};

// Returns false, leaving the plan unfilled, when the scale is 0 or the clip reports nothing to
// draw; callers must then not use it.
bool MakePlan(const CImage32* dst, double angle, double scale, bool smooth, const CVector2<double>* factors, int x,
              int y, int w, int h, int cx, int cy, TRot32Plan* p) {
    if (scale == 0.0) return false;
    auto normalise = [](int& pos, int& size) {
        // Same convention as a rectangle dragged backwards: y = 20, h = -5 becomes y = 15, h = 5.
        // The clamps keep extreme values inside int.
        if (size >= 0) return;
        pos = static_cast<int>(std::max<int64_t>(INT_MIN, int64_t{pos} + size));
        size = static_cast<int>(std::min<int64_t>(INT_MAX, -int64_t{size}));
    };
    normalise(x, w);
    normalise(y, h);
    const TClipSize size{dst->width, dst->height};
    TClipFillInfo r{x, y, w, h};
    if (!ClipFillInfo(&size, &r)) return false;
    p->x = r.x;
    p->y = r.y;
    p->w = r.w;
    p->h = r.h;
    const double k = 1.0 / scale;
    // Smooth positions sit on pixel corners, so the weights pick up the half pixel; nearest ones on centres.
    const double o = smooth ? 0.0 : 0.5;
    const double fx = factors != nullptr ? factors->x : 1.0;
    const double fy = factors != nullptr ? factors->y : 1.0;
    const double c = std::cos(angle), s = std::sin(angle);
    p->colX = ToFixed16(k * fx * c);
    p->colY = ToFixed16(k * fx * s);
    // The row step is the column direction turned by a quarter, without the factors. At angle 0
    // and scale 2 it is (0, 32768): each row down moves half a source pixel down.
    p->rowX = ToFixed16(k * std::cos(angle + std::numbers::pi / 2));
    p->rowY = ToFixed16(k * std::sin(angle + std::numbers::pi / 2));
    // P and Q are the position of destination pixel (0, 0) relative to the centre. For a 200 x 100
    // destination, scale 2, angle 0, no factors, cx = 50 and not smooth, offX is -50 + 50 + 0.5 =
    // 0.5, and column 100 then reads 100 * 0.5 + 0.5 = 50.5, the middle of source pixel 50.
    const double P = -(dst->width / 2) * fx;
    const double Q = -(dst->height / 2) * fy;
    p->offX = ToFixed16(k * (P * c - Q * s) + cx + o);
    p->offY = ToFixed16(k * (P * s + Q * c) + cy + o);
    return true;
}

// Draws n pixels from d on. The unsigned comparisons also reject negative positions, and both
// steps are added for rejected pixels too, so a row may enter and leave the source freely.
void RowNearest(TBpp32* d, int n, int sx, int sy, int stepX, int stepY, const TBpp32* src, int sw, int sh) {
    for (int i = 0; i < n; ++i) {
        const int px = sx >> 16, py = sy >> 16;
        if (static_cast<unsigned>(px) < static_cast<unsigned>(sw) && static_cast<unsigned>(py) < static_cast<unsigned>(sh))
            d[i] = src[static_cast<std::ptrdiff_t>(py) * sw + px];
        sx = FixedAdd(sx, stepX);
        sy = FixedAdd(sy, stepY);
    }
}

// Blue and red are weighted together in one 32-bit word (0x00RR00BB): each product stays below 65536 and
// the four weights sum to 255, so the lanes never carry into each other.
void RowSmooth(TBpp32* d, int n, int sx, int sy, int stepX, int stepY, const TBpp32* src, int sw, int sh) {
    // One less than the size, because p[1], p[sw] and p[sw + 1] are read as well. In a source 10
    // wide px may be 0 to 8, and a source one pixel wide or high draws nothing when smooth.
    const unsigned limitX = static_cast<unsigned>(sw - 1), limitY = static_cast<unsigned>(sh - 1);
    for (int i = 0; i < n; ++i) {
        const int px = sx >> 16, py = sy >> 16;
        if (static_cast<unsigned>(px) < limitX && static_cast<unsigned>(py) < limitY) {
            const TBpp32* p = src + (static_cast<std::ptrdiff_t>(py) * sw + px);
            const uint32_t p00 = p[0].c, p01 = p[1].c, p10 = p[sw].c, p11 = p[sw + 1].c;
            // Besides saving the arithmetic, this keeps the source's top byte, which the mixing
            // branch replaces with 0xFF.
            if (p00 == p01 && p00 == p10 && p00 == p11) {
                d[i].c = p00;
            } else {
                // The top 8 bits of the 16-bit fraction: sx = 0x00058000 is pixel 5 with fx = 128.
                const uint32_t fx = (static_cast<uint32_t>(sx) >> 8) & 255, fy = (static_cast<uint32_t>(sy) >> 8) & 255;
                // With fx = fy = 128 the weights are 63, 63, 64 and 65. Before the shifts the
                // first three products sum to 65535 - fy * (fx + 1), so the rounded-down weights
                // never exceed 255 together and the unsigned subtraction for w11 cannot wrap.
                const uint32_t w00 = ((256 - fx) * (255 - fy)) >> 8;
                const uint32_t w01 = ((fx + 1) * (255 - fy)) >> 8;
                const uint32_t w10 = ((256 - fx) * fy) >> 8;
                const uint32_t w11 = 255 - w00 - w01 - w10;
                // The constant adds 510 to each lane to make up for weights that sum to 255 while
                // the shift divides by 256. Full intensity gives 255 * 255 + 510 = 65535, which
                // returns as 255 and is the most a lane can hold; a larger constant would carry
                // from blue into red.
                const uint32_t rb = (p00 & 0xFF00FFu) * w00 + (p01 & 0xFF00FFu) * w01 + (p10 & 0xFF00FFu) * w10 +
                                    (p11 & 0xFF00FFu) * w11 + 0x01FE01FEu;
                const uint32_t g = ((p00 >> 8) & 0xFFu) * w00 + ((p01 >> 8) & 0xFFu) * w01 +
                                   ((p10 >> 8) & 0xFFu) * w10 + ((p11 >> 8) & 0xFFu) * w11 + 510u;
                // Green needs no shift: its sum is 256 times the result, so the wanted byte
                // already lies in bits 8 to 15, where the pixel keeps it.
                d[i].c = 0xFF000000u | ((rb >> 8) & 0xFF00FFu) | (g & 0xFF00u);
            }
        }
        sx = FixedAdd(sx, stepX);
        sy = FixedAdd(sy, stepY);
    }
}

// Draws rows yFrom to yTo - 1, given in destination coordinates; they must lie within the plan's
// clipped rectangle, as nothing here checks them.
void DrawRows(CImage32* dst, const CImage32* src, const TRot32Plan& p, bool smooth, int yFrom, int yTo) {
    const TBpp32* s = src->PixelAddressNC(0, 0);
    const int sw = src->width, sh = src->height;
    for (int Y = yFrom; Y < yTo; ++Y) {
        TBpp32* d = dst->PixelAddressNC(p.x, Y);
        // Each row start is multiplied out from Y instead of being added up from the row before. A
        // band can therefore begin at any row and get the same bits as a single pass, which is
        // what makes the threaded result equal.
        const int sx = FixedAdd(FixedAdd(FixedMul(Y, p.rowX), FixedMul(p.x, p.colX)), p.offX);
        const int sy = FixedAdd(FixedAdd(FixedMul(Y, p.rowY), FixedMul(p.x, p.colY)), p.offY);
        if (smooth)
            RowSmooth(d, p.w, sx, sy, p.colX, p.colY, s, sw, sh);
        else
            RowNearest(d, p.w, sx, sy, p.colX, p.colY, s, sw, sh);
    }
}

}  // namespace

void BltRot32(CImage32* dst, const CImage32* src, double angle, double scale, bool smooth,
              const CVector2<double>* factors, int x, int y, int w, int h, int cx, int cy) {
    TRot32Plan p;
    if (!MakePlan(dst, angle, scale, smooth, factors, x, y, w, h, cx, cy, &p)) return;
    DrawRows(dst, src, p, smooth, p.y, p.y + p.h);
}

void BltRot32(CImage32* dst, const CImage32* src, double angle, double scale, bool smooth,
              const CVector2<double>* factors, int cx, int cy) {
    BltRot32(dst, src, angle, scale, smooth, factors, 0, 0, dst->width, dst->height, cx, cy);
}

void BltRot32MT(CImage32* dst, const CImage32* src, double angle, double scale, bool smooth,
                const CVector2<double>* factors, int x, int y, int w, int h, int cx, int cy) {
    TRot32Plan p;
    if (!MakePlan(dst, angle, scale, smooth, factors, x, y, w, h, cx, cy, &p)) return;
    // Rounded up so that the bands cover every row. For h = 100 a band is 7 rows: bands 0 to 13
    // draw 98 rows, band 14 the last 2, and band 15 would start at row 105 and draws nothing.
    const int band = (p.h + kBltRotWorkers - 1) / kBltRotWorkers;
    const int end = p.y + p.h;
    // Bands write disjoint rows and only read the source.
    RunWorkers(kBltRotWorkers, [&](int i) {
        const int from = p.y + i * band;
        const int to = std::min(from + band, end);
        if (from < to) DrawRows(dst, src, p, smooth, from, to);
    });
}

void BltRot32MT(CImage32* dst, const CImage32* src, double angle, double scale, bool smooth,
                const CVector2<double>* factors, int cx, int cy) {
    BltRot32MT(dst, src, angle, scale, smooth, factors, 0, 0, dst->width, dst->height, cx, cy);
}

}  // namespace vuvo
