// The readers of whole documents (".pmp", PSD) build each layer's mipmap levels to make its thumbnail and
// histograms, then leave them to be built again when first shown: held for every layer at once, they
// would take about half the memory of an opened page before anything needs them.
#pragma once

#include "engine/layer/layer.h"
#include "tiles/mipmap/mipmap_fast.h"

namespace vuvo {

// The layer's own chain (of its kind) emptied and deferred; other layers and chains are left alone.
inline void DeferOpenedLevels(CDidudLayer* layer) {
    switch (layer->type) {
        case kLayer32:
        case kLayerText: DeferMipmapBuild(&layer->mipmap32); break;
        case kLayer8: DeferMipmapBuild(&layer->mipmap8); break;
        case kLayer1: DeferMipmapBuild(&layer->mipmap1); break;
        default: break;
    }
}

}  // namespace vuvo
