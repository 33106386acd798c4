// The round stamp drawers: pen, eraser, edge pen, airbrush, pattern and the blur coverage. Each fills a disc
// into the stroke buffers (canvas coordinates, the mask read at offset 0) or, on 1-bit layers for the pen,
// eraser and airbrush, straight into the layer (layer coordinates, the mask read at the mask offset).
#include <algorithm>

#include "brush/didud_brush.h"
#include "brush/draw/fast_disc.h"
#include "tiles/disc/circle_fill.h"

namespace vuvo {

namespace {

// Grows the call's changed area by the stamp's square with 2 pixels of margin on each side: x = 50
// and r = 10 give a left edge of 38 and a side of 24. The box uses param.x and param.y without the
// mask offset.
void AddStampBox(CDidudBrushParam& param) {
    const double r = param.radius;
    const int side = static_cast<int>(2.0 * r + 4.0);
    NRECT box(static_cast<int>(param.x - r - 2.0), static_cast<int>(param.y - r - 2.0), side, side);
    param.rect.Add(&box);
}

// Clamped before the cast, since 300 would otherwise wrap to 44.
uint8_t Opacity(const CDidudBrushParam& param) { return static_cast<uint8_t>(std::clamp(param.opacity, 0, 255)); }

// The 1-bit request of the pen, eraser and airbrush drawn into the layer.
CCircleInfo<TBpp1> BitRequest(const CDidudBrushParam& param, TBpp1 bit) {
    // Built by value, so DrawAir can change samples, steps, fade and dither on its own copy.
    CCircleInfo<TBpp1> ci;
    ci.color = bit;
    ci.opacity = Opacity(param);
    ci.antialias = false;
    ci.samples = param.resolution;
    ci.sampleStepX = param.stepX;
    ci.sampleStepY = param.stepY;
    ci.dither = param.info->dither;
    return ci;
}

}  // namespace

// Lays one disc of value 255 into a coverage buffer by one of three routes: the fast fill at once,
// a deferred disc for large plain ones, or the general fill. allowFast must be false for a faded
// disc, because the fast route does not test fade itself.
void CDidudBrush::FillCoverage(CImageTile8* buffer, const CImageTile8* mask, const CDidudBrushParam& param, double r,
                               bool fade, bool maximum, bool allowFast) {
    if (buffer == nullptr) return;
    const CDidudBrushUpdateInfo& info = *param.info;
    CCircleInfo<TBpp8> ci;
    ci.color = TBpp8{255};
    ci.opacity = Opacity(param);
    ci.maximum = maximum;
    ci.antialias = info.antialias;
    ci.samples = param.resolution;
    ci.sampleStepX = param.stepX;
    ci.sampleStepY = param.stepY;
    ci.unite = false;
    ci.fade = fade;
    ci.fadePower = 1.0;
    ci.dither = info.dither;
    // The mask offset takes the position from the layer to the canvas, where the buffers and the
    // mask share one origin; hence the 0, 0 passed to the fills.
    const double cx = param.x + maskOffsetX_, cy = param.y + maskOffsetY_;
    // Discs are drawn in order: a waiting one goes first.
    FlushDisc();
    // The fast fill is given no mask, so it is taken only when there is none, and only for a plain
    // disc with neither dither nor antialiasing.
    if (allowFast && r > param.fastRadius && !info.dither && mask == nullptr && !info.antialias) {
        FillCircle8Fast(buffer, cx, cy, r, &ci);
        bufferDrawn_ = true;
    } else if (deferDisc_ && r >= kCircleThreadRadius && !fade && !info.dither) {
        // Drawn by the compositing with its rebuild, or by the next disc or the end of the call.
        disc_.info = ci;
        // Only the pointers to mask and buffer are kept, so both must stay valid until FlushDisc
        // or TakeDisc clears the pending disc.
        disc_.mask = mask;
        disc_.x = cx;
        disc_.y = cy;
        disc_.r = r;
        // Records whether the buffer was still undrawn when this disc was put off. bufferDrawn_
        // stays as it is here, since nothing has been written yet; FlushDisc sets it.
        disc_.alone = !bufferDrawn_;
        discBuffer_ = buffer;
        discPending_ = true;
    } else {
        FillCircleAA8_Auto(buffer, mask, 0, 0, cx, cy, r, &ci);
        bufferDrawn_ = true;
    }
}

// Draws the waiting disc with the values saved by FillCoverage. The flag is cleared first, so a
// second call does nothing.
void CDidudBrush::FlushDisc() {
    if (!discPending_) return;
    discPending_ = false;
    bufferDrawn_ = true;
    FillCircleAA8_Auto(discBuffer_, disc_.mask, 0, 0, disc_.x, disc_.y, disc_.r, &disc_.info);
}

// Hands the waiting disc to the caller, who must then draw it from disc_, because no later flush
// will. A disc meant for another buffer stays pending and the answer is false.
bool CDidudBrush::TakeDisc(const CImageTile8* buffer) {
    if (!discPending_ || buffer != discBuffer_) return false;
    discPending_ = false;
    return true;
}

// Returns at once for another brush type and sets drawn only after a fill, leaving it alone
// otherwise; the other drawers here keep to the same pattern.
void CDidudBrush::DrawPen(CDidudBrushParam& param, double dist, bool& drawn) {
    if (type_ != btPen) return;
    // The first stamp is drawn whatever its distance, so a stroke that does not move still leaves
    // a mark.
    if (!firstStamp_ && dist < 0.1) return;
    AddStampBox(param);
    const double r = param.radius;
    if (bpp_ == 32 && t32_.strokeA != nullptr) {
        FillCoverage(t32_.strokeA, t32_.mask, param, r, false, true, true);
        drawn = true;
    } else if (bpp_ == 8 && t8_.strokeA != nullptr) {
        FillCoverage(t8_.strokeA, t8_.mask, param, r, false, true, true);
        drawn = true;
    } else if (bpp_ == 1 && t1_.layer != nullptr) {
        // Erasing with the pen on a 1-bit layer is painting with bit 0; on the deeper layers this
        // method lays down the same coverage either way.
        const TBpp1 bit = eraseMode_ ? TBpp1{0} : CBrushInfo::Color1(param.info->color);
        const CCircleInfo<TBpp1> ci = BitRequest(param, bit);
        // The same conditions as the fast route of FillCoverage. Antialiasing needs no test
        // because BitRequest turns it off.
        if (r > param.fastRadius && !param.info->dither && t1_.mask == nullptr)
            FillCircle1FastAuto(t1_.layer, param.x, param.y, r, &ci);
        else
            FillCircle1_Auto(t1_.layer, t1_.mask, maskOffsetX_, maskOffsetY_, param.x, param.y, r, &ci);
        drawn = true;
    }
}

// On 8 and 32 bits this only lays coverage into the stroke buffer; the layer itself is changed
// directly only at 1 bit.
void CDidudBrush::DrawErase(CDidudBrushParam& param, double dist, bool& drawn) {
    if (type_ != btErase) return;
    const bool fade = param.stroke->Info()->softEdge;
    if (!firstStamp_ && dist < (fade ? 0.15 : 0.1)) return;
    AddStampBox(param);
    const double r = param.radius;
    if (bpp_ == 32 && t32_.strokeA != nullptr) {
        // All three flags follow from the soft edge: a soft disc fades, without maximum and
        // without the fast route, and a hard one is the reverse.
        FillCoverage(t32_.strokeA, t32_.mask, param, r, fade, !fade, !fade);
        drawn = true;
    } else if (bpp_ == 8 && t8_.strokeA != nullptr) {
        FillCoverage(t8_.strokeA, t8_.mask, param, r, fade, !fade, !fade);
        drawn = true;
    } else if (bpp_ == 1 && t1_.layer != nullptr) {
        // The request carries no fade, so at 1 bit the soft edge affects only the spacing test
        // above.
        const CCircleInfo<TBpp1> ci = BitRequest(param, TBpp1{0});
        if (r > param.fastRadius && !param.info->dither && t1_.mask == nullptr)
            FillCircle1FastAuto(t1_.layer, param.x, param.y, r, &ci);
        else
            FillCircle1_Auto(t1_.layer, t1_.mask, maskOffsetX_, maskOffsetY_, param.x, param.y, r, &ci);
        drawn = true;
    }
}

// Lays two concentric discs into separate buffers, the full one in strokeA and the inner one in
// strokeB, so that the ring between them can be told apart. At 1 bit it also uses buffers and not
// the layer.
void CDidudBrush::DrawEdge(CDidudBrushParam& param, double dist, bool& drawn) {
    if (type_ != btEdge) return;
    if (!firstStamp_ && dist < 0.1) return;
    AddStampBox(param);
    const double r = param.radius;
    const int w = std::clamp(param.stroke->Info()->prop.value[0], 0, 100);
    // The width is a percentage of the radius: r = 20 and w = 25 give an inner radius of 15. At
    // 100 the inner disc vanishes and is not drawn.
    const double inner = r * (1.0 - w / 100.0);
    CImageTile8 *a = nullptr, *b = nullptr, *mask = nullptr;
    if (bpp_ == 32) {
        a = t32_.strokeA, b = t32_.strokeB, mask = t32_.mask;
    } else if (bpp_ == 8) {
        a = t8_.strokeA, b = t8_.strokeB, mask = t8_.mask;
    } else if (bpp_ == 1) {
        a = t1_.strokeA, b = t1_.strokeB, mask = t1_.mask;
    }
    if (a == nullptr) return;
    FillCoverage(a, mask, param, r, false, true, false);
    // Only one disc can wait at a time, so if the outer one was deferred, this call draws it
    // first.
    if (b != nullptr && inner > 0.0) FillCoverage(b, mask, param, inner, false, true, false);
    drawn = true;
}

// Fills directly instead of through FillCoverage, so its discs are not deferred. At 32 bits it
// puts the colour itself into the colour buffer, at 8 bits coverage into strokeA, and at 1 bit it
// writes the layer.
void CDidudBrush::DrawAir(CDidudBrushParam& param, double dist, bool& drawn) {
    if (type_ != btAir) return;
    if (!firstStamp_ && dist < 0.15) return;
    AddStampBox(param);
    const double r = param.radius;
    const CDidudBrushUpdateInfo& info = *param.info;
    const double cx = param.x + maskOffsetX_, cy = param.y + maskOffsetY_;
    if (bpp_ == 32 && t32_.color != nullptr) {
        CCircleInfo<TBpp32> ci;
        ci.color = info.color;
        ci.opacity = Opacity(param);
        ci.antialias = info.antialias;
        // A fixed sample count, unlike the pen and eraser, which take param.resolution.
        ci.samples = 5;
        ci.compose = true;
        ci.fade = true;
        ci.fadePower = 1.0;
        ci.dither = info.dither;
        FillCircleAA32_Auto(t32_.color, t32_.mask, 0, 0, cx, cy, r, &ci);
        drawn = true;
    } else if (bpp_ == 8 && t8_.strokeA != nullptr) {
        CCircleInfo<TBpp8> ci;
        ci.color = TBpp8{255};
        ci.opacity = Opacity(param);
        ci.maximum = false;
        ci.antialias = info.antialias;
        ci.samples = 5;
        ci.unite = true;
        ci.fade = true;
        ci.fadePower = 1.0;
        ci.dither = info.dither;
        FillCircleAA8_Auto(t8_.strokeA, t8_.mask, 0, 0, cx, cy, r, &ci);
        drawn = true;
    } else if (bpp_ == 1 && t1_.layer != nullptr) {
        CCircleInfo<TBpp1> ci = BitRequest(param, eraseMode_ ? TBpp1{0} : CBrushInfo::Color1(info.color));
        ci.samples = 5;
        ci.sampleStepX = ci.sampleStepY = 1;
        ci.fade = true;
        // One bit cannot hold a partial value, so the fall-off is shown by dithering even when the
        // brush has dither off.
        ci.dither = true;
        FillCircle1_Auto(t1_.layer, t1_.mask, maskOffsetX_, maskOffsetY_, param.x, param.y, r, &ci);
        drawn = true;
    }
}

void CDidudBrush::DrawPattern(CDidudBrushParam& param, double dist, bool& drawn) {
    if (type_ != btPattern) return;
    if (!firstStamp_ && dist < 0.15) return;
    AddStampBox(param);
    const bool fade = param.stroke->Info()->softEdge;
    CImageTile8 *buffer = nullptr, *mask = nullptr;
    if (bpp_ == 32)
        buffer = t32_.strokeA, mask = t32_.mask;
    else if (bpp_ == 8)
        buffer = t8_.strokeA, mask = t8_.mask;
    else if (bpp_ == 1)
        buffer = t1_.strokeA, mask = t1_.mask;
    if (buffer == nullptr) return;
    // Asks for maximum even with a soft edge, where the eraser drops it, and keeps off the fast
    // route in both cases.
    FillCoverage(buffer, mask, param, param.radius, fade, true, false);
    drawn = true;
}

// Writes a faded coverage disc directly, with dither left at the record's default. No buffer is
// chosen for a 1-bit layer, so it returns there without setting drawn.
void CDidudBrush::DrawBlur(CDidudBrushParam& param, double dist, bool& drawn) {
    if (type_ != btBlur) return;
    if (!firstStamp_ && dist < 0.2) return;
    AddStampBox(param);
    CImageTile8 *buffer = nullptr, *mask = nullptr;
    if (bpp_ == 32)
        buffer = t32_.strokeA, mask = t32_.mask;
    else if (bpp_ == 8)
        buffer = t8_.strokeA, mask = t8_.mask;
    if (buffer == nullptr) return;
    CCircleInfo<TBpp8> ci;
    ci.color = TBpp8{255};
    ci.opacity = Opacity(param);
    ci.maximum = true;
    ci.antialias = param.info->antialias;
    ci.samples = 3;
    ci.fade = true;
    ci.fadePower = 1.0;
    FillCircleAA8_Auto(buffer, mask, 0, 0, param.x + maskOffsetX_, param.y + maskOffsetY_, param.radius, &ci);
    drawn = true;
}

}  // namespace vuvo
