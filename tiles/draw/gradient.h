// Gradient fills: a linear or circular ramp between two points, clamped, repeated or mirrored beyond them,
// painted as a mix of two colours or as one colour fading out, optionally through an 8-bit mask.
//
// CGradValue turns a pixel position into the ramp value 0 .. 255 a row at a time; DrawGrad lays those values
// onto an image. DrawGrad is a template so that plain and tiled images (and their masks) share one loop; it
// needs of the image only width, height, PixelSet(x, y, c, a) and PixelSetDA(x, y, c, a), and of the mask
// only PixelGet(x, y), which answers 0 outside it.
#pragma once

#include <cstdint>
#include <vector>

#include "core/pixel/blend.h"
#include "core/pixel/pixel.h"
#include "core/dialog/progress.h"
#include "core/geometry/rect.h"

namespace vuvo {

enum TGradationType : int {
    kGradationLinear = 0,   // projection onto the line from the first point to the second
    kGradationCircle = 1,   // distance from the first point; the second lies on the rim
    kGradationCircle2 = 2,  // the circle reversed (255 - value)
};

enum TGradationWrap : int {
    kGradationClamp = 0,
    kGradationRepeat = 1,  // starts again every full length
    kGradationMirror = 2,  // runs back and forth every full length
};

enum TGradationFill : int {
    kGradationForeBack = 0,  // the first colour mixed toward the second
    kGradationFore = 1,      // the first colour, its opacity falling from full to none
};

// The names the tool options show, indexed by the enum values.
inline constexpr const char* kGradationTypeNames[] = {"Linear", "Circle", "Circle2"};
inline constexpr const char* kGradationWrapNames[] = {"Clamp", "Repeat", "Mirror"};
inline constexpr const char* kGradationFillNames[] = {"Fore/BG Color", "Fore Color"};

// The ramp value of every pixel for one pair of points.
//
// Linear: F(x, y) = x * cs + y * rs + o in 16.16 fixed point, 65536 per full length from the first point to
// the second; the value is F >> 8 (256 per length, floored), then clamped, masked to its low byte, or
// mirrored. Circular: the clamped circle is 255 * d^2 / len^2, so it rises quadratically from the centre;
// the repeated and mirrored circles run linearly, 255 per radius. Sums are wide enough for any pair of int
// points and any pixel position.
class CGradValue {
public:
    // False, leaving the object unusable, when the points coincide. A wrap other than repeat or mirror
    // clamps.
    bool Set(int x0, int y0, int x1, int y1, TGradationType type, TGradationWrap wrap);

    // The values of the count pixels (x, y), (x + 1, y), ... into out. Types other than the three known
    // ones give 0.
    void Row(int x, int y, int count, unsigned char* out) const;

    int64_t ColumnStep() const { return cs_; }
    int64_t RowStep() const { return rs_; }
    int64_t Offset() const { return o_; }

private:
    void LinearRow(int x, int y, int count, unsigned char* out) const;
    void CircleRow(int x, int y, int count, unsigned char* out) const;

