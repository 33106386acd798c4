// What the layer window decides without its form: the blend-mode list positions, the opacity text, the
// memory line of the status bar, the mask and stencil switches and the state of the Layer menu. Tested as
// tables; the window applies them to its controls.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vuvo {

class CDidudEngine;
class CDidudLayer;

// The list position of the layer's blend mode: folders list "Through" first.
int LayerMode2Index(const CDidudLayer& layer);
int LayerMode2Index(int mode, bool folder);
// The mode at a list position; a position outside the list gives normal.
int Index2LayerMode(int index, bool folder);
// The blend list's texts for a folder or another layer, in the interface language.
std::vector<std::u16string> LayerBlendNames(bool folder);
// "100%", "50%", "0%": the opacity's percentage, truncated.
std::string Per(int value);

// "Undo 3.25 MB / Total 120 MB": the undo figure with two decimals up to 10 MiB - 1, whole MiB past it.
std::u16string LayerStatusText(uint64_t undoBytes, uint64_t documentBytes, uint64_t viewBytes);

// Mask (stencil false) or stencil (true) on a layer's masking state: each command switches its own kind
// on or off and turns the other kind into its own.
struct TLayerMaskState {
    bool masking = false;
    int type = 0;  // 0 mask, 1 stencil
    bool operator==(const TLayerMaskState&) const = default;
};
TLayerMaskState LayerMaskSwitch(TLayerMaskState state, bool stencil);

// The Layer menu's items before it drops down.
struct TLayerMenuState {
    bool add = false;        // the five add items, the custom presets' parent and "Add From File..."
    bool duplicate = false;
    bool remove = false;
    bool property = false;
    bool rasterize = false;
    bool mask = false;
    bool stencil = false;
    bool maskChecked = false;
    bool stencilChecked = false;
    bool operator==(const TLayerMenuState&) const = default;
};
// Null document or a free transform: everything off.
TLayerMenuState LayerMenuState(const CDidudEngine* doc, bool transforming);

// The Convert menu's items by the active layer's kind: nothing on a locked layer or during a free transform.
struct TLayerConvertState {
    bool to1 = false, to8 = false, to32 = false, halftone = false, opaque = false, lineart = false;
    bool operator==(const TLayerConvertState&) const = default;
};
TLayerConvertState LayerConvertState(const CDidudEngine* doc, bool transforming);

// The caption of custom preset i (0 .. 7) in the menus: "&1 name", or "Undefined0" for an unnamed one.
std::u16string LayerPresetCaption(int i, const std::u16string& name);

}  // namespace vuvo

namespace vuvo {

// The Edit menu's items before it drops down; all off without a document, during a free transform or on a
// locked layer.
struct TLayerEditState {
    bool merge = false, mergeFolder = false, stretch = false, rotate = false, flips = false, turns = false;
    bool expand = false, homogenize = false, colours = false;
    bool operator==(const TLayerEditState&) const = default;
};
TLayerEditState LayerEditState(const CDidudEngine* doc, bool transforming);

// The stretch's new size from the dialog's pixels: halves away from zero, then held to 1 .. 32760.
void LayerStretchSize(double width, double height, int* w, int* h);

}  // namespace vuvo

namespace vuvo {

// One of the layer window's eight presets for a new layer.
struct CustomLayerPreset {
    uint8_t Type = 0;  // 0 1-bit, 1 8-bit, 2 32-bit, 3 vector, 4 folder
    uint8_t Mode = 0;  // the presets' own numbering (CustomPresetMode)
    uint8_t Alpha = 255;
    uint32_t Color = 0xFF000000u;
    bool Draft = false;
    bool HalftoneEnabled = false;
    int HalftoneLine = 60;
    std::u16string Name;
    bool operator==(const CustomLayerPreset&) const = default;
};

// The presets' numbering of a layer mode (kept in the settings): normal 0, multiply .. screen 1 .. 5,
// through 6, lighten .. luminosity as the layer modes.
int CustomPresetMode(int layerMode);
// The layer mode of a preset mode; -1 keeps the engine's default for the new layer.
int CustomPresetLayerMode(int presetMode);
// The preset kind of a layer kind (a text layer stores as 1-bit).
int CustomPresetType(int32_t layerType);
// "8bpp 100% [Multiply] ...".
std::u16string CustomLayerDescription(const CDidudLayer& layer);

class CConfigFile;
void LoadCustomLayerPresets(const CConfigFile& config, std::array<CustomLayerPreset, 8>& presets);
void SaveCustomLayerPresets(CConfigFile& config, const std::array<CustomLayerPreset, 8>& presets);

}  // namespace vuvo
