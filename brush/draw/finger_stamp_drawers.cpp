// The finger (smudge) and the clone stamp: brushes that move the pixels already on the layer.
#include <algorithm>
#include <type_traits>

#include "brush/didud_brush.h"
#include "brush/draw/pixel_move_fill.h"
#include "tiles/disc/circle_fill.h"
#include "tiles/tile/tile_blit.h"

namespace vuvo {

namespace {

void AddBox(CDidudBrushParam& param) {
    const double r = param.radius;
    const int side = static_cast<int>(2.0 * r + 4.0);
    NRECT box(static_cast<int>(param.x - r - 2.0), static_cast<int>(param.y - r - 2.0), side, side);
    param.rect.Add(&box);
}

uint8_t Opacity(const CDidudBrushParam& param) { return static_cast<uint8_t>(std::clamp(param.opacity, 0, 255)); }

// The square around the last stamp centre the finger reads from, clipped to the layer.
NRECT FingerSquare(double lastX, double lastY, double r, int w, int h) {
    const double cx = std::clamp(lastX, -33554432.0, 33554432.0), cy = std::clamp(lastY, -33554432.0, 33554432.0);
    NRECT sq(static_cast<int>(cx), static_cast<int>(cy), 1, 1);
    const int grow = static_cast<int>(2.0 * r);
    sq.Extend(grow, grow);
    sq.Clip(w, h);
    return sq;
}

}  // namespace

void CDidudBrush::DrawFinger(CDidudBrushParam& param, double dist, bool& drawn) {
    if (!firstStamp_ && dist < 0.05) return;
    AddBox(param);
    const double r = param.radius;
    // At most 250: the centre of every stamp keeps a little of the old pixel.
    const uint8_t opacity = std::min<uint8_t>(Opacity(param), 250);
    const int lx = static_cast<int>(std::clamp(lastX_, -33554432.0, 33554432.0));
    const int ly = static_cast<int>(std::clamp(lastY_, -33554432.0, 33554432.0));
    const auto smudge = [&](const auto& target, auto& source) {
        using P = typename std::remove_cvref_t<decltype(target)>::Pixel;
        CCircleInfo<P> ci;
        ci.opacity = opacity;
        ci.antialias = param.info->antialias;
        ci.samples = 3;
        ci.maximum = false;
        ci.compose = true;
        ci.unite = false;
        ci.fade = true;
        ci.fadePower = 1.0;
        // Only the square the disc can read is copied, never the whole layer.
        const NRECT sq = FingerSquare(lastX_, lastY_, r, target.layer->width, target.layer->height);
        TFingerSource<std::remove_cvref_t<decltype(source)>> src{&source, sq.x, sq.y, target.layer->width,
                                                                 target.layer->height};
        if (sq.w > 0 && sq.h > 0 && source.Resize(sq.w, sq.h)) {
            CBltInfo<P> copy;
            BltP(&copy, &source, 0, 0, target.layer, sq.x, sq.y, sq.w, sq.h);
        } else {
            // Nothing of the layer around the last stamp: every read gives 0.
            src.left = src.top = -(1 << 30);
        }
        if constexpr (kPixelBits<P> == 32)
            FillCircleFinger32(target.layer, target.mask, src, lx, ly, maskOffsetX_, maskOffsetY_, param.x, param.y,
                               r, &ci, protectAlpha_);
        else
            FillCircleFinger8(target.layer, target.mask, src, lx, ly, maskOffsetX_, maskOffsetY_, param.x, param.y,
                              r, &ci);
        drawn = true;
    };
    if (bpp_ == 32 && t32_.layer != nullptr)
        smudge(t32_, fingerSource32_);
    else if (bpp_ == 8 && t8_.layer != nullptr)
        smudge(t8_, fingerSource8_);
}

void CDidudBrush::DrawStamp(CDidudBrushParam& param, double dist, bool& drawn) {
    CBrushInfo* brush = param.stroke != nullptr ? param.stroke->Info() : nullptr;
    if (brush == nullptr) return;
    if (!firstStamp_ && dist < 0.15) return;
    AddBox(param);
    const CDidudBrushUpdateInfo& info = *param.info;
    if (bpp_ == 32) {
        // Only the coverage: the compositing copies the pixels from the before-copy.
        if (t32_.strokeA == nullptr) return;
        CCircleInfo<TBpp8> ci;
        ci.color = TBpp8{255};
        ci.opacity = Opacity(param);
        ci.antialias = info.antialias;
        ci.samples = param.resolution;
        ci.sampleStepX = param.stepX;
        ci.sampleStepY = param.stepY;
        // Overlapping stamps keep the larger coverage, as the pen's do, so the opacity holds along a stroke.
        ci.maximum = true;
        ci.fade = brush->softEdge;
        ci.fadePower = 1.0;
        ci.dither = info.dither;
        FillCircleAA8(t32_.strokeA, t32_.mask, 0, 0, param.x + maskOffsetX_, param.y + maskOffsetY_, param.radius, &ci);
        drawn = true;
        return;
    }
    // The clone fill applies the opacity twice (opacity 128 mixes whole pixels by 64); kept on purpose, as
    // the clone tool has always felt that way on 8-bit and 1-bit layers.
    if (bpp_ == 8 && t8_.layer != nullptr) {
        CCircleInfo<TBpp8> ci;
        ci.opacity = Opacity(param);
        ci.antialias = info.antialias;
        ci.samples = 4;
        ci.maximum = false;
        ci.compose = true;
        ci.unite = false;
        ci.fade = brush->softEdge;
        ci.fadePower = 1.0;
        ci.dither = info.dither;
        FillCircleStamp(t8_.layer, t8_.mask, maskOffsetX_, maskOffsetY_, param.x, param.y, param.radius, &ci,
                        brush->patternX, brush->patternY);
        drawn = true;
    } else if (bpp_ == 1 && t1_.layer != nullptr) {
        CCircleInfo<TBpp1> ci;
        ci.opacity = Opacity(param);
        ci.antialias = info.antialias;
        ci.samples = 4;
        ci.maximum = false;
        ci.compose = true;
        ci.unite = false;
        ci.fade = brush->softEdge;
        ci.fadePower = 1.0;
        ci.dither = info.dither;
        FillCircleStamp(t1_.layer, t1_.mask, maskOffsetX_, maskOffsetY_, param.x, param.y, param.radius, &ci,
                        brush->patternX, brush->patternY);
        drawn = true;
    }
}

}  // namespace vuvo
