// CDidudSystem: the application-wide settings every document reads. Only what the document model reads so
// far is here; the rest of the settings record joins it with the code that uses it.
#pragma once

#include <cstdint>

namespace vuvo {

class CDidudSystem {
public:
    // Side in pixels of the square layer thumbnails.
    int32_t LayerThumb() const { return layerThumb; }
    void SetLayerThumb(int32_t n) { layerThumb = n; }

    int32_t layerThumb = 36;
};

}  // namespace vuvo
