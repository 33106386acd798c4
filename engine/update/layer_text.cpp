/*
 * Copies rendered text into the layer image, then rebuilds the mipmaps and thumbnail, which read
 * that image and so must come after the copy.
 */
#include "engine/update/layer_text.h"

#include "engine/layer/layer.h"
#include "tiles/tile/tile_blit.h"

namespace vuvo {

bool UpdateText(CDidudLayer* layer, const CImage32& image) {
    if (layer == nullptr) return false;
    if (!layer->image32.Resize(image.width, image.height)) return false;
    CBltInfo<TBpp32> info;
    info.operation = kBltCopy;
    info.opacity = 255;
    BltT(&info, &layer->image32, 0, 0, &image, 0, 0, image.width, image.height);
    layer->mipmap32.base = &layer->image32;
    layer->mipmap32.Resize();
    // Level 1 reads the image and level k reads level k - 1, so they are built in rising order.
    for (int k = 1; k <= CMipmapTile32::kLevelCount; ++k)
        layer->mipmap32.CreateMipmap(layer->mipmap32.Level(k), k == 1 ? &layer->image32 : layer->mipmap32.Level(k - 1));
    layer->ResizeThumb();
    layer->UpdateThumb(&layer->thumb32, &layer->thumb8);
    return true;
}

}  // namespace vuvo
