// The watercolour brush: every stamp picks up the colour under it, mixes it into the brush's running paint
// and paints a soft disc of the result into the colour buffer (32-bit) or the layer (8-bit).
#include <algorithm>

#include "brush/didud_brush.h"
#include "core/pixel/blend.h"
#include "tiles/disc/circle_fill.h"

namespace vuvo {

namespace {

// Sample positions beyond the int range read outside every image.
int SampleIndex(double v) { return v > -2147483648.0 && v < 2147483647.0 ? static_cast<int>(v) : -1; }

int WcParam(const CBrushInfo* info, int i) {
    if (info == nullptr || i < 0 || i >= CBrushProperty::kMax) return 0;
    return std::clamp(info->prop.value[i], 0, 100);
}

}  // namespace

void CDidudBrush::PickUpWC(CBrushInfo* brush, double x, double y, double r, double mix, double load) const {
    if (brush == nullptr) return;
    const double p = 0.8 * r;
    const double px[4] = {x - p, x + p, x + p, x - p};
    const double py[4] = {y - p, y - p, y + p, y + p};
    if (bpp_ == 32 && t32_.layer != nullptr) {
        TBpp32 a[4];
        for (int i = 0; i < 4; ++i) {
            const int sx = SampleIndex(px[i]), sy = SampleIndex(py[i]);
            a[i] = t32_.layer->PixelGet(sx, sy);
            if (t32_.color != nullptr) {
                // The stroke's own paint over the layer, as the compositing will show it.
                const int64_t cx = int64_t{sx} + maskOffsetX_, cy = int64_t{sy} + maskOffsetY_;
                const bool inside = cx >= 0 && cy >= 0 && cx < t32_.color->width && cy < t32_.color->height;
                const TBpp32 b = inside ? t32_.color->PixelGet(static_cast<int>(cx), static_cast<int>(cy)) : TBpp32{0};
                PixelSetDA(&a[i], &b, 255);
            }
        }
        brush->wc.Mix32(a[0], a[1], a[2], a[3], mix, load);
    } else if (bpp_ == 8 && t8_.layer != nullptr) {
        TBpp32 d[4];
        for (int i = 0; i < 4; ++i)
            d[i] = TBpp32{static_cast<uint32_t>(t8_.layer->PixelGet(SampleIndex(px[i]), SampleIndex(py[i])).c) << 16};
        brush->wc.Mix8(d[0], d[1], d[2], d[3], mix, load);
    }
}

void CDidudBrush::DrawWC(CDidudBrushParam& param, double dist, bool& drawn) {
    CBrushInfo* brush = param.stroke != nullptr ? param.stroke->Info() : nullptr;
    if (brush == nullptr) return;
    if (!firstStamp_ && dist < 0.15) return;
    const double r = param.radius;
    const int side = static_cast<int>(2.0 * r + 4.0);
    NRECT box(static_cast<int>(param.x - r - 2.0), static_cast<int>(param.y - r - 2.0), side, side);
    param.rect.Add(&box);
    if (bpp_ != 32 && bpp_ != 8) return;
    PickUpWC(brush, param.x, param.y, r, WcParam(brush, 0) / 100.0 * 0.2, WcParam(brush, 1) / 100.0 * 0.15);
    const uint8_t opacity = static_cast<uint8_t>(std::clamp(param.opacity, 0, 255));
    // One disc of the running paint colour: into the colour buffer (canvas coordinates) on 32-bit layers,
    // straight into the layer on 8-bit ones.
    const auto disc = [&](auto colour) {
        CCircleInfo<decltype(colour)> ci;
        ci.color = colour;
        ci.opacity = opacity;
        ci.maximum = true;
        ci.antialias = param.info->antialias;
        ci.samples = 5;
        ci.fade = brush->softEdge;
        ci.fadePower = 2.5;
        ci.dither = param.info->dither;
        return ci;
    };
    if (bpp_ == 32) {
        if (t32_.color == nullptr) return;
        const CCircleInfo<TBpp32> ci = disc(brush->wc.Color32());
        FillCircleAA32_Auto(t32_.color, t32_.mask, 0, 0, param.x + maskOffsetX_, param.y + maskOffsetY_, r, &ci);
    } else {
        if (t8_.layer == nullptr) return;
        const CCircleInfo<TBpp8> ci = disc(eraseMode_ ? TBpp8{0} : brush->wc.Color8());
        FillCircleAA8_Auto(t8_.layer, t8_.mask, maskOffsetX_, maskOffsetY_, param.x, param.y, r, &ci);
    }
    drawn = true;
}

}  // namespace vuvo
