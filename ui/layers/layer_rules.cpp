/*
 * Turns layer and document state into what the layer controls display: list indices, captions,
 * status text and flags for which commands are available. The functions keep no state of their
 * own; they work from their arguments and hand back a value or fill what the caller passed in.
 * Blend modes use two numberings besides the layer's own, one for the blend list and one for
 * custom presets, each with a pair of functions that convert there and back. Custom presets are
 * also read from and written to the "LayerWindow" section of the config, under the same key names
 * in both directions.
 */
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
#include "core/files/config_file.h"

namespace vuvo {

namespace {

// One byte below 10 MB (10 × 1048576 − 1), the largest undo size shown with decimals.
constexpr uint64_t kLayerStatusFixedMax = 0x9FFFFF;

}  // namespace

// The list for an ordinary layer leaves out mode 0, so its indices sit one below the modes: mode 3
// is index 2, but index 3 for a folder. Must agree with where LayerBlendNames starts.
int LayerMode2Index(int mode, bool folder) { return folder ? mode : mode - 1; }

int LayerMode2Index(const CDidudLayer& layer) { return LayerMode2Index(layer.mode, layer.TypeFolder()); }

// The inverse of LayerMode2Index. An index outside the list, such as -1 for no selection, gives
// normal mode.
int Index2LayerMode(int index, bool folder) {
    if (folder) return index >= 0 && index < kLayerModeCount ? index : kModeNormal;
    return index >= 0 && index < kLayerModeCount - 1 ? index + 1 : kModeNormal;
}

std::vector<std::u16string> LayerBlendNames(bool folder) {
    std::vector<std::u16string> names;
    for (int mode = folder ? 0 : 1; mode < kLayerModeCount; ++mode) {
        // Relies on the mode names being consecutive string ids in mode order.
        names.push_back(S(static_cast<TDidudString>(kStrModeFirst + mode)));
    }
    return names;
}

// Opacity 0 to 255 as a percentage, cut rather than rounded: 128 gives 50%, 254 gives 99%, and
// 100% appears only at full opacity.
std::string Per(int value) { return std::to_string(static_cast<int>(value / 255.0 * 100.0)) + "%"; }

// Small undo sizes get two decimals, so 1572864 bytes reads "1.50"; zero and sizes from 10 MB up
// are whole megabytes, rounded down.
std::u16string LayerStatusText(uint64_t undoBytes, uint64_t documentBytes, uint64_t viewBytes) {
    std::string undo;
    if (undoBytes > 0 && undoBytes <= kLayerStatusFixedMax) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", static_cast<double>(undoBytes) / 1048576.0);
        undo = text;
    } else {
        undo = std::to_string(undoBytes >> 20);
    }
    // Summed before the shift, so that partial megabytes add up: three sizes of 512 KB give 1,
    // where shifting each first would give 0.
    const uint64_t total = (documentBytes + undoBytes + viewBytes) >> 20;
    return utf8_to_unicode("Undo " + undo + " MB / Total " + std::to_string(total) + " MB");
}

// Choosing the kind already in force turns masking off; choosing the other kind switches to it and
// leaves masking on. From {true, 0}, stencil gives {true, 1}, and stencil again gives {false, 1}.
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
    // A layer that is already masking keeps both commands even when it is clipping, so that its
    // masking can still be switched off.
    if (layer->masking) {
        s.mask = s.stencil = true;
        s.maskChecked = layer->maskingType == 0;
        s.stencilChecked = layer->maskingType == 1;
    }
    return s;
}

// With i = 2, the name "Ink" gives "&3 Ink", where the ampersand makes the digit the menu's access
// key; an empty name gives "Undefined2".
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
    // A selection counts only once its mask holds a tile. It then rules out stretching and
    // turning, while flips and rotation stay available.
    const bool selection = select && select->mask.HasAnyTile();
    s.stretch = !selection && !layer->TypeFolder();
    s.rotate = true;
    s.flips = layer->TypeBitmap();
    s.turns = layer->TypeBitmap() && !selection;
    s.expand = s.colours = layer->type == kLayer1 || layer->type == kLayer8;
    s.homogenize = layer->type == kLayer8;
    return s;
}

// Rounds to whole pixels and clamps before the cast, because converting a double outside the range
// of int is undefined behaviour.
void LayerStretchSize(double width, double height, int* w, int* h) {
    *w = static_cast<int>(std::clamp(std::round(width), -2147483648.0, 2147483647.0));
    *h = static_cast<int>(std::clamp(std::round(height), -2147483648.0, 2147483647.0));
    ForceResolution(*w, *h);
}

}  // namespace vuvo

