// The facade's filters, in a preview form on the view's preview images and a final form on the active
// layer between the filter bracket's record and refresh, and its selection transforms.
#include <algorithm>
#include <cmath>
#include <type_traits>

#include "algorithms/blur/gauss_blur.h"
#include "algorithms/effect/mosaic.h"
#include "algorithms/effect/value_noise.h"
#include "algorithms/filter_frame.h"
#include "algorithms/tone/color_adjust.h"
#include "algorithms/tone/tone_table.h"
#include "engine/brush_info/brush_info.h"
#include "engine/document/engine.h"
#include "engine/layer/layer.h"
#include "engine/tool/didud_control.h"
#include "input/event.h"
#include "operations/filter_bracket/filter_bracket.h"
#include "operations/transform/layer_transform.h"
#include "platform/clock.h"
#include "ui/devtools/mobile.h"
#include "view/draw/view_filter.h"
#include "view/floating/floating.h"
#include "view/view.h"

namespace vuvo {

namespace {

// Only the input side varies. The output range is pinned to the full 0 to 255, and the gamma is
// derived from where mid sits between lo and hi.
TLevelTableInfo MobileLevels(int lo, int mid, int hi) {
    TLevelTableInfo levels;
    levels.inputLow = lo;
    levels.inputMid = mid;
    levels.inputHigh = hi;
    levels.outputLow = 0;
    levels.outputHigh = 255;
    levels.gamma = CDidudMobile::Gamma(lo, mid, hi);
    return levels;
}

// The mosaic reads from a copy of the image and writes into the image.
template <class Tiles>
void MobileMosaic(const CFilterInfo& info, Tiles& image, int n) {
    Tiles copy;
    // When the copy fails the image keeps its pixels; in the final form the bracket around the
    // filter is still closed by RunFinal.
    if (!copy.Copy(image)) return;
    Mosaic(&info, copy, image, n, n, 1);
}

}  // namespace

// Turns the position of mid between lo and hi into a gamma. With lo 0 and hi 255, mid 64 gives t =
// 64 / 256 = 0.25 and a gamma of 0.5, while mid 192 gives t = 0.75 and a gamma of 3.0. Adding 1 to
// hi keeps the divisor at 1 or more as long as hi is not below lo.
double CDidudMobile::Gamma(int lo, int mid, int hi) {
    const double t = static_cast<double>(mid - lo) / static_cast<double>(hi + 1 - lo);
    // The two slopes meet at t = 0.5, where both give 1.0. Below it the gamma falls to 0 at mid ==
    // lo; above it the gamma climbs four times as fast, to just under 5 at mid == hi for the full
    // range.
    double g = t < 0.5 ? 2.0 * t : (t - 0.5) * 8.0 + 1.0;
    const int c = static_cast<int>((lo + hi + 1) * 0.5);
    // A mid within one step of the centre counts as neutral. For 0 to 255 the centre is 128, so
    // 127, 128 and 129 give exactly 1.0 instead of 0.992 or 1.031.
    if (std::abs(c - mid) < 2) g = 1.0;
    return g;
}

void CDidudMobile::SetFilterInfoPreview(CFilterInfo* info) {
    if (info == nullptr) return;
    info->area = view_->filter->ShownClientFilter();
    // A null mask stands for no selection; info only borrows the pointer.
    info->mask = SelectionInUse() ? view_->filter->Mask() : nullptr;
    view_->filter->MaskOfs(&info->maskOffsetX, &info->maskOffsetY);
}

// Runs the filter on the view's work image of the active layer's type and reads nothing but the
// type from the layer itself. EightBit tells whether the filter also accepts 8-bit images; when it
// is false, an 8-bit layer is turned away like the other unsupported types.
template <bool EightBit, class Filter>
void CDidudMobile::RunPreview(Filter filter) {
    const CDidudLayer* layer = engine_->ActiveLayer();
    if (layer == nullptr || (layer->type != kLayer32 && (!EightBit || layer->type != kLayer8))) return;
    view_->filter->WorkUpdate();
    CFilterInfo info;
    SetFilterInfoPreview(&info);
    // Filters with a size in pixels shrink it by this factor, so that the preview resembles the
    // final result. RunFinal passes 1.0 instead.
    const double scale = view_->filter->scale;
    if (layer->type == kLayer32) {
        filter(info, view_->filter->work32, scale);
    } else if constexpr (EightBit) {
        filter(info, view_->filter->work8, scale);
    }
}

// Works on the layer's own pixels, so the order matters: the area is settled first,
// EventFilterBefore runs on the untouched layer, then the filter, then EventFilterAfter. Mask and
// offset come from the engine's selection and the layer, not from the view's filter as in the
// preview.
template <bool EightBit, class Filter>
void CDidudMobile::RunFinal(Filter filter) {
    CDidudLayer* layer = engine_->ActiveLayer();
    if (layer == nullptr || (layer->type != kLayer32 && (!EightBit || layer->type != kLayer8))) return;
    const COperationContext context = Context();
    CFilterInfo info;
    info.mask = SelectionInUse() ? &engine_->ActiveSelect()->mask : nullptr;
    info.maskOffsetX = layer->ofsx;
    info.maskOffsetY = layer->ofsy;
    // The area the bracket records, so that undo gives back everything the filter changed.
    FilterArea(context, &info.area);
    // A false result leaves before a pixel changes and without the closing call. Code added below
    // this line must still reach EventFilterAfter.
    if (!EventFilterBefore(context, "")) return;
    if (layer->type == kLayer32) {
        filter(info, layer->image32, 1.0);
    } else if constexpr (EightBit) {
        // With EightBit false this branch is discarded at compile time, which lets a filter whose
        // lambda takes only CImageTile32 compile.
        filter(info, layer->image8, 1.0);
    }
    EventFilterAfter(context);
}

void CDidudMobile::FilterGaussPreview(float r) {
    RunPreview<true>([r](const CFilterInfo& info, auto& image, double s) {
        // The radius shrinks with a reduced preview but does not grow with an enlarged one: r = 10
        // becomes 5 at scale 0.5 and stays 10 at scale 2.
        GaussBlurBox(&info, image, s < 1.0 ? static_cast<float>(r * s) : r);
    });
}

void CDidudMobile::FilterGauss(float r) {
    RunFinal<true>([r](const CFilterInfo& info, auto& image, double) { GaussBlurBox(&info, image, r); });
}

void CDidudMobile::FilterMosaicPreview(int n) {
    RunPreview<true>([n](const CFilterInfo& info, auto& image, double s) {
        // Truncation could reach 0 here, and a block needs at least one pixel: n = 16 at scale
        // 0.25 gives 4, while n = 3 gives 0.75, cut to 0 and raised to 1.
        MobileMosaic(info, image, s < 1.0 ? std::max(1, static_cast<int>(n * s)) : n);
    });
}

void CDidudMobile::FilterMosaic(int n) {
    RunFinal<true>([n](const CFilterInfo& info, auto& image, double) { MobileMosaic(info, image, n); });
}

void CDidudMobile::FilterHuePreview(int h, int s, int v) {
    RunPreview<false>([=](const CFilterInfo& info, CImageTile32& image, double) {
        // s and v arrive in percent, so 50 becomes 0.5, while h is passed on unchanged. None of
        // them is a length, so the preview scale is ignored.
        FilterHSV(&info, &image, h, s / 100.0, v / 100.0);
    });
}

void CDidudMobile::FilterHue(int h, int s, int v) {
    RunFinal<false>([=](const CFilterInfo& info, CImageTile32& image, double) {
        FilterHSV(&info, &image, h, s / 100.0, v / 100.0);
    });
}

void CDidudMobile::FilterLinesPreview(int lo, int mid, int hi) {
    const TLevelTableInfo levels = MobileLevels(lo, mid, hi);
    // Capturing levels by reference is sound because RunPreview calls the filter before it returns
    // and does not keep it.
    RunPreview<false>([&](const CFilterInfo& info, CImageTile32& image, double) {
        FilterExtractingLines(&info, &levels, &image);
    });
}

void CDidudMobile::FilterLines(int lo, int mid, int hi) {
    const TLevelTableInfo levels = MobileLevels(lo, mid, hi);
    RunFinal<false>([&](const CFilterInfo& info, CImageTile32& image, double) {
        FilterExtractingLines(&info, &levels, &image);
    });
}

// Runs the filters that take no parameters, chosen by kind. The noise starts from the cloud
// settings, takes its seed from the clock so that repeated runs differ, and gets the sand settings
// on top when sand is asked for.
void CDidudMobile::FilterSimple(int kind) {
    CValueNoiseInfo noise;
    noise.SetCloud();
    noise.seed = NTick();
    if (kind == kMobileFilterSand) noise.SetSand();
    const bool isNoise = kind == kMobileFilterCloud || kind == kMobileFilterSand;
    const TBpp32 fg = control_->Color(), bg = control_->ColorBG();
    RunFinal<true>([&](const CFilterInfo& info, auto& image, double) {
        // The lambda is compiled once for each image type, so the choice has to be made at compile
        // time: the 32-bit and 8-bit noise functions take different images and colours. Mono
        // applies to 32-bit images only.
        if constexpr (std::is_same_v<std::decay_t<decltype(image)>, CImageTile32>) {
            if (kind == kMobileFilterMono) FilterMonoY(&info, &image);
            if (isNoise) ValueNoise32(&info, &image, fg, bg, &noise);
        } else {
            if (isNoise) ValueNoise8(&info, &image, CBrushInfo::Color8(fg), CBrushInfo::Color8(bg), &noise);
        }
    });
}

// ---- Selection transform ------------------------------------------------------------------------------

void CDidudMobile::BeginSelectTransform(int mode) {
    CDidudViewFloating& floating = *view_->floating;
    // A transform already running is kept; it has to end through DoneSelectTransform or
    // CancelSelectTransform before another can begin.
    if (floating.TransformMode()) return;
    const CDidudLayer* layer = engine_->ActiveLayer();
    if (layer == nullptr) return;
    // Pixel layers need at least one tile, since an empty one has nothing to move. Vector layers
    // are refused, and the remaining types go on to the mode switch.
    switch (layer->type) {
        case kLayer32:
            if (!layer->image32.HasAnyTile()) return;
            break;
        case kLayer8:
            if (!layer->image8.HasAnyTile()) return;
            break;
        case kLayer1:
            if (!layer->image1.HasAnyTile()) return;
            break;
        case kLayerVector: return;
        default: break;
    }
    switch (mode) {
        case kMobileTransformRotate: floating.BeginTransform(); break;
        case kMobileTransformFree:
            // Both free modes set the perspective flag before they begin, so the choice made for
            // an earlier transform does not carry over.
            floating.SetPerspective(false);
            floating.BeginTransformFree();
            break;
        case kMobileTransformFreePerspective:
            floating.SetPerspective(true);
            floating.BeginTransformFree();
            break;
        case kMobileTransformMesh: floating.BeginTransformMesh(); break;
        default: break;
    }
}

// Restores the floating part to the active layer and only then leaves transform mode. The result
// tells the caller whether there was a transform to cancel.
bool CDidudMobile::CancelSelectTransform() {
    CDidudViewFloating& floating = *view_->floating;
    if (!floating.TransformMode()) return false;
    floating.RestoreFloating(engine_->ActiveLayer());
    floating.EndTransform();
    return true;
}

void CDidudMobile::DoneSelectTransform(int filter) {
    if (view_->floating->TransformMode()) EventLayerTransform(Context(), view_->floating.get(), filter);
}

}  // namespace vuvo
