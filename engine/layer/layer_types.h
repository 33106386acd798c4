// The kinds of layer, their blend modes and how a mode turns into a blit operation.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/blit/blt_info.h"

namespace vuvo {

// Stored in documents as a number; 3 is not used.
enum TLayerType : int32_t {
    kLayer1 = 0,       // 1-bit
    kLayer8 = 1,       // 8-bit ink density
    kLayer32 = 2,      // 32-bit colour
    kLayerVector = 4,
    kLayerText = 5,
    kLayerFolder = 6,
};

enum TLayerMode : int32_t {
    kModeThrough = 0,  // folders only: the contents blend into what lies below the folder
    kModeNormal = 1,
    kModeMultiply = 2,
    kModeAdd = 3,
    kModeInverse = 4,
    kModeOverlay = 5,
    kModeScreen = 6,
    kModeLighten = 7,
    kModeDarken = 8,
    kModeDifference = 9,
    kModeDodge = 10,
    kModeBurn = 11,
    kModeSoftLight = 12,
    kModeHardLight = 13,
    kModeHue = 14,
    kModeSaturation = 15,
    kModeColor = 16,
    kModeLuminosity = 17,
};
inline constexpr int kLayerModeCount = 18;

// Anti-aliasing of a vector layer's objects.
enum TLayerAA : int32_t { kLayerAAPerObject = 0, kLayerAAOn = 1, kLayerAAOff = 2 };

// The operation that draws a layer of the mode onto a possibly transparent destination, and the one that
// draws a clipped layer onto its clipping base (keeping the base's alpha). Unknown modes blend as normal.
TBltType LayerMergeOp(int32_t mode);
TBltType LayerClipOp(int32_t mode);

// The mode's name in documents ("through", "normal", "mul", ...); empty for an unknown mode.
std::string_view LayerModeName(int32_t mode);
// The mode of a document name; false for a name no mode has.
bool LayerModeFromName(std::string_view name, int32_t* mode);

// The type's name in documents ("1bpp", "8bpp", "32bpp", "vector", "text", "folder"); empty otherwise.
std::string_view LayerTypeName(int32_t type);
bool LayerTypeFromName(std::string_view name, int32_t* type);

}  // namespace vuvo
