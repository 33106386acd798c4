// The finger and clone-stamp disc fills. Both walk the disc's box row by row; the finger writes whole rows
// through the row cache, the stamp pixel by pixel, since it reads what it writes.
#include "brush/draw/pixel_move_fill.h"

#include <type_traits>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/pixel/blend.h"
#include "core/pixel/blend_channel.h"
#include "tiles/disc/circle_dither.h"

namespace vuvo {

namespace {


// Two to the 25th. WalkDisc refuses a centre beyond it on either axis, so x - r and the box
// corners fit an int; the finger fills also clamp to it before their own casts.
constexpr double kMaxCentre = 33554432.0;

// The disc's box and its per-pixel weight (0: skipped) and coverage (255 for whole pixels).
struct TDiscWalk {
    // Index i of both vectors is the pixel bx + i. They hold one row at a time and are overwritten
    // for the next, so a callback must not keep them.
    int bx = 0, by = 0, bw = 0, bh = 0;
    std::vector<int> weight, coverage;
};

// Walks the disc of radius r at (x, y) over an image of w x h in units of 1/u pixel, calling
// row(py, walk) for every row of the box once weight and coverage are set. inner: the finger's inner
// radius settles the pixels well inside the rim without the corner test.
template <class P, class Row>
bool WalkDisc(int w, int h, double x, double y, double r, const CCircleInfo<P>& info, int u, bool inner, Row&& row) {
    // Written as a negated comparison so that a NaN radius is refused too; the centre test below
    // has the same form for the same reason.
    if (!(r > 0.0) || r > 2000.0) return false;
    if (!(std::fabs(x) <= kMaxCentre && std::fabs(y) <= kMaxCentre)) return false;
    TDiscWalk walk;
    int x0 = static_cast<int>(x - r), y0 = static_cast<int>(y - r);
    // The 2 spare pixels make up for truncating x0. With x = 10.5 and r = 3.2 the disc spans 7.3
    // to 13.7; x0 is 7, side is 8, and the box ends before 15.
    const int side = static_cast<int>(2.0 * r + 2.0);
    int x1 = x0 + side, y1 = y0 + side;
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, w);
    y1 = std::min(y1, h);
    // Nothing is left after clipping, so row is not called at all.
    if (x1 <= x0 || y1 <= y0) return false;
    walk.bx = x0;
    walk.by = y0;
    walk.bw = x1 - x0;
    walk.bh = y1 - y0;
    walk.weight.assign(walk.bw, 0);
    walk.coverage.assign(walk.bw, 0);

