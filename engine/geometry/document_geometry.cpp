// The canvas-wide size changes and turns of a document: every layer, every selection, the guides and the
// canvas itself.
#include <utility>

#include "algorithms/geometry/flip_image.h"
#include "engine/document/engine.h"
#include "engine/geometry/layer_geometry.h"
#include "engine/layer/layer_kind.h"
#include "engine/material/material.h"
#include "tiles/transform/rotate.h"

namespace vuvo {

namespace {

// Rotate checks its direction against the first and last of these, and the helpers below let their
// default case stand for kTurn180.
enum TCanvasTurn : int { kTurnRight = 0, kTurnLeft = 1, kTurnMirror = 2, kTurnUpsideDown = 3, kTurn180 = 4 };

// Each turn answers false when an image could not be allocated.
template <class T>
bool TurnTiled(T* image, int direction) {
    // Scratch image for the quarter and half turns; the two mirrorings take none.
    T work;
    switch (direction) {
        case kTurnRight: return RotRightTile(image, &work, nullptr);
        case kTurnLeft: return RotLeftTile(image, &work, nullptr);
        case kTurnMirror: return MirrorTile(image, nullptr);
        case kTurnUpsideDown: return UpsideDownTile(image, nullptr);
        default: return Rot180Tile(image, &work, nullptr);
    }
}

// Objects turn in canvas coordinates, so they are given the canvas size from before the turn. They
// report nothing back; the answer is that of the navi image, which is turned along with them.
bool TurnObjects(CDidudLayer* layer, int direction, int canvasW, int canvasH) {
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
            // The layer's stored sides are exchanged even if turning the navi image then fails, so
            // the layer still matches the turned canvas.
            layer->SwapWidthHeight();
            return RotRight(&layer->navi, &work, nullptr);
        case kTurnLeft:
            layer->SwapWidthHeight();
            return RotLeft(&layer->navi, &work, nullptr);
        case kTurnMirror: return Mirror(&layer->navi, all, nullptr);
        case kTurnUpsideDown: return UpsideDown(&layer->navi, all, nullptr);
        default: return Rot180(&layer->navi, &work, nullptr);
    }
}

bool TurnBitmap(CDidudLayer* layer, int direction, int canvasW, int canvasH) {
    layer->turnFrame = NRECT();
    // Size and offset are read before anything is turned, because the quarter turns build each new
    // offset from the other axis's old one.
    const int w = layer->Width(), h = layer->Height();
    const int x = layer->ofsx, y = layer->ofsy;
    switch (direction) {
        // On a 1000 by 800 canvas, a 300 by 200 layer at (50, 100) goes to x = 800 - 200 - 100 =
        // 500 and y = 50 when turned right, and to x = 100, y = 1000 - 300 - 50 = 650 when turned
        // left.
        case kTurnRight: layer->ofsx = canvasH - h - y; layer->ofsy = x; break;
        case kTurnLeft: layer->ofsx = y; layer->ofsy = canvasW - w - x; break;
        case kTurnMirror: layer->ofsx = canvasW - w - x; break;
        case kTurnUpsideDown: layer->ofsy = canvasH - h - y; break;
        default: layer->ofsx = canvasW - w - x; layer->ofsy = canvasH - h - y; break;
    }
    bool ok = false;
    // The dispatcher's own answer tells whether the layer's kind was handled; the turn's result
    // comes out through ok. For other kinds the 1-bit image is turned instead.
    if (DispatchByLayerKind(*layer, [&](auto kind) { ok = TurnTiled(&kind.Image(*layer), direction); })) return ok;
    return TurnTiled(&layer->image1, direction);
}

}  // namespace

void CDidudEngine::TrimOffset(int w, int h, int anchor, int* x, int* y) const {
    // Anchors number a 3 by 3 grid row by row. Another value leaves x and y as the caller set
    // them, which in Resize means the top left corner.
    if (anchor < 0 || anchor > 8) return;
    // Anchor 5 is column 2, row 1: cutting 1000 by 800 to 600 by 400 gives x = 400 and y = 200.
    // When the canvas grows, the results are zero or negative, and Trim then adds the room on the
    // left or top.
    const int column = anchor % 3, row = anchor / 3;
    *x = column == 0 ? 0 : (column == 1 ? width / 2 - w / 2 : width - w);
    *y = row == 0 ? 0 : (row == 1 ? height / 2 - h / 2 : height - h);
}

