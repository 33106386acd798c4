// The layer's histograms: counted on a reduced level small enough to be quick (at most about 768 pixels a
// side at the next level), since the windows only show their shape.
#include <cmath>

#include "engine/layer/layer.h"

namespace vuvo {

namespace {

constexpr double kHistogramSide = 768.0;

// Level i of 0 .. 6 is the first whose next half-size fits kHistogramSide; 0 (the image) when none does.
int HistogramLevel(int w, int h) {
    for (int i = 0; i < 7; ++i) {
        const double scale = std::ldexp(1.0, -(i + 1));
        if (w * scale <= kHistogramSide && h * scale <= kHistogramSide) return i;
    }
    return 0;
}

// Pixels of cell (c, r) that lie inside the image.
int64_t CellPixels(int width, int height, int c, int r) {
    const int64_t w = std::min(128, width - c * 128);
    const int64_t h = std::min(128, height - r * 128);
    return w * h;
}

void Count32(const CImageTile32& image, std::array<uint32_t, 256>& all, std::array<uint32_t, 256>& red,
             std::array<uint32_t, 256>& green, std::array<uint32_t, 256>& blue) {
    auto add = [&](TBpp32 p, int64_t n) {
        if (p.A() == 0) return;
        all[p.R()] += n, all[p.G()] += n, all[p.B()] += n;
        red[p.R()] += n, green[p.G()] += n, blue[p.B()] += n;
    };
    for (int r = 0; r < image.TilesY(); ++r)
        for (int c = 0; c < image.TilesX(); ++c) {
            const CImage32* tile = image.Tile(c, r);
            if (tile == nullptr) {
                add(image.FillValue(c, r), CellPixels(image.width, image.height, c, r));
                continue;
            }
            const int w = std::min(128, image.width - c * 128), h = std::min(128, image.height - r * 128);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) add(tile->PixelGet(x, y), 1);
        }
}

void Count8(const CImageTile8& image, std::array<uint32_t, 256>& all) {
    for (int r = 0; r < image.TilesY(); ++r)
        for (int c = 0; c < image.TilesX(); ++c) {
            const CImage8* tile = image.Tile(c, r);
            if (tile == nullptr) {
                all[image.FillValue(c, r).c] += CellPixels(image.width, image.height, c, r);
                continue;
            }
            const int w = std::min(128, image.width - c * 128), h = std::min(128, image.height - r * 128);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) ++all[tile->PixelGet(x, y).c];
        }
}

}  // namespace

void CDidudLayer::UpdateHistogram() {
    edited = false;
    histAll.fill(0);
    histR.fill(0);
    histG.fill(0);
    histB.fill(0);
    if (type == kLayer32) {
        const int i = HistogramLevel(image32.width, image32.height);
        const CImageTile32* source = i == 0 ? &image32 : mipmap32.Level(i);
        if (source) Count32(*source, histAll, histR, histG, histB);
    } else if (type == kLayer8) {
        const int i = HistogramLevel(image8.width, image8.height);
        const CImageTile8* source = i == 0 ? &image8 : mipmap8.Level(i);
        if (source) Count8(*source, histAll);
    }
}

}  // namespace vuvo
