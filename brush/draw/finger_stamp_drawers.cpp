// The finger (smudge) and the clone stamp: brushes that move the pixels already on the layer.
#include <algorithm>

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
    CCircleInfo<TBpp32> ci32;
    // At most 250: the centre of every stamp keeps a little of the old pixel.
    const uint8_t opacity = std::min<uint8_t>(Opacity(param), 250);
    ci32.opacity = opacity;
    ci32.antialias = param.info->antialias;
    ci32.samples = 3;
    ci32.maximum = false;
    ci32.compose = true;
    ci32.unite = false;
    ci32.fade = true;
    ci32.fadePower = 1.0;
    const int lx = static_cast<int>(std::clamp(lastX_, -33554432.0, 33554432.0));
    const int ly = static_cast<int>(std::clamp(lastY_, -33554432.0, 33554432.0));
    // Only the square the disc can read is copied, never the whole layer.
    if (bpp_ == 32 && layer32_ != nullptr) {
        const NRECT sq = FingerSquare(lastX_, lastY_, r, layer32_->width, layer32_->height);
        TFingerSource<CImage32> src{&fingerSource32_, sq.x, sq.y, layer32_->width, layer32_->height};
        if (sq.w > 0 && sq.h > 0 && fingerSource32_.Resize(sq.w, sq.h)) {
            CBltInfo<TBpp32> copy;
            BltP(&copy, &fingerSource32_, 0, 0, layer32_, sq.x, sq.y, sq.w, sq.h);
        } else {
            // Nothing of the layer around the last stamp: every read gives 0.
            src.left = src.top = -(1 << 30);
        }
        FillCircleFinger32(layer32_, mask32_, src, lx, ly, maskOffsetX_, maskOffsetY_, param.x, param.y, r, &ci32,
                           protectAlpha_);
        drawn = true;
    } else if (bpp_ == 8 && layer8_ != nullptr) {
        CCircleInfo<TBpp8> ci8;
        ci8.opacity = opacity;
        ci8.antialias = param.info->antialias;
        ci8.samples = 3;
        ci8.maximum = false;
        ci8.compose = true;
        ci8.unite = false;
        ci8.fade = true;
        ci8.fadePower = 1.0;
        const NRECT sq = FingerSquare(lastX_, lastY_, r, layer8_->width, layer8_->height);
        TFingerSource<CImage8> src{&fingerSource8_, sq.x, sq.y, layer8_->width, layer8_->height};
        if (sq.w > 0 && sq.h > 0 && fingerSource8_.Resize(sq.w, sq.h)) {
            CBltInfo<TBpp8> copy;
            BltP(&copy, &fingerSource8_, 0, 0, layer8_, sq.x, sq.y, sq.w, sq.h);
        } else {
            // Nothing of the layer around the last stamp: every read gives 0.
            src.left = src.top = -(1 << 30);
        }
        FillCircleFinger8(layer8_, mask8_, src, lx, ly, maskOffsetX_, maskOffsetY_, param.x, param.y, r, &ci8);
        drawn = true;
    }
}

void CDidudBrush::DrawStamp(CDidudBrushParam& param, double dist, bool& drawn) {
    CBrushInfo* brush = param.stroke != nullptr ? param.stroke->Info() : nullptr;
    if (brush == nullptr) return;
    if (!firstStamp_ && dist < 0.15) return;
    AddBox(param);
    const CDidudBrushUpdateInfo& info = *param.info;
    if (bpp_ == 32) {
        // Only the coverage: the compositing copies the pixels from the before-copy.
        if (strokeA32_ == nullptr) return;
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
        FillCircleAA8(strokeA32_, mask32_, 0, 0, param.x + maskOffsetX_, param.y + maskOffsetY_, param.radius, &ci);
        drawn = true;
        return;
    }
    // The clone fill applies the opacity twice (opacity 128 mixes whole pixels by 64); kept on purpose, as
    // the clone tool has always felt that way on 8-bit and 1-bit layers.
    if (bpp_ == 8 && layer8_ != nullptr) {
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
        FillCircleStamp(layer8_, mask8_, maskOffsetX_, maskOffsetY_, param.x, param.y, param.radius, &ci,
                        brush->patternX, brush->patternY);
        drawn = true;
    } else if (bpp_ == 1 && layer1_ != nullptr) {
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
        FillCircleStamp(layer1_, mask1_, maskOffsetX_, maskOffsetY_, param.x, param.y, param.radius, &ci,
                        brush->patternX, brush->patternY);
        drawn = true;
    }
}

}  // namespace vuvo
