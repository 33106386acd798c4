// The canvas-wide size changes and turns of a document: every layer, every selection, the guides and the
// canvas itself.
#include <utility>

#include "algorithms/geometry/flip_image.h"
#include "engine/document/engine.h"
#include "engine/geometry/layer_geometry.h"
#include "engine/material/material.h"
#include "tiles/transform/rotate.h"

namespace vuvo {

namespace {

enum TCanvasTurn : int { kTurnRight = 0, kTurnLeft = 1, kTurnMirror = 2, kTurnUpsideDown = 3, kTurn180 = 4 };

template <class T>
void TurnTiled(T* image, int direction) {
    T work;
    switch (direction) {
        case kTurnRight: RotRightTile(image, &work, nullptr); break;
        case kTurnLeft: RotLeftTile(image, &work, nullptr); break;
        case kTurnMirror: MirrorTile(image, nullptr); break;
        case kTurnUpsideDown: UpsideDownTile(image, nullptr); break;
        default: Rot180Tile(image, &work, nullptr); break;
    }
}

void TurnObjects(CDidudLayer* layer, int direction, int canvasW, int canvasH) {
    for (int i = 0; i < layer->vectors.count; ++i) {
        CVectorObject* object = layer->Vector(i);
        if (object == nullptr) continue;
        switch (direction) {
            case kTurnRight: object->RotRight(canvasW, canvasH); break;
            case kTurnLeft: object->RotLeft(canvasW, canvasH); break;
            case kTurnMirror: object->Mirror(canvasW, canvasH); break;
            case kTurnUpsideDown: object->UpsideDown(canvasW, canvasH); break;
            default: object->Rot180(canvasW, canvasH); break;
        }
    }
    CImage32 work;
    const NRECT all(0, 0, layer->navi.width, layer->navi.height);
    switch (direction) {
        case kTurnRight:
            layer->SwapWidthHeight();
            RotRight(&layer->navi, &work, nullptr);
            break;
        case kTurnLeft:
            layer->SwapWidthHeight();
            RotLeft(&layer->navi, &work, nullptr);
            break;
        case kTurnMirror: Mirror(&layer->navi, all, nullptr); break;
        case kTurnUpsideDown: UpsideDown(&layer->navi, all, nullptr); break;
        default: Rot180(&layer->navi, &work, nullptr); break;
    }
}

void TurnBitmap(CDidudLayer* layer, int direction, int canvasW, int canvasH) {
    const int w = layer->Width(), h = layer->Height();
    const int x = layer->ofsx, y = layer->ofsy;
    switch (direction) {
        case kTurnRight: layer->ofsx = canvasH - h - y; layer->ofsy = x; break;
        case kTurnLeft: layer->ofsx = y; layer->ofsy = canvasW - w - x; break;
        case kTurnMirror: layer->ofsx = canvasW - w - x; break;
        case kTurnUpsideDown: layer->ofsy = canvasH - h - y; break;
        default: layer->ofsx = canvasW - w - x; layer->ofsy = canvasH - h - y; break;
    }
    switch (layer->type) {
        case kLayer32: TurnTiled(&layer->image32, direction); break;
        case kLayer8: TurnTiled(&layer->image8, direction); break;
        default: TurnTiled(&layer->image1, direction); break;
    }
}

}  // namespace

void CDidudEngine::TrimOffset(int w, int h, int anchor, int* x, int* y) const {
    if (anchor < 0 || anchor > 8) return;
    const int column = anchor % 3, row = anchor / 3;
    *x = column == 0 ? 0 : (column == 1 ? width / 2 - w / 2 : width - w);
    *y = row == 0 ? 0 : (row == 1 ? height / 2 - h / 2 : height - h);
}

bool CDidudEngine::Resize(int w, int h, int anchor, TProgressCallback progress) {
    int x = 0, y = 0;
    TrimOffset(w, h, anchor, &x, &y);
    return Trim(NRECT(x, y, w, h), progress);
}

bool CDidudEngine::Trim(const NRECT& rect, TProgressCallback progress) {
    busy = true;
    OnResize(rect.w, rect.h);
    const int total = layers.count + selects.count;
    for (int i = 0; i < layers.count; ++i) {
        if (CDidudLayer* layer = LayerAt(i)) LayerTrim(layer, rect);
        CallbackStep(progress, i, total);
    }
    for (int j = 0; j < selects.count; ++j) {
        if (CDidudSelect* select = SelectAt(j)) select->Trim(&rect);
        CallbackStep(progress, layers.count + j, total);
    }
    for (TDidudGuide& guide : guides) {
        if (guide.dir == 0) guide.pos -= rect.x;
        else if (guide.dir == 1) guide.pos -= rect.y;
    }
    SetActive(layers.count > 0 ? ActiveIndex() : -1);
    busy = false;
    return true;
}

bool CDidudEngine::Resample(int w, int h, TProgressCallback progress) {
    busy = true;
    const int oldW = width, oldH = height;
    OnResize(w, h);
    const double sx = static_cast<double>(w) / oldW, sy = static_cast<double>(h) / oldH;
    for (int i = 0; i < layers.count; ++i)
        if (CDidudLayer* layer = LayerAt(i)) LayerResample(layer, sx, sy, true, progress);
    for (int j = 0; j < selects.count; ++j)
        if (CDidudSelect* select = SelectAt(j)) select->Resample(w, h, progress);
    for (TDidudGuide& guide : guides) {
        if (guide.dir == 0) guide.pos *= sx;
        else if (guide.dir == 1) guide.pos *= sy;
    }
    SetActive(layers.count > 0 ? ActiveIndex() : -1);
    busy = false;
    return true;
}

bool CDidudEngine::Rotate(int direction, TProgressCallback progress) {
    if (direction < kTurnRight || direction > kTurn180) return true;
    busy = true;
    const int canvasW = width, canvasH = height;
    const bool quarter = direction == kTurnRight || direction == kTurnLeft;
    // The canvas takes its new size first, so that a folder's stored size, which is the canvas's, follows
    // the turn; the layer offsets below use the size from before.
    if (quarter && comicGuide && !spread) {
        std::swap(innerWidth, innerHeight);
        std::swap(outerWidth, outerHeight);
    }
    OnResize(quarter ? canvasH : canvasW, quarter ? canvasW : canvasH);
    const int total = layers.count + selects.count;
    for (int i = 0; i < layers.count; ++i) {
        CallbackStep(progress, i, total);
        CDidudLayer* layer = LayerAt(i);
        if (layer == nullptr) continue;
        if (layer->TypeBitmap())
            TurnBitmap(layer, direction, canvasW, canvasH);
        else if (layer->TypeVector())
            TurnObjects(layer, direction, canvasW, canvasH);
        if (layer->materials != nullptr) {
            layer->materials->Resize(layer->Width(), layer->Height());
            layer->materials->Update();
        }
        LayerAfterResize(layer, layer->Width(), layer->Height());
    }
    for (int j = 0; j < selects.count; ++j) {
        CallbackStep(progress, layers.count + j, total);
        CDidudSelect* select = SelectAt(j);
        if (select == nullptr) continue;
        TurnTiled(&select->mask, direction);
        const NRECT all(0, 0, select->mask.width, select->mask.height);
        select->mask.Optimize(&all);
        select->ants.GetRegion(&select->mask);
        select->mipmap.Resize();
        select->OnUpdate();
    }
    SetActive(layers.count > 0 ? ActiveIndex() : -1);
    busy = false;
    return true;
}

}  // namespace vuvo