    TGradationType type_ = kGradationLinear;
    TGradationWrap wrap_ = kGradationClamp;
    int x0_ = 0;
    int y0_ = 0;
    unsigned __int128 len2_ = 0;  // up to 65 bits for int points
    double len_ = 0.0;
    int64_t cs_ = 0;
    int64_t rs_ = 0;
    int64_t o_ = 0;
};

namespace gradient_detail {

constexpr int ClampMaskPos(int64_t v) { return v < 0 ? -1 : v > INT32_MAX ? INT32_MAX : static_cast<int>(v); }

// One row of DrawGrad: count pixels from (x, y) with their ramp values, written through set.
template <bool kForeBack, class Set, class Mask>
void PaintRow(Set& set, const Mask* mask, int x, int y, int count, const unsigned char* values, int maskX,
              int maskY, TBpp32 colour0, TBpp32 colour1) {
    // Mask positions are formed in 64 bits and those beyond the int range read as outside (0).
    const int my = ClampMaskPos(static_cast<int64_t>(y) + maskY);
    for (int i = 0; i < count; ++i) {
        const int m = mask != nullptr ? mask->PixelGet(ClampMaskPos(static_cast<int64_t>(x) + i + maskX), my).c : 255;
        if (m == 0) continue;
        const int v = values[i];
        if constexpr (kForeBack) {
            TBpp32 c = colour0;
            PixelSet(&c, &colour1, static_cast<unsigned char>(v));
            set(x + i, y, c, static_cast<unsigned char>(m));
        } else {
            const int a = m * (255 - v) / 255;
            if (a != 0) set(x + i, y, colour0, static_cast<unsigned char>(a));
        }
    }
}

}  // namespace gradient_detail

// Fills the area of dst with the gradient from (x0, y0) in colour0 to (x1, y1) in colour1.
//
// Each pixel's opacity is the mask value at (x + maskX, y + maskY), 255 without a mask; 0 skips the pixel.
// Fill 0 writes colour0 mixed toward colour1 by the ramp value (the normal blend, which keeps colour0's
// alpha); fill 1 writes colour0 with opacity m * (255 - value) / 255; other fills write nothing. With
// protect set the area is cut to the image and pixels are blended keeping their alpha (PixelSet); without
// it they are composited onto possibly transparent pixels (PixelSetDA) and the parts of the area outside
// the image are ignored. A null area means the whole image. opacity0 and opacity1 are not used.
//
// Progress is reported after every row of the area that meets the image. False when the points coincide
// (nothing drawn) or when the callback asks to stop (the rows drawn so far stay); true otherwise, also for
// an unknown type, which draws nothing.
template <class Image, class Mask>
bool DrawGrad(Image& dst, const Mask* mask, const NRECT* area, int x0, int y0, TBpp32 colour0,
              unsigned char opacity0, int x1, int y1, TBpp32 colour1, unsigned char opacity1, int maskX, int maskY,
              TGradationType type, TGradationWrap wrap, TGradationFill fill, bool protect,
              TProgressCallback callback) {
    (void)opacity0;
    (void)opacity1;
    const NRECT whole(0, 0, dst.width, dst.height);
    const NRECT given = area != nullptr ? *area : whole;
    // Pixels outside the image are ignored either way, so only the part inside is visited.
    NRECT r;
    r.GetAnd(&given, &whole);

    CGradValue grad;
    if (!grad.Set(x0, y0, x1, y1, type, wrap)) return false;
    if (type != kGradationLinear && type != kGradationCircle && type != kGradationCircle2) return true;
    if (r.IsNull() || r.w <= 0 || r.h <= 0) return true;

    std::vector<unsigned char> values(static_cast<size_t>(r.w));
    const bool foreBack = fill == kGradationForeBack;
    const bool writes = foreBack || fill == kGradationFore;
    auto setPlain = [&dst](int x, int y, TBpp32 c, unsigned char a) { dst.PixelSet(x, y, c, a); };
    auto setDA = [&dst](int x, int y, TBpp32 c, unsigned char a) { dst.PixelSetDA(x, y, c, a); };
    for (int y = r.y; y < r.y + r.h; ++y) {
        if (writes) {
            grad.Row(r.x, y, r.w, values.data());
            const unsigned char* v = values.data();
            if (foreBack && protect) {
                gradient_detail::PaintRow<true>(setPlain, mask, r.x, y, r.w, v, maskX, maskY, colour0, colour1);
            } else if (foreBack) {
                gradient_detail::PaintRow<true>(setDA, mask, r.x, y, r.w, v, maskX, maskY, colour0, colour1);
            } else if (protect) {
                gradient_detail::PaintRow<false>(setPlain, mask, r.x, y, r.w, v, maskX, maskY, colour0, colour1);
            } else {
                gradient_detail::PaintRow<false>(setDA, mask, r.x, y, r.w, v, maskX, maskY, colour0, colour1);
            }
        }
        // The area may start far above the image: the row index is formed in 64 bits.
        const double done = static_cast<double>(static_cast<int64_t>(y) - given.y);
        if (!CallbackPercent(callback, done / given.h * 100.0)) return false;
    }
    return true;
}

}  // namespace vuvo