namespace vuvo {

// Preset modes 1 to 5 stand for layer modes 2 to 6, 6 is the through mode, and 7 to 17 are the
// same in both. Anything else becomes 0, as normal does.
int CustomPresetMode(int layerMode) {
    if (layerMode == kModeThrough) return 6;
    if (layerMode == kModeNormal) return 0;
    if (layerMode >= 2 && layerMode <= 6) return layerMode - 1;
    return layerMode >= 7 && layerMode <= 17 ? layerMode : 0;
}

// Layer mode 4 is stored as preset mode 3 and comes back as 4. Preset mode 0 and values above 17
// give -1, which is no layer mode, so test for it before use.
int CustomPresetLayerMode(int presetMode) {
    if (presetMode >= 1 && presetMode <= 5) return presetMode + 1;
    if (presetMode == 6) return kModeThrough;
    if (presetMode >= 7 && presetMode <= 17) return presetMode;
    return -1;
}

int CustomPresetType(int32_t layerType) {
    switch (layerType) {
        case kLayer8: return 1;
        case kLayer32: return 2;
        case kLayerVector: return 3;
        case kLayerFolder: return 4;
        default: return 0;
    }
}

std::u16string CustomLayerDescription(const CDidudLayer& layer) {
    std::u16string text;
    switch (layer.type) {
        case kLayer1: text = u"1bpp "; break;
        case kLayer8: text = u"8bpp "; break;
        case kLayer32: text = u"32bpp "; break;
        case kLayerVector: text = u"Vector "; break;
        case kLayerFolder: text = u"Folder "; break;
        default: break;
    }
    text += utf8_to_unicode(Per(layer.alpha));
    text += u" [";
    // The range check keeps a mode outside the table from picking an unrelated string; the
    // brackets then stay empty.
    if (layer.mode >= 0 && layer.mode < kLayerModeCount) text += S(static_cast<TDidudString>(kStrModeFirst + layer.mode));
    text += u"] ...";
    return text;
}

// A key that can't be read leaves its field as it was, so fill the presets with defaults before
// the call.
void LoadCustomLayerPresets(const CConfigFile& config, std::array<CustomLayerPreset, 8>& presets) {
    for (int i = 0; i < 8; ++i) {
        CustomLayerPreset& p = presets[static_cast<size_t>(i)];
        const std::string n = std::to_string(i);
        const auto number = [&](const char* key, auto apply) {
            int v = 0;
            if (ConfigGetNum(config, "LayerWindow", key + n, v)) apply(v);
        };
        // Byte fields keep the low eight bits instead of saturating: 300 is read as 44.
        number("CustomLayerType", [&](int v) { p.Type = static_cast<uint8_t>(v & 0xFF); });
        number("CustomLayerMode", [&](int v) { p.Mode = static_cast<uint8_t>(v & 0xFF); });
        number("CustomLayerAlpha", [&](int v) { p.Alpha = static_cast<uint8_t>(v & 0xFF); });
        number("CustomLayerColorR", [&](int v) { p.Color = (p.Color & 0xFF00FFFFu) | (uint32_t(v & 0xFF) << 16); });
        number("CustomLayerColorG", [&](int v) { p.Color = (p.Color & 0xFFFF00FFu) | (uint32_t(v & 0xFF) << 8); });
        number("CustomLayerColorB", [&](int v) { p.Color = (p.Color & 0xFFFFFF00u) | uint32_t(v & 0xFF); });
        // The config holds no alpha for the colour, so it is made opaque here, whether or not any
        // colour key was found.
        p.Color |= 0xFF000000u;
        bool b = false;
        if (ConfigGetBool(config, "LayerWindow", "CustomLayerDraft" + n, b)) p.Draft = b;
        if (ConfigGetBool(config, "LayerWindow", "CustomLayerHalftoneEnabled" + n, b)) p.HalftoneEnabled = b;
        number("CustomLayerHalftoneLine", [&](int v) { p.HalftoneLine = v; });
        std::u16string name;
        if (ConfigGetStrN(config, "LayerWindow", "CustomLayerName" + n, name)) p.Name = name;
    }
}

void SaveCustomLayerPresets(CConfigFile& config, const std::array<CustomLayerPreset, 8>& presets) {
    for (int i = 0; i < 8; ++i) {
        const CustomLayerPreset& p = presets[static_cast<size_t>(i)];
        // An unnamed preset writes no keys, so whatever the config already holds for that slot
        // stays.
        if (p.Name.empty()) continue;
        const std::string n = std::to_string(i);
        ConfigSetNum(config, "LayerWindow", "CustomLayerType" + n, p.Type);
        ConfigSetNum(config, "LayerWindow", "CustomLayerMode" + n, p.Mode);
        ConfigSetNum(config, "LayerWindow", "CustomLayerAlpha" + n, p.Alpha);
        ConfigSetNum(config, "LayerWindow", "CustomLayerColorR" + n, static_cast<int>((p.Color >> 16) & 0xFF));
        ConfigSetNum(config, "LayerWindow", "CustomLayerColorG" + n, static_cast<int>((p.Color >> 8) & 0xFF));
        ConfigSetNum(config, "LayerWindow", "CustomLayerColorB" + n, static_cast<int>(p.Color & 0xFF));
        ConfigSetBool(config, "LayerWindow", "CustomLayerDraft" + n, p.Draft);
        ConfigSetBool(config, "LayerWindow", "CustomLayerHalftoneEnabled" + n, p.HalftoneEnabled);
        ConfigSetNum(config, "LayerWindow", "CustomLayerHalftoneLine" + n, p.HalftoneLine);
        ConfigSetStrN(config, "LayerWindow", "CustomLayerName" + n, p.Name);
    }
}

}  // namespace vuvo
