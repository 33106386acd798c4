/*
 * Locates 3D scene objects on the canvas and converts between canvas pixels and those of a scene's
 * last drawing. FindSnapScene yields a layer id and an index, which SnapSceneObject later resolves
 * again, so a stored scene holds no object pointer. PickSceneObject and SceneGuides need the info
 * the scene was last drawn with; a different one would map points wrongly.
 */
#include "input/snap/scene_snap.h"

#include "engine/document/engine.h"
#include "vector/object/vector_object.h"
#include "vector/object/vector_prop.h"

namespace vuvo {

namespace {

CDidudVector* AsScene(CVectorObject* object) {
    // A hidden scene object counts as none, both when searching and when resolving a stored one.
    if (object == nullptr || object->Kind() != kVector3D || !object->Visible()) return nullptr;
    auto* scene = dynamic_cast<CDidudVector*>(object);
    return scene != nullptr && scene->objects3d != nullptr ? scene : nullptr;
}

// The scene rectangle the last drawing rasterised into, in the pixels of the scene's own picture.
NRECT SceneShowRect(const CDidudVector& scene, const CRenderVectorInfo& info) {
    return NRECT(static_cast<int>(scene.sceneOffsetX), static_cast<int>(scene.sceneOffsetY),
                 static_cast<int>(scene.rect.w * info.scaleX), static_cast<int>(scene.rect.h * info.scaleY));
}

}  // namespace

TSnapScene FindSnapScene(const CDidudEngine& engine, TAlignPoint p) {
    // Both loops run from the last index down so that the topmost scene wins.
    for (int i = engine.layers.count - 1; i >= 0; --i) {
        const CDidudLayer* layer = engine.LayerAt(i);
        if (layer == nullptr || !layer->TypeVector() || !engine.LayerVisible(i)) continue;
        for (int j = layer->VectorNum() - 1; j >= 0; --j) {
            const CDidudVector* scene = AsScene(layer->Vector(j));
            if (scene == nullptr) continue;
            const NRECT& r = scene->rect;
            // The right and bottom edges are outside: with x = 0 and w = 100, 99.9 hits and 100
            // does not.
            if (p.x >= r.x && p.x < r.x + r.w && p.y >= r.y && p.y < r.y + r.h) return {layer->id, j};
        }
    }
    return {};
}

CDidudVector* SnapSceneObject(const CDidudEngine& engine, const TSnapScene& scene) {
    if (!scene.Valid()) return nullptr;
    for (int i = 0; i < engine.layers.count; ++i) {
        const CDidudLayer* layer = engine.LayerAt(i);
        if (layer == nullptr || layer->id != scene.layerId) continue;
        // The stored index may outlive its object, so it is checked against the present count.
        if (!layer->TypeVector() || scene.objectIndex >= layer->VectorNum()) return nullptr;
        return AsScene(layer->Vector(scene.objectIndex));
    }
    return nullptr;
}

bool PickSceneObject(CDidudVector& scene, TAlignPoint p, const CRenderVectorInfo& info) {
    if (scene.objects3d == nullptr) return false;
    const NRECT show = SceneShowRect(scene, info);
    if (show.w <= 0 || show.h <= 0) return false;
    // Canvas point -> drawing target -> the scene picture, whose origin sits at sceneRect's corner.
    const int x = static_cast<int>(info.ToX(p.x) - scene.sceneRect.x);
    const int y = static_cast<int>(info.ToY(p.y) - scene.sceneRect.y);
    const int index = scene.scene.ObjectIndex(&show, x, y);
    if (index < 0) return false;
    if (index != scene.objects3d->current) scene.objects3d->SelectOnly(index);
    return true;
}

TPerspectiveGuides SceneGuides(const CDidudVector& scene, const CRenderVectorInfo& info) {
    TPerspectiveGuides guides;
    // A zero scale cannot be divided out, so the guides stay empty.
    if (info.scaleX == 0.0 || info.scaleY == 0.0) return guides;
    for (TAlignPoint v : scene.scene.vanishingPoints) {
        // Undoes the drawing's transform: with scale 0.25, originX -25 and moveX 0, tx = 75 gives
        // (75 + 25) / 0.25 = 400.
        const double tx = v.x + scene.sceneRect.x, ty = v.y + scene.sceneRect.y;
        guides.vanishingPoints.push_back(
            {(tx - info.originX) / info.scaleX - info.moveX, (ty - info.originY) / info.scaleY - info.moveY});
    }
    // Both axes share one scale, so screen directions are canvas directions.
    guides.parallelAngles = scene.scene.parallelAngles;
    return guides;
}

}  // namespace vuvo