    // Centre and radius in whole units of 1/u pixel, cut towards zero: with u = 8, x = 10.3
    // becomes 82 and r = 3.7 becomes 29, so R2 is 841. The distance tests from here on are
    // integer.
    const int64_t cx = static_cast<int64_t>(u * x), cy = static_cast<int64_t>(u * y);
    const int64_t ur = static_cast<int64_t>(u * r), R2 = ur * ur;
    // A pixel's diagonal is shorter than 2 pixels, so a top-left corner within r - 2 of the centre
    // puts the whole pixel inside the disc. I2 = 0 lets no pixel pass that test.
    const int64_t ui = r > 2.0 ? static_cast<int64_t>((r - 2.0) * u) : 0, I2 = inner ? ui * ui : 0;
    std::unique_ptr<int[]> fade;
    int fadeCount = 0;
    if (info.fade) {
        fade.reset(CDistanceTable::CreateFadeTable(r, info.opacity, info.fadePower));
        fadeCount = fade ? CDistanceTable::FadeTableCount(r) : 0;
    }
    // Scale of the fade index, which follows the squared distance. With u = 8 and r = 10, R2 / 256
    // is 25 and rim is 40; a pixel 5 pixels out has d = 1600, so its index is 6 * 40 / 25 = 9.
    const int rim = static_cast<int>(4.0 * r);
    // The lower bound of 1 matters: a step of 0 would keep the sampling loops from ending.
    const int n = std::max(info.samples, 1);
    const int stepX = std::max(info.sampleStepX, 1), stepY = std::max(info.sampleStepY, 1);
    const int64_t nx = static_cast<int64_t>(n * x), ny = static_cast<int64_t>(n * y);
    const int64_t nr = static_cast<int64_t>(n * r), N2 = nr * nr;
    // Share of the pixel's n x n sample grid that lies inside the disc, as 0 to 255. With 4
    // samples a side and steps of 1, 6 hits of 16 give 95; without antialiasing that falls below
    // 128 and becomes 0.
    auto coverageOf = [&](int px, int py) {
        int tested = 0, inside = 0;
        for (int b = 0; b < n; b += stepY) {
            const int64_t sy = int64_t{n} * py + b - ny;
            for (int a = 0; a < n; a += stepX) {
                const int64_t sx = int64_t{n} * px + a - nx;
                ++tested;
                if (sx * sx + sy * sy < N2) ++inside;
            }
        }
        int k = tested > 0 ? inside * 255 / tested : 0;
        if (!info.antialias) k = k < 128 ? 0 : 255;
        return k;
    };
    for (int py = y0; py < y1; ++py) {
        const int64_t uy = int64_t{u} * py;
        for (int i = 0; i < walk.bw; ++i) {
            const int px = x0 + i;
            const int64_t ux = int64_t{u} * px;
            int wgt = 0;
            bool whole = false;
            if (info.fade) {
                // The distance is taken 4 units into the pixel, which is its middle at u = 8.
                const int64_t ex = cx - (ux + 4), ey = cy - (uy + 4), d = ex * ex + ey * ey;
                // R2 / 256 is the divisor below, so a disc too small for it keeps weight 0.
                if (d < R2 && R2 / 256 != 0 && fade) {
                    const int64_t index = (d / 256 * rim) / (R2 / 256);
                    wgt = index >= 0 && index < fadeCount ? fade[index] : 0;
                }
                // Above 3 pixels the fall-off alone shapes the rim; smaller faded discs also go
                // through the sample grid.
                whole = r > 3.0;
            } else if (r <= 3.0) {
                // On a disc this small the whole box gets the opacity, and coverageOf alone
                // decides the shape.
                wgt = info.opacity;
            } else {
                const int64_t ex = ux - cx, ey = uy - cy;
                if (inner && ex * ex + ey * ey < I2) {
                    whole = true;
                    wgt = info.opacity;
                } else {
                    // Bit 0 of c picks the right corner and bit 1 the lower one. Four corners
                    // inside make a whole pixel, one to three send it to the sample grid, and none
                    // leaves its weight at 0.
                    int corners = 0;
                    for (int c = 0; c < 4; ++c) {
                        const int64_t qx = ux + (c & 1) * u - cx, qy = uy + (c >> 1) * u - cy;
                        if (qx * qx + qy * qy < R2) ++corners;
                    }
                    if (corners > 0) wgt = info.opacity;
                    whole = corners == 4;
                }
            }
            int k = 255;
            if (wgt > 0 && !whole) k = coverageOf(px, py);
            // Folding zero coverage into the weight lets the callbacks skip a pixel by its weight
            // alone.
            if (k == 0) wgt = 0;
            walk.weight[i] = wgt;
            walk.coverage[i] = k;
        }
        row(py, walk);
    }
    return true;
}

// Clamping comes first, in picture coordinates, and only then the shift into the held part. With
// width 100, left 40 and a held width of 50, sx = 120 becomes 99, then 59, and reads as P{}. Width
// and height must be at least 1 for the clamp, which both finger fills check beforehand.
template <class TImage>
auto SourcePixel(const TFingerSource<TImage>& src, int64_t sx, int64_t sy) {
    using P = decltype(src.image->PixelGet(0, 0));
    sx = std::clamp<int64_t>(sx, 0, src.width - 1);
    sy = std::clamp<int64_t>(sy, 0, src.height - 1);
    sx -= src.left;
    sy -= src.top;
    if (sx < 0 || sy < 0 || sx >= src.image->width || sy >= src.image->height) return P{};
    return src.image->PixelGet(static_cast<int>(sx), static_cast<int>(sy));
}

// The mask-weighted finger value of one pixel; -1 skips it.
int FingerWeight(const CImageTile8* mask, int mx, int my, int w, int k) {
    // Only mx is tested here; the caller must have ruled out my with MaskRowOutside.
    int v = w;
    if (mask != nullptr) {
        if (mx < 0 || mx >= mask->width) return -1;
        const int m = mask->PixelGet(mx, my).c;
        if (m == 0) return -1;
        // Adding 1 before the shift makes a mask of 255 leave the weight unchanged: 255 * 129 >> 8
        // is 128. A mask of 128 turns 200 into 100.
        v = m * (v + 1) >> 8;
    }
    return v * k / 255;
}

// Takes 64 bits so that py + maskY cannot overflow; with a mask, the cast of my back to int is
// sound only after this test.
bool MaskRowOutside(const CImageTile8* mask, int64_t my) { return mask != nullptr && (my < 0 || my >= mask->height); }

// The remainder takes the sign of v, so a negative one is moved up by n: -3 in a width of 10 gives
// 7. n must be positive, which StampFill checks.
int64_t Wrap(int64_t v, int64_t n) {
    const int64_t m = v % n;
    return m < 0 ? m + n : m;
}

// Shared body of both clone stamps; the pixel type selects byte or bit handling at compile time.
// It walks in units of 1/32 pixel and leaves the finger's inner-radius shortcut off.
template <class Tiled, class P>
bool StampFill(Tiled* dst, const CImageTile8* mask, int maskX, int maskY, double x, double y, double r,
               const CCircleInfo<P>* info, int dx, int dy) {
    if (dst == nullptr || info == nullptr || dst->width <= 0 || dst->height <= 0) return false;
    return WalkDisc(dst->width, dst->height, x, y, r, *info, 32, false, [&](int py, const TDiscWalk& walk) {
        for (int i = 0; i < walk.bw; ++i) {
            int H = walk.weight[i];
            if (H <= 0) continue;
            const int px = walk.bx + i;
            if (info->dither) {
                // A pixel that passes its threshold is stamped at full weight, so the opacity
                // shows as the number of pixels hit and not as their strength.
                if (DitherTableGet(px, py) > H) continue;
                H = 255;
            }
            // The opacity counts twice on purpose: a whole pixel at opacity h mixes in h * h / 255.
            int A;
            // With H = 128 on a whole pixel, partial is 128 and A becomes 128 * 128 / 255 = 64.
            const int partial = walk.coverage[i] * H / 255;
            if (mask != nullptr) {
                const int64_t mx = int64_t{px} + maskX, my = int64_t{py} + maskY;
                const bool in = mx >= 0 && my >= 0 && mx < mask->width && my < mask->height;
                const int m = in ? mask->PixelGet(static_cast<int>(mx), static_cast<int>(my)).c : 0;
                A = (partial * m / 255) * H / 255;
            } else {
                A = partial * H / 255;
            }
            // The offset comes from the brush record: any int wraps without overflow.
            const P s = dst->PixelGet(static_cast<int>(Wrap(int64_t{px} + dx, dst->width)),
                                      static_cast<int>(Wrap(int64_t{py} + dy, dst->height)));
            const P old = dst->PixelGet(px, py);
            P out = old;
            if constexpr (std::is_same_v<P, TBpp1>) {
                if (!info->compose || A >= 128) out = s;
            } else {
                out.c = static_cast<uint8_t>(Div255(old.c * (255 - A) + s.c * A));
            }
            // An unchanged pixel is left before the cache is touched.
            if (out == old) continue;
            // The pushed pointer is indexed by the absolute column: row[px] for bytes, row[px >>
            // 3] for bits. Each successful push needs the pop below with the same px, py and
            // length.
            P* row = dst->CachePush(px, py, 1);
            if (row == nullptr) continue;
            if constexpr (std::is_same_v<P, TBpp1>) {
                uint8_t& byte = row[px >> 3].c;
                // The lowest bit is the leftmost pixel: px = 13 is bit 5 of byte 1.
                const uint8_t bit = static_cast<uint8_t>(1u << (px & 7));
                byte = static_cast<uint8_t>(out.c & 1 ? byte | bit : byte & ~bit);
            } else {
                row[px] = out;
            }
            dst->CachePop(row, px, py, 1);
        }
    });
}

}  // namespace

