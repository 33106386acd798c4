// The layer's histograms: counted on a reduced level small enough to be quick (at most about 768 pixels a
// side at the next level), since the windows only show their shape.
#include <cmath>

#include "algorithms/histogram/histogram.h"
#include "engine/layer/layer.h"

namespace vuvo {

namespace {

constexpr double kHistogramSide = 768.0;

}  // namespace

int LayerHistogramLevel(int w, int h) {
    for (int i = 0; i < 7; ++i) {
        const double scale = std::ldexp(1.0, -(i + 1));
        if (w * scale <= kHistogramSide && h * scale <= kHistogramSide) return i;
    }
    return 0;
}

void CDidudLayer::UpdateHistogram() {
    edited = false;
    histAll.fill(0);
    histR.fill(0);
    histG.fill(0);
    histB.fill(0);
    if (type == kLayer32) {
        const int i = LayerHistogramLevel(image32.width, image32.height);
        const CImageTile32* source = i == 0 ? &image32 : mipmap32.Level(i);
        if (source == nullptr) return;
        GetHistBuf(histAll.data(), source);
        GetHistBuf(histR.data(), histG.data(), histB.data(), source);
    } else if (type == kLayer8) {
        const int i = LayerHistogramLevel(image8.width, image8.height);
        const CImageTile8* source = i == 0 ? &image8 : mipmap8.Level(i);
        if (source != nullptr) GetHistBuf(histAll.data(), source);
    }
}

}  // namespace vuvo
