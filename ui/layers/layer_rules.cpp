#include "ui/layers/layer_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/text/text_encoding.h"
#include "engine/document/engine.h"
#include "engine/layer/layer.h"
#include "engine/selection/select.h"
#include "engine/settings/ui_helpers.h"
#include "engine/text/engine_strings.h"

namespace vuvo {

namespace {

constexpr uint64_t kLayerStatusFixedMax = 0x9FFFFF;

}  // namespace

int LayerMode2Index(int mode, bool folder) { return folder ? mode : mode - 1; }

int LayerMode2Index(const CDidudLayer& layer) { return LayerMode2Index(layer.mode, layer.TypeFolder()); }

int Index2LayerMode(int index, bool folder) {
    if (folder) return index >= 0 && index < kLayerModeCount ? index : kModeNormal;
    return index >= 0 && index < kLayerModeCount - 1 ? index + 1 : kModeNormal;
}

std::vector<std::u16string> LayerBlendNames(bool folder) {
    std::vector<std::u16string> names;
    for (int mode = folder ? 0 : 1; mode < kLayerModeCount; ++mode) {
        names.push_back(S(static_cast<TDidudString>(kStrModeFirst + mode)));
    }
    return names;
}

std::string Per(int value) { return std::to_string(static_cast<int>(value / 255.0 * 100.0)) + "%"; }

std::u16string LayerStatusText(uint64_t undoBytes, uint64_t documentBytes, uint64_t viewBytes) {
    std::string undo;
    if (undoBytes > 0 && undoBytes <= kLayerStatusFixedMax) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", static_cast<double>(undoBytes) / 1048576.0);
        undo = text;
    } else {
        undo = std::to_string(undoBytes >> 20);
    }
    const uint64_t total = (documentBytes + undoBytes + viewBytes) >> 20;
    return utf8_to_unicode("Undo " + undo + " MB / Total " + std::to_string(total) + " MB");
}

TLayerMaskState LayerMaskSwitch(TLayerMaskState state, bool stencil) {
    const int own = stencil ? 1 : 0;
    if (state.masking && state.type == own) return {false, own};
    return {true, own};
}

TLayerMenuState LayerMenuState(const CDidudEngine* doc, bool transforming) {
    TLayerMenuState s;
    if (doc == nullptr || transforming) return s;
    const int n = doc->layers.count;
    s.add = n != kMaxLayers;
    s.duplicate = doc->CanDuplicateLayer();
    const CDidudLayer* layer = doc->ActiveLayer();
    if (layer == nullptr) return s;
    const int active = doc->ActiveIndex();
    s.remove = doc->CanRemoveLayer() && !layer->locked;
    s.property = !layer->locked;
    s.rasterize = (layer->TypeVector() || layer->TypeFolder()) && n != kMaxLayers;
    s.mask = s.stencil = !layer->clipping && (doc->Maskable(active) || layer->masking);
    if (layer->masking) {
        s.mask = s.stencil = true;
        s.maskChecked = layer->maskingType == 0;
        s.stencilChecked = layer->maskingType == 1;
    }
    return s;
}

std::u16string LayerPresetCaption(int i, const std::u16string& name) {
    std::u16string caption = name.empty() ? u"Undefined" : u"&";
    caption += utf8_to_unicode(std::to_string(name.empty() ? i : i + 1));
    if (!name.empty()) {
        caption += u' ';
        caption += name;
    }
    return caption;
}

}  // namespace vuvo

namespace vuvo {

TLayerEditState LayerEditState(const CDidudEngine* doc, bool transforming) {
    TLayerEditState s;
    const CDidudLayer* layer = doc && !transforming ? doc->ActiveLayer() : nullptr;
    if (!layer || layer->locked) return s;
    s.merge = doc->CanCombineLayer();
    s.mergeFolder = doc->CanCombineFolder();
    const CDidudSelect* select = doc->ActiveSelect();
    const bool selection = select && select->mask.HasAnyTile();
    s.stretch = !selection && !layer->TypeFolder();
    s.rotate = true;
    s.flips = layer->TypeBitmap();
    s.turns = layer->TypeBitmap() && !selection;
    s.expand = s.colours = layer->type == kLayer1 || layer->type == kLayer8;
    s.homogenize = layer->type == kLayer8;
    return s;
}

void LayerStretchSize(double width, double height, int* w, int* h) {
    *w = static_cast<int>(std::clamp(std::round(width), -2147483648.0, 2147483647.0));
    *h = static_cast<int>(std::clamp(std::round(height), -2147483648.0, 2147483647.0));
    ForceResolution(*w, *h);
}

}  // namespace vuvo
