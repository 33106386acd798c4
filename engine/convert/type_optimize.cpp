/*
 * Scans a layer's raster to see whether a narrower kind can hold it, then rewrites the layer in
 * place. The dispatcher picks a worker by layer type, and each worker tests the type again, so it
 * can also be called directly. A failed scan returns before anything is written, so a refused
 * layer stays as it was. On success the new image is sized and filled from the old one, the
 * derived images follow, and the old image is cleared last.
 */
#include "engine/convert/type_optimize.h"

#include "engine/convert/convert_cells.h"
#include "engine/layer/layer.h"

namespace vuvo {

using convert_detail::ConvertCells;

bool LayerTypeOptimize(CDidudLayer* layer) {
    switch (layer->type) {
        case kLayer8: return LayerTypeOptimize8(layer);
        case kLayer32: return LayerTypeOptimize32(layer);
        default: return false;
    }
}

bool LayerTypeOptimize8(CDidudLayer* layer) {
    if (layer->type != kLayer8) return false;
    const CImageTile8& image = layer->image8;
    auto twoTone = [](uint8_t v) { return v == 0 || v == 255; };
    for (int r = 0; r < image.TilesY(); ++r)
        for (int c = 0; c < image.TilesX(); ++c) {
            const CImage8* tile = image.Tile(c, r);
            if (tile == nullptr) {
                // A null tile is a cell of one uniform value, so testing its fill value once
                // covers the cell.
                if (!twoTone(image.FillValue(c, r).c)) return false;
                continue;
            }
            for (int y = 0; y < tile->height; ++y)
                for (int x = 0; x < tile->width; ++x)
                    if (!twoTone(tile->PixelGetNC(x, y).c)) return false;
        }
    layer->type = kLayer1;
    layer->image1.Resize(image.width, image.height);
    // The scan left only 0 and 255, so mapping 255 to 1 and the rest to 0 loses nothing.
    ConvertCells(image, &layer->image1, false, [](int, int, TBpp8 v) { return Bpp1(v.c == 255 ? 1 : 0); }, nullptr);
    layer->mipmap1.Resize();
    layer->ResizeThumb();
    layer->OnUpdate();
    layer->UpdateHistogram();
    layer->image8.Clear();
    layer->mipmap8.Clear();
    return true;
}

bool LayerTypeOptimize32(CDidudLayer* layer) {
    if (layer->type != kLayer32) return false;
    CImageTile32& image = layer->image32;
    bool fits1 = true, fits8 = true, haveReference = false;
    uint32_t reference = 0;
    auto look = [&](TBpp32 v) {
        if (v.A() == 0) return true;
        if (v.A() != 255) fits1 = false;
        const uint32_t rgb = v.c & 0xFFFFFF;
        if (!haveReference) {
            reference = rgb;
            haveReference = true;
        } else if (rgb != reference) {
            // After 0xFF102030, a pixel 0x80102030 only clears fits1; 0xFF102031 differs in
            // colour, clears both and ends the scan.
            fits1 = fits8 = false;
        }
        return fits1 || fits8;
    };
    for (int r = 0; r < image.TilesY(); ++r)
        for (int c = 0; c < image.TilesX(); ++c) {
            const CImage32* tile = image.Tile(c, r);
            if (tile == nullptr) {
                if (image.FillValue(c, r).c != 0 && !look(image.FillValue(c, r))) return false;
                continue;
            }
            for (int y = 0; y < tile->height; ++y)
                for (int x = 0; x < tile->width; ++x)
                    if (!look(tile->PixelGetNC(x, y))) return false;
        }
    // A wholly transparent layer also lands here: no pixel cleared a flag, and reference stays 0,
    // giving opaque black.
    if (fits1) {
        layer->type = kLayer1;
        layer->image1.Resize(image.width, image.height);
        ConvertCells(image, &layer->image1, false, [](int, int, TBpp32 v) { return Bpp1(v.A() == 255 ? 1 : 0); },
                     nullptr);
        layer->mipmap1.Resize();
    } else {
        layer->type = kLayer8;
        layer->image8.Resize(image.width, image.height);
        ConvertCells(image, &layer->image8, false, [](int, int, TBpp32 v) { return Bpp8(v.A()); }, nullptr);
        layer->mipmap8.Resize();
    }
    layer->color = Bpp32(0xFF000000 | reference);
    layer->ResizeThumb();
    layer->OnUpdate();
    layer->UpdateHistogram();
    // image refers to layer->image32, the source of the conversion above, so it must outlive it.
    image.Clear();
    layer->mipmap32.Clear();
    return true;
}

}  // namespace vuvo
