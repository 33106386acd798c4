/*
 * Flattens a folder into one 32-bit image the size of the canvas. It finds the folder's index in
 * the layer list, asks the engine for the range that belongs to it, and blends each visible bitmap
 * layer of that range onto the output at the layer's own offset.
 */
#include "view/floating/folder_raster.h"

#include "engine/document/engine.h"
#include "engine/layer/layer.h"
#include "engine/layer/layer_kind.h"
#include "tiles/tile/tile_blit.h"

namespace vuvo {

void RasterizeFolderForTransform(CDidudEngine& engine, CDidudLayer* folder, CImageTile32* out) {
    out->Resize(engine.width, engine.height);
    if (folder == nullptr || !folder->TypeFolder()) return;
    int index = -1;
    for (int i = 0; i < engine.layers.count; ++i)
        if (engine.layers.get(i) == folder) index = i;
    int first = -1, last = -1;
    if (!engine.FolderRange(index, &first, &last)) return;
    // The range is half open, and rising indices matter because each layer is blended over the
    // ones before it.
    for (int i = first; i < last; ++i) {
        CDidudLayer* l = engine.layers.get(i);
        if (l == nullptr || !l->TypeBitmap() || !engine.LayerVisible(i)) continue;
        CBltInfo<TBpp32> info;
        info.operation = kBltNormalDA;
        info.opacity = l->alpha;
        info.color = l->color;
        DispatchByLayerKind(*l, [&](auto kind) {
            auto& image = kind.Image(*l);
            BltTT(&info, out, l->ofsx, l->ofsy, &image, 0, 0, image.width, image.height);
        });
    }
}

}  // namespace vuvo