bool FillCircleFinger32(CImageTile32* dst, const CImageTile8* mask, const TFingerSource<CImage32>& src, int srcX,
                        int srcY, int maskX, int maskY, double x, double y, double r,
                        const CCircleInfo<TBpp32>* info, bool protectAlpha) {
    if (dst == nullptr || info == nullptr || src.image == nullptr || src.width <= 0 || src.height <= 0) return false;
    // This cast runs before WalkDisc can refuse a far-off centre, and converting a double outside
    // the int range is undefined.
    const int ix = static_cast<int>(std::clamp(x, -kMaxCentre, kMaxCentre));
    const int iy = static_cast<int>(std::clamp(y, -kMaxCentre, kMaxCentre));
    return WalkDisc(dst->width, dst->height, x, y, r, *info, 8, true, [&](int py, const TDiscWalk& walk) {
        const int64_t my = int64_t{py} + maskY;
        if (!info->compose || MaskRowOutside(mask, my)) return;
        TBpp32* out = dst->CachePush(walk.bx, py, walk.bw);
        if (out == nullptr) return;
        for (int i = 0; i < walk.bw; ++i) {
            if (walk.weight[i] <= 0) continue;
            const int px = walk.bx + i;
            const int v = FingerWeight(mask, px + maskX, static_cast<int>(my), walk.weight[i], walk.coverage[i]);
            if (v <= 0) continue;
            // The pixel's offset from the truncated centre, laid around srcX and srcY: px = 105
            // with ix = 100 and srcX = 90 reads column 95.
            const TBpp32 s = SourcePixel(src, int64_t{px} + srcX - ix, int64_t{py} + srcY - iy);
            TBpp32& d = out[px];
            if (protectAlpha) {
                // The blend may change the alpha byte, so the old one is put back over it.
                const uint32_t alpha = d.c & 0xFF000000u;
                PixelSetDA(&d, &s, static_cast<unsigned char>(v));
                d.c = (d.c & 0x00FFFFFFu) | alpha;
                continue;
            }
            const int a = d.A();
            // X is the source alpha scaled by the weight, and q is 255 times the combined alpha.
            // For a = 255, a source alpha of 255 and v = 128, X is 128 and q is 65025; a channel
            // of 100 against 200 becomes 150.
            const int V = s.A() * v, X = Div255(V);
            const int64_t q = int64_t{a} * 255 + V - int64_t{X} * a;
            // Happens only when the pixel is clear and the source adds nothing, so there is no
            // colour to divide out.
            if (q == 0) continue;
            auto channel = [&](int c, int sc) {
                if (c == sc) return c;
                return static_cast<int>((int64_t{c} * a * (255 - X) + int64_t{sc} * V) / q);
            };
            // Alpha moves towards the source's alpha instead of building up, so a clear source
            // thins the layer: 200 at v = 51 becomes 160, with the colour kept.
            d = MakeBpp32(Div255(a * (255 - v) + s.A() * v), channel(d.R(), s.R()), channel(d.G(), s.G()),
                          channel(d.B(), s.B()));
        }
        dst->CachePop(out, walk.bx, py, walk.bw);
    });
}