bool CDidudEngine::Resize(int w, int h, int anchor, TProgressCallback progress) {
    int x = 0, y = 0;
    // The offset is worked out from the present canvas size, so this has to come before Trim
    // changes it.
    TrimOffset(w, h, anchor, &x, &y);
    return Trim(NRECT(x, y, w, h), progress);
}

// The rectangle is given in the old canvas's coordinates, and its corner becomes the new origin,
// so whatever has a position on the canvas shifts by minus that corner.
bool CDidudEngine::Trim(const NRECT& rect, TProgressCallback progress) {
    busy = true;
    // The canvas changes first because a folder layer takes its size from it in LayerAfterResize.
    OnResize(rect.w, rect.h);
    const int total = layers.count + selects.count;
    for (int i = 0; i < layers.count; ++i) {
        if (CDidudLayer* layer = LayerAt(i)) LayerTrim(layer, rect);
        CallbackStep(progress, i, total);
    }
    for (int j = 0; j < selects.count; ++j) {
        if (CDidudSelect* select = SelectAt(j)) select->Trim(&rect);
        // Selections go on counting where the layers stopped, so progress runs through one total.
        CallbackStep(progress, layers.count + j, total);
    }
    for (TDidudGuide& guide : guides) {
        // Direction 0 is measured along x and 1 along y. With rect.x at 100, a guide at 300 ends
        // at 200.
        if (guide.dir == 0) guide.pos -= rect.x;
        else if (guide.dir == 1) guide.pos -= rect.y;
    }
    // The active layer is set again now that the sizes have changed; -1 stands for an empty stack.
    SetActive(layers.count > 0 ? ActiveIndex() : -1);
    busy = false;
    return true;
}

bool CDidudEngine::Resample(int w, int h, TProgressCallback progress) {
    busy = true;
    // The old size has to be saved before OnResize, since the scale factors are the new sides over
    // the old ones.
    const int oldW = width, oldH = height;
    OnResize(w, h);
    const double sx = static_cast<double>(w) / oldW, sy = static_cast<double>(h) / oldH;
    for (int i = 0; i < layers.count; ++i)
        if (CDidudLayer* layer = LayerAt(i)) LayerResample(layer, sx, sy, true, progress);
    for (int j = 0; j < selects.count; ++j)
        if (CDidudSelect* select = SelectAt(j)) select->Resample(w, h, progress);
    for (TDidudGuide& guide : guides) {
        // Going from 1000 to 500 wide, sx is 0.5 and a guide at 300 moves to 150.
        if (guide.dir == 0) guide.pos *= sx;
        else if (guide.dir == 1) guide.pos *= sy;
    }
    SetActive(layers.count > 0 ? ActiveIndex() : -1);
    busy = false;
    return true;
}

bool CDidudEngine::Rotate(int direction, TProgressCallback progress) {
    // An unknown direction counts as success and changes nothing.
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
    // A failed allocation does not stop the turn (every layer still gets its new size), but it is answered.
    bool ok = true;
    const int total = layers.count + selects.count;
    for (int i = 0; i < layers.count; ++i) {
        CallbackStep(progress, i, total);
        CDidudLayer* layer = LayerAt(i);
        if (layer == nullptr) continue;
        // The turn stands before "&& ok" so that it still runs after an earlier layer has failed.
        if (layer->TypeBitmap())
            ok = TurnBitmap(layer, direction, canvasW, canvasH) && ok;
        else if (layer->TypeVector())
            ok = TurnObjects(layer, direction, canvasW, canvasH) && ok;
        // Materials come after the turn, when Width and Height already give the turned size.
        if (layer->materials != nullptr) {
            layer->materials->Resize(layer->Width(), layer->Height());
            layer->materials->Update();
        }
        ok = LayerAfterResize(layer, layer->Width(), layer->Height()) && ok;
    }
    for (int j = 0; j < selects.count; ++j) {
        CallbackStep(progress, layers.count + j, total);
        CDidudSelect* select = SelectAt(j);
        if (select == nullptr) continue;
        ok = TurnTiled(&select->mask, direction) && ok;
        // Read after the turn, since a quarter turn exchanges the mask's sides. The region and the
        // mipmap follow, as they depend on the turned mask.
        const NRECT all(0, 0, select->mask.width, select->mask.height);
        select->mask.Optimize(&all);
        select->ants.GetRegion(&select->mask);
        ok = select->mipmap.Resize() && ok;
        select->OnUpdate();
    }
    SetActive(layers.count > 0 ? ActiveIndex() : -1);
    busy = false;
    return ok;
}

}  // namespace vuvo
