// The working copies of the active layer and selection, and the stroke buffers handed to the brush engine.
// Partial refreshes copy whole 128-pixel cells only where the rectangle touches them, so committing a
// stroke costs in proportion to the stroke, not the layer.
#include "engine/document/engine.h"
#include "engine/layer/layer_kind.h"

namespace vuvo {

namespace {

// Copies the cells a rectangle touches, or the whole image when the rectangle is exactly the image.
template <class TTile>
void RefreshCopy(TTile& copy, const TTile& image, const NRECT& rect) {
    if (rect.Same(image.width, image.height)) {
        copy.Copy(image);
        return;
    }
    copy.Sync(&image, &rect);
}

template <class TTile>
void WriteBack(TTile& image, TTile& copy, const NRECT& rect) {
    CBltInfo<typename TTile::PixelType> info;
    info.operation = kBltCopy;
    info.opacity = 255;
    image.Blt(&info, rect.x, rect.y, &copy, rect.x, rect.y, rect.w, rect.h);
}

// Empties a stroke buffer unless it is empty already: a read-only look is much cheaper than releasing
// every cell, and between strokes the buffers are usually empty.
template <class TTile>
void EmptyIfUsed(TTile& image) {
    for (int r = 0; r < image.TilesY(); ++r)
        for (int c = 0; c < image.TilesX(); ++c)
            if (image.Tile(c, r) != nullptr || image.FillValue(c, r) != image.DefaultFill()) {
                image.Clear();
                return;
            }
}

}  // namespace

void CDidudEngine::UpdateCopy(int x, int y, int w, int h) {
    CDidudLayer* layer = ActiveLayer();
    if (layer == nullptr) return;
    const NRECT rect(x, y, w, h);
    DispatchByLayerKind(*layer, [&](auto kind) { RefreshCopy(kind.WorkingCopy(*this), kind.Image(*layer), rect); });
    EmptyIfUsed(strokeLayer32);
    EmptyIfUsed(strokeLayer8);
}

void CDidudEngine::UpdateCopy() {
    copy32.Clear();
    copy8.Clear();
    copy1.Clear();
    CDidudLayer* layer = ActiveLayer();
    if (layer == nullptr) return;
    DispatchByLayerKind(*layer, [&](auto kind) { kind.WorkingCopy(*this).Copy(kind.Image(*layer)); });
    strokeLayer32.Resize(layer->Width(), layer->Height());
    strokeLayer8.Resize(layer->Width(), layer->Height());
}

void CDidudEngine::UpdateCopySelect(int x, int y, int w, int h) {
    CDidudSelect* select = ActiveSelect();
    if (select == nullptr) return;
    const NRECT rect(x, y, w, h);
    if (rect.Same(select->mask.width, select->mask.height)) {
        copySelect.Copy(select->mask);
        return;
    }
    WriteBack(copySelect, select->mask, rect);
}

void CDidudEngine::UpdateCopySelect() {
    copySelect.Clear();
    if (CDidudSelect* select = ActiveSelect()) copySelect.Copy(select->mask);
}

void CDidudEngine::UnsyncCopy(const NRECT* rect) {
    if (rect == nullptr) {
        UnsyncCopy();
        return;
    }
    CDidudLayer* layer = ActiveLayer();
    if (layer == nullptr) return;
    if (!DispatchByLayerKind(*layer, [&](auto kind) { WriteBack(kind.Image(*layer), kind.WorkingCopy(*this), *rect); }))
        return;
    layer->OnUpdate(rect->x, rect->y, rect->w, rect->h);
}

void CDidudEngine::UnsyncCopy() {
    CDidudLayer* layer = ActiveLayer();
    if (layer == nullptr) return;
    if (!DispatchByLayerKind(*layer, [&](auto kind) { kind.Image(*layer).Copy(kind.WorkingCopy(*this)); })) return;
    layer->OnUpdate();
}

void CDidudEngine::UnsyncCopySelect(const NRECT* rect) {
    CDidudSelect* select = ActiveSelect();
    if (select == nullptr || rect == nullptr) return;
    WriteBack(select->mask, copySelect, *rect);
    select->mipmap.Update(rect->x, rect->y, rect->w, rect->h, 7);
}

void CDidudEngine::ResizeWorkBuffer() {
    strokeDensity1.Resize(width, height);
    strokeDensity2.Resize(width, height);
    strokeWork32.Resize(width, height);
}

void CDidudEngine::OnLayerResize(CDidudLayer* layer) {
    ResizeWorkBuffer();
    if (layer == nullptr) return;
    switch (layer->type) {
        case kLayer32: layer->mipmap32.Resize(); break;
        case kLayer8: layer->mipmap8.Resize(); break;
        case kLayer1: {
            // The bit levels keep their tiles: only their sizes follow the image.
            CMipmapTile2& chain = layer->mipmap1;
            for (int k = 1; k <= CMipmapTile2::kLevelCount; ++k)
                if (CImageTile8* level = chain.Level(k)) {
                    const int w = MipmapLevelSize(layer->image1.width, k, true);
                    const int h = MipmapLevelSize(layer->image1.height, k, true);
                    if (level->width != w || level->height != h) level->Resize(w, h);
                }
            break;
        }
        default: break;
    }
}

}  // namespace vuvo