bool FillCircleFinger8(CImageTile8* dst, const CImageTile8* mask, const TFingerSource<CImage8>& src, int srcX,
                       int srcY, int maskX, int maskY, double x, double y, double r, const CCircleInfo<TBpp8>* info) {
    if (dst == nullptr || info == nullptr || src.image == nullptr || src.width <= 0 || src.height <= 0) return false;
    const int ix = static_cast<int>(std::clamp(x, -kMaxCentre, kMaxCentre));
    const int iy = static_cast<int>(std::clamp(y, -kMaxCentre, kMaxCentre));
    return WalkDisc(dst->width, dst->height, x, y, r, *info, 8, true, [&](int py, const TDiscWalk& walk) {
        const int64_t my = int64_t{py} + maskY;
        if (MaskRowOutside(mask, my)) return;
        TBpp8* out = dst->CachePush(walk.bx, py, walk.bw);
        if (out == nullptr) return;
        for (int i = 0; i < walk.bw; ++i) {
            if (walk.weight[i] <= 0) continue;
            const int px = walk.bx + i;
            const int v = FingerWeight(mask, px + maskX, static_cast<int>(my), walk.weight[i], walk.coverage[i]);
            if (v <= 0) continue;
            TBpp8& d = out[px];
            if (info->maximum && d.c == 255) continue;
            const TBpp8 s = SourcePixel(src, int64_t{px} + srcX - ix, int64_t{py} + srcY - iy);
            if (info->dither) {
                // The threshold is compared with the weight after mask and coverage, whereas
                // StampFill compares it before them.
                if (DitherTableGet(px, py) > v) continue;
                d = s;
            } else {
                // A plain mix by v: 40 towards 240 at v = 51 gives 80.
                d.c = static_cast<uint8_t>(Div255(d.c * (255 - v) + s.c * v));
            }
        }
        dst->CachePop(out, walk.bx, py, walk.bw);
    });
}

bool FillCircleStamp(CImageTile8* dst, const CImageTile8* mask, int maskX, int maskY, double x, double y, double r,
                     const CCircleInfo<TBpp8>* info, int dx, int dy) {
    return StampFill(dst, mask, maskX, maskY, x, y, r, info, dx, dy);
}

bool FillCircleStamp(CImageTile1* dst, const CImageTile8* mask, int maskX, int maskY, double x, double y, double r,
                     const CCircleInfo<TBpp1>* info, int dx, int dy) {
    return StampFill(dst, mask, maskX, maskY, x, y, r, info, dx, dy);
}

}  // namespace vuvo
