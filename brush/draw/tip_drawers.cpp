// The image-tip brushes: bitmap and scatter, and their watercolour forms. Each tip is reduced to a level
// near its drawn size, turned, coloured and composed straight into the layer, so overlapping tips build up.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "brush/didud_brush.h"
#include "core/pixel/blend.h"
#include "core/pixel/color_space.h"
#include "platform/random.h"
#include "tiles/tile/tile_blit.h"
#include "tiles/transform/rot_blit.h"

namespace vuvo {

namespace {

// A missing brush or an index out of range reads as 0, so callers need no check. The meaning of an
// index belongs to the brush type: the foreground switch is 4 for bitmap and 6 for scatter.
int TipParam(const CBrushInfo* info, int i) {
    if (info == nullptr || i < 0 || i >= CBrushProperty::kMax) return 0;
    return info->prop.value[i];
}

// No call sprays more particles than this; the rest of a corrupt or runaway accumulator is dropped.
constexpr double kMaxParticles = 4096.0;

// A brush record's accumulator is outside input: anything not a small non-negative number starts afresh.
double SaneAccumulator(double v) { return v >= 0.0 && v <= kMaxParticles ? v : 0.0; }

// Converting a double outside the int range is undefined, so such values give 0; NaN fails both
// comparisons and gives 0 as well.
int Trunc(double v) { return v > -2147483648.0 && v < 2147483647.0 ? static_cast<int>(v) : 0; }

}  // namespace

double ScatterStrong(const CBrushProperty& prop, int index) {
    if (index < 0 || index >= CBrushProperty::kMax) return 0.0;
    const int v = prop.value[index];
    double f = v / 100.0;
    if (v >= 40) f += (v - 40) / 4;
    if (v >= 70) f += v - 70;
    if (v >= 85) f += 5 * v - 425;
    return f;
}

// Picks the reduced level whose remaining scale lies above 0.5 and at most 1, counting each level
// as half the one before. g = 0.2 fails 0.25 and passes 0.125, so the level is 2 and the scale
// 0.8.
void TipLevel(double g, int* level, double* scale) {
    if (g > 0.5) {
        *level = 0;
        *scale = g;
        return;
    }
    // Level 7 is also the fallback for sizes below the last threshold; the scale then drops under
    // 0.5, as g = 0.001 gives 0.128.
    int l = 7;
    for (int k = 1; k <= 7; ++k) {
        if (g > std::ldexp(1.0, -(k + 1))) {
            l = k;
            break;
        }
    }
    *level = l;
    *scale = std::ldexp(g, l);
}

// Angle of the line between the two points GetXY reports for this place on the stroke. Without a
// stroke, or with an empty one, it is 0.
double CDidudBrush::Direction(const CDidudBrushParam& param, int index, double t) const {
    if (param.stroke == nullptr || param.stroke->Count() == 0) return 0.0;
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
    GetXY(param.stroke, index, t, &x1, &y1, &x2, &y2);
    return Atan3(y2 - y1, x2 - x1);
}

// Starts from the negated stroke direction and lets ApplyRotParam2 alter it. The three numbers are
// passed on as they come: 1, 2, 3 from the bitmap brushes and 3, 4, 5 from the scatter ones.
double CDidudBrush::TipAngle(const CBrushInfo* brush, int along, int angle, int random, double direction) {
    double theta = -direction;
    ApplyRotParam2(brush, along, angle, random, &theta);
    return theta;
}

// Renders one tip into a work image, cuts that by the mask and blends it into the bound layer. The
// work images are members reused from tip to tip, so calls must not overlap. It gives up silently
// on an unusable tip or a failed resize, and the callers set drawn all the same.
void CDidudBrush::DrawTip(CDidudBrushParam& param, const TTipRequest& request, double angle, double x, double y) {
    const CStrokeMaterial* tip = request.tip;
    const CDidudBrushUpdateInfo& info = *param.info;
    if (tip == nullptr || tip->image.width <= 0 || tip->image.height <= 0) return;
    // 1. Level and scale.
    const double g = request.diameter / std::max(tip->image.width, tip->image.height) * request.relative;
    // The longer side of the tip is fitted to the diameter: a 200 x 100 tip at diameter 50 has g =
    // 0.25, hence level 2 at scale 1. The negated test also stops NaN.
    if (!(g > 0.0) || !std::isfinite(g)) return;
    int level = 0;
    double scale = 1.0;
    TipLevel(g, &level, &scale);
    // 4. Rendering into the work image.
    const bool density = request.foreColor || request.wc;
    // Only one of the two sources is looked up. A missing level leaves lw and lh at 0 and ends the
    // call.
    const CImage8* src8 = density ? tip->densityMip.Level(level) : nullptr;
    const CImage32* src32 = density ? nullptr : tip->imageMip.Level(level);
    const int lw = density ? (src8 ? src8->width : 0) : (src32 ? src32->width : 0);
    const int lh = density ? (src8 ? src8->height : 0) : (src32 ? src32->height : 0);
    if (lw <= 0 || lh <= 0) return;
    int w = 0, h = 0;
    MwMh(lw, lh, scale, angle, &w, &h);
    if (density) {
        if ((tipWork8_.width != w || tipWork8_.height != h) && !tipWork8_.Resize(w, h)) return;
        // The image still holds the previous tip when the size has not changed, so it is cleared
        // before each rendering.
        tipWork8_.Fill(TBpp8{0});
        BltRot(&tipWork8_, src8, angle, scale, info.antialias, nullptr, 0, 0, w, h, lw / 2, lh / 2);
    } else {
        if ((tipWork32_.width != w || tipWork32_.height != h) && !tipWork32_.Resize(w, h)) return;
        tipWork32_.Fill(TBpp32{0});
        BltRot(&tipWork32_, src32, angle, scale, info.antialias, nullptr, 0, 0, w, h, lw / 2, lh / 2);
    }
    // 5. Placement.
    const int X = Trunc(x - w / 2.0), Y = Trunc(y - h / 2.0);
    // The box enters the changed area before anything is blended, so it is counted even if a later
    // step gives up.
    NRECT box(X, Y, w, h);
    param.rect.Add(&box);
    // 6. Colour; the jitters draw their numbers whatever is painted.
    TBpp32 c = info.color;
    if (!request.wc && bpp_ != 1) {
        if (request.colorJitter > 0) {
            // The weight handed to PixelSet with the background colour: a jitter of 40 and a draw
            // of 0.5 give 51 of 255.
            const int o = std::clamp(Trunc(Frand() * request.colorJitter * 255 / 100), 0, 255);
            PixelSet(&c, &info.colorBG, static_cast<unsigned char>(o));
        }
        double hue = 0.0, sat = 0.0, val = 0.0;
        if (request.hueJitter > 0 && bpp_ == 32 && RGB2HSV(c, &hue, &sat, &val) && hue >= 0.0) {
            const int range = request.hueJitter * 360;
            // The hue moves by up to half the range either way. A jitter of 50 makes range 18000,
            // so a whole number from a span of 180 is added and 90 taken off; the two lines below
            // bring the result back into 0 to 360.
            double nh = hue + Trunc(Frand() * (range / 100)) - range / 200;
            if (nh > 360.0) nh -= 360.0;
            if (nh < 0.0) nh += 360.0;
            HSV2RGB(nh, sat, val, &c);
        }
    }
    CBrushInfo* brush = param.stroke != nullptr ? param.stroke->Info() : nullptr;
    // Watercolour takes its paint from the brush's wc state and not from the colour settings, so
    // its callers run PickUpWC before this method.
    if (request.wc && brush != nullptr) c = brush->wc.Color32();
    const uint8_t opacity = static_cast<uint8_t>(std::clamp(param.opacity, 0, 255));
    // The mask is read at the tip's layer position plus the mask offset.
    const int mx = maskOffsetX_ + X, my = maskOffsetY_ + Y;
    // 7. Composition: a density tip (tipWork8_) or a colour tip (tipWork32_), cut by the selection, over the
    // layer of whichever depth is bound, by that depth's operation.
    bool densityTip = density;
    // densityTip is captured by reference because the 32-bit branch may switch it after the lambda
    // is made. The mask cuts the work image and leaves the brush's own tip unchanged.
    const auto compose = [&](const auto& target, const auto& blt) {
        if (densityTip) {
            if (target.mask != nullptr) {
                CBltInfo<TBpp8> cut;
                cut.operation = kBltSubInverse;
                BltP(&cut, &tipWork8_, 0, 0, target.mask, mx, my, w, h);
            }
            BltT(&blt, target.layer, X, Y, &tipWork8_, 0, 0, w, h);
        } else {
            if (target.mask != nullptr) {
                CBltInfo<TBpp32> cut;
                cut.operation = kBltEraseInverse;
                BltAnyway(&cut, &tipWork32_, 0, 0, target.mask, mx, my, w, h);
            }
            BltT(&blt, target.layer, X, Y, &tipWork32_, 0, 0, w, h);
        }
    };
    if (bpp_ == 32 && t32_.layer != nullptr) {
        CBltInfo<TBpp32> blt;
        // Erasing takes precedence over alpha protection, which in turn chooses kBltNormal over
        // kBltNormalDA.
        blt.operation = eraseMode_ ? kBltErase : protectAlpha_ ? kBltNormal : kBltNormalDA;
        blt.opacity = opacity;
        blt.color = c;
        if (density && request.wcColourWork) {
            // The paint colour with the density as its alpha, composed as a colour tip.
            if ((tipWork32_.width != w || tipWork32_.height != h) && !tipWork32_.Resize(w, h)) return;
            tipWork32_.Fill(TBpp32{0});
            CBltInfo<TBpp32> paint;
            paint.operation = kBltNormalDA;
            paint.color = c;
            BltPP(&paint, &tipWork32_, 0, 0, &tipWork8_, 0, 0, w, h);
            // From here the tip is in tipWork32_, so compose must take its colour path.
            densityTip = false;
        }
        compose(t32_, blt);
    } else if (bpp_ == 8 && t8_.layer != nullptr) {
        CBltInfo<TBpp8> blt;
        blt.opacity = opacity;
        if (density) {
            blt.operation = eraseMode_ ? kBltSub : kBltPaint;
            // Outside watercolour the 8-bit value is the inverted brightness of the colour: a
            // brightness of 30 paints 225.
            blt.color = request.wc && brush != nullptr ? brush->wc.Color8()
                                                       : TBpp8{static_cast<uint8_t>(255 - ARGB2Y(c))};
        } else {
            blt.operation = eraseMode_ ? kBltSub : kBltNormal;
        }
        compose(t8_, blt);
    } else if (bpp_ == 1 && t1_.layer != nullptr && !request.wc) {
        CBltInfo<TBpp1> blt;
        if (density)
            blt.operation = eraseMode_ ? kBltSub : ARGB2Y(info.color) < 128 ? kBltOr : kBltSub;
        else
            blt.operation = eraseMode_ ? kBltSub : kBltNormal;
        compose(t1_, blt);
    }
}

// Places one tip at the stamp's centre. The tip is chosen by OrderSM, which also fills in its
// relative size, so the request must exist before the tip is asked for.
void CDidudBrush::DrawBitmap(CDidudBrushParam& param, int index, double dist, double t, bool& drawn) {
    CBrushInfo* brush = param.stroke != nullptr ? param.stroke->Info() : nullptr;
    if (brush == nullptr) return;
    // The spacing setting is a percentage, doubled: 50 means a stamp closer than 1.0 is skipped,
    // unless it is the stroke's first.
    if (!firstStamp_ && dist < 2.0 * TipParam(brush, 0) / 100.0) return;
    if (tips_ == nullptr) return;
    TTipRequest request;
    // The turn survives in the set, so OrderSM needs a writable set; the engine only borrows it.
    request.tip = const_cast<CStrokeMaterialMulti*>(tips_)->OrderSM(&request.relative);
    if (request.tip == nullptr) return;
    request.diameter = 2.0 * param.radius;
    request.foreColor = TipParam(brush, 4) == 1;
    request.colorJitter = std::clamp(TipParam(brush, 5), 0, 100);
    request.hueJitter = std::clamp(TipParam(brush, 6), 0, 100);
    const double theta = TipAngle(brush, 1, 2, 3, Direction(param, index, t));
    DrawTip(param, request, theta, param.x, param.y);
    // A square turned by 45 degrees needs a box about 1.414 times as wide; 1.42 covers that.
    if (theta != 0.0) param.boxScale = 1.42;
    drawn = true;
}

// Follows DrawBitmap, but settings 4 and 5 control the paint pick-up instead of the colouring. The
// tip is chosen first, so without one no paint is picked up.
void CDidudBrush::DrawBitmapWC(CDidudBrushParam& param, int index, double dist, double t, bool& drawn) {
    CBrushInfo* brush = param.stroke != nullptr ? param.stroke->Info() : nullptr;
    if (brush == nullptr) return;
    if (!firstStamp_ && dist < 2.0 * TipParam(brush, 0) / 100.0) return;
    if (tips_ == nullptr) return;
    TTipRequest request;
    request.tip = const_cast<CStrokeMaterialMulti*>(tips_)->OrderSM(&request.relative);
    if (request.tip == nullptr) return;
    request.diameter = 2.0 * param.radius;
    request.wc = true;
    const double theta = TipAngle(brush, 1, 2, 3, Direction(param, index, t));
    // The two percentages are scaled to at most 0.2 and 0.15: a setting of 50 gives 0.1 and 0.075.
    PickUpWC(brush, param.x, param.y, param.radius, std::clamp(TipParam(brush, 4), 0, 100) / 100.0 * 0.2,
             std::clamp(TipParam(brush, 5), 0, 100) / 100.0 * 0.15);
    DrawTip(param, request, theta, param.x, param.y);
    if (theta != 0.0) param.boxScale = 1.42;
    drawn = true;
}

// Sprays particles according to the distance travelled, not a fixed number per call. The part of a
// particle still owed is carried in the brush's scatterPhase, so slow and fast strokes get the
// same density.
void CDidudBrush::DrawScatter(CDidudBrushParam& param, int index, double dist, double t, bool& drawn) {
    CBrushInfo* brush = param.stroke != nullptr ? param.stroke->Info() : nullptr;
    if (brush == nullptr) return;
    if (!firstStamp_ && dist < 0.02) return;
    const double r = param.radius;
    double acc = SaneAccumulator(brush->scatterPhase);
    // With r = 10, a distance of 5 and a strength of 2.5, 0.625 is added; from 0.5 that makes
    // 1.125, so one particle is sprayed and 0.125 kept. A zero radius skips the division.
    if (r > 0.0) acc = std::min(acc + param.distance / (2.0 * r) * ScatterStrong(brush->prop, 0), kMaxParticles);
    double size = 2.0 * r * TipParam(brush, 1) / 100.0;
    // Drawn once per call, so its particles share one size: a setting of 40 and a draw of 0.5 give
    // 0.8 of it.
    if (TipParam(brush, 2) > 0) size *= 1.0 - Frand() * TipParam(brush, 2) / 100.0;
    const double direction = Direction(param, index, t);
    const int n = static_cast<int>(acc);
    for (int i = 0; i < n; ++i) {
        // Particles without a tip are passed over but still count as sprayed, unlike in
        // DrawScatterWC.
        if (tips_ == nullptr) continue;
        TTipRequest request;
        request.tip = tips_->RandomSM(&request.relative);
        if (request.tip == nullptr) continue;
        request.diameter = size;
        request.foreColor = TipParam(brush, 6) == 1;
        request.colorJitter = std::clamp(TipParam(brush, 7), 0, 100);
        request.hueJitter = std::clamp(TipParam(brush, 8), 0, 100);
        const double theta = TipAngle(brush, 3, 4, 5, direction);
        // The distance is drawn along the radius and not over the area, so evenly spread draws
        // crowd the particles towards the centre. Changing the order of the random calls changes
        // the pattern they produce.
        const double d = Frand() * r;
        const double a = Frand() * 2.0 * std::numbers::pi;
        DrawTip(param, request, theta, param.x + d * std::cos(a), param.y + d * std::sin(a));
        drawn = true;
    }
    brush->scatterPhase = acc - n;
}

// The watercolour form of DrawScatter, with the same accumulator and size steps; settings 6 and 7
// here control the pick-up.
void CDidudBrush::DrawScatterWC(CDidudBrushParam& param, int index, double dist, double t, bool& drawn) {
    CBrushInfo* brush = param.stroke != nullptr ? param.stroke->Info() : nullptr;
    if (brush == nullptr) return;
    if (!firstStamp_ && dist < 0.02) return;
    const double r = param.radius;
    double acc = SaneAccumulator(brush->scatterPhase);
    if (r > 0.0) acc = std::min(acc + param.distance / (2.0 * r) * ScatterStrong(brush->prop, 0), kMaxParticles);
    // Stored before the loop so that its early returns leave the owed amount in the brush.
    brush->scatterPhase = acc;
    double size = 2.0 * r * TipParam(brush, 1) / 100.0;
    if (TipParam(brush, 2) > 0) size *= 1.0 - Frand() * TipParam(brush, 2) / 100.0;
    const double direction = Direction(param, index, t);
    const double mix = std::clamp(TipParam(brush, 6), 0, 100) / 100.0 * 0.2;
    const double load = std::clamp(TipParam(brush, 7), 0, 100) / 100.0 * 0.15;
    const int n = static_cast<int>(acc);
    for (int i = 0; i < n; ++i) {
        // Without a tip the owed particles wait for the next call.
        if (tips_ == nullptr) return;
        TTipRequest request;
        request.tip = tips_->RandomSM(&request.relative);
        if (request.tip == nullptr) return;
        request.diameter = size;
        request.wc = true;
        // Only the 32-bit layer has the path that turns the density into a colour tip first.
        request.wcColourWork = bpp_ == 32;
        const double theta = TipAngle(brush, 3, 4, 5, direction);
        // Repeated for every particle, at the stamp's centre and full radius and not where the
        // particle lands, so the paint can change from one particle to the next.
        PickUpWC(brush, param.x, param.y, r, mix, load);
        const double d = Frand() * r;
        const double a = Frand() * 2.0 * std::numbers::pi;
        DrawTip(param, request, theta, param.x + d * std::cos(a), param.y + d * std::sin(a));
        drawn = true;
    }
    // Reached only when no tip was missing; the whole particles are paid off and the fraction is
    // kept.
    brush->scatterPhase = acc - n;
}

}  // namespace vuvo
