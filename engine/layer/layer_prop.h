// TDidudLayerProp: the 23 editable properties of a layer, name included. They are held once: a layer is
// made of them (CDidudLayer derives from this record, so each stays a field of the layer under its
// document key), and property copies and the property undo copy the record whole.
#pragma once

#include <cstdint>
#include <string>

#include "core/pixel/pixel.h"
#include "engine/layer/layer_types.h"
#include "tiles/screen/halftone.h"

namespace vuvo {

class CDidudLayer;

struct TDidudLayerProp {
    int32_t mode = kModeNormal;
    bool visible = true;
    uint8_t alpha = 255;
    TBpp32 color = Bpp32(0xFF000000);
    bool draft = false;
    bool locked = false;
    bool clipping = false;
    bool protectAlpha = false;
    int32_t ofsx = 0;
    int32_t ofsy = 0;
    double movingX = 0.0;
    double movingY = 0.0;
    bool masking = false;
    int32_t maskingType = 0;
    int32_t effect = 0;
    int32_t wcEdgePx = 3;
    int32_t wcEdgeAlpha = 255;
    int32_t halftoneType = kHalftoneNone;
    int32_t halftoneLine = 60;
    int32_t halftoneDensityType = 0;
    int32_t halftoneDensityValue = 10;
    int32_t aa = kLayerAAPerObject;
    std::u16string name;

    // The layer's present properties.
    static TDidudLayerProp Of(const CDidudLayer& layer);
    bool operator==(const TDidudLayerProp&) const = default;
};

// Whether a layer of the kind whose properties go from `from` to `to` must rebuild its derived images: the
// watercolour edge, the screen, the antialiasing of vector objects, and the offset of a screened layer
// (the dots keep their place on the canvas). Every other property is read where it is used.
bool LayerPropRefreshNeeded(int32_t layerType, const TDidudLayerProp& from, const TDidudLayerProp& to);

}  // namespace vuvo
