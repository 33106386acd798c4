/*
 * Translates layer modes and types between their stored numbers, their document names and the blit
 * operations that draw them. Two constant tables hold all the data, and each function is a lookup
 * in one of them. Modes are found by position after a range check, types by searching the rows.
 * Unknown numbers give a fallback value, while unknown names return false and leave the output as
 * it was.
 */
#include "engine/layer/layer_types.h"

#include <array>

namespace vuvo {

namespace {

// A row carries no mode number, so its position in the table must equal its TLayerMode value.
struct TModeRow {
    std::string_view name;
    TBltType merge;
    TBltType clip;
};

// Indexed by mode. The operation numbers do not follow the mode order for inverse, overlay and screen.
constexpr std::array<TModeRow, kLayerModeCount> kModes = {{
    {"through", kBltNormalDA, kBltNormal},
    {"normal", kBltNormalDA, kBltNormal},
    {"mul", kBltMultiplyDA, kBltMultiply},
    {"add", kBltAddDA, kBltAdd},
    {"inverse", kBltInverseDA, kBltInverse},
    {"overlay", kBltOverlayDA, kBltOverlay},
    {"screen", kBltScreenDA, kBltScreen},
    {"light", kBltLightenDA, kBltLighten},
    {"dark", kBltDarkenDA, kBltDarken},
    {"diff", kBltDifferenceDA, kBltDifference},
    {"dodge", kBltDodgeDA, kBltDodge},
    {"burn", kBltBurnDA, kBltBurn},
    {"softlight", kBltSoftLightDA, kBltSoftLight},
    {"hardlight", kBltHardLightDA, kBltHardLight},
    {"hue", kBltHueDA, kBltHue},
    {"saturation", kBltSaturationDA, kBltSaturation},
    {"color", kBltColorDA, kBltColor},
    {"luminosity", kBltLuminosityDA, kBltLuminosity},
}};

struct TTypeRow {
    int32_t type;
    std::string_view name;
};

// The rows are searched, not indexed, because the type numbers have a gap: the vector row sits at
// position 3 but its type is 4.
constexpr std::array<TTypeRow, 6> kTypes = {{
    {kLayer1, "1bpp"},
    {kLayer8, "8bpp"},
    {kLayer32, "32bpp"},
    {kLayerVector, "vector"},
    {kLayerText, "text"},
    {kLayerFolder, "folder"},
}};

// Guards the indexing of kModes: 17 is the last valid mode, and 18 or a negative number is
// refused.
bool KnownMode(int32_t mode) { return mode >= 0 && mode < kLayerModeCount; }

}  // namespace

TBltType LayerMergeOp(int32_t mode) { return KnownMode(mode) ? kModes[mode].merge : kBltNormalDA; }
TBltType LayerClipOp(int32_t mode) { return KnownMode(mode) ? kModes[mode].clip : kBltNormal; }

std::string_view LayerModeName(int32_t mode) { return KnownMode(mode) ? kModes[mode].name : std::string_view{}; }

// The comparison is exact, including case.
bool LayerModeFromName(std::string_view name, int32_t* mode) {
    for (int i = 0; i < kLayerModeCount; ++i)
        if (kModes[i].name == name) {
            *mode = i;
            return true;
        }
    return false;
}

std::string_view LayerTypeName(int32_t type) {
    for (const TTypeRow& row : kTypes)
        if (row.type == type) return row.name;
    return {};
}

bool LayerTypeFromName(std::string_view name, int32_t* type) {
    for (const TTypeRow& row : kTypes)
        if (row.name == name) {
            *type = row.type;
            return true;
        }
    return false;
}

}  // namespace vuvo
