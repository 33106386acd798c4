// The 3D perspective ruler's scene: placing the ruler picks the 3D scene object under the pointer (the snap
// scene) and, inside it, the 3D object under the pointer, which becomes the scene's current object; strokes
// then follow that object's vanishing points and screen-parallel edges. The scene records both in the pixels
// of its last drawing; the render request of that drawing maps them to and from canvas pixels.
#pragma once

#include <cstdint>

#include "engine/snap/align.h"
#include "input/snap/brush_ruler.h"
#include "vector/render/render_request.h"

namespace vuvo {

class CDidudEngine;
class CDidudVector;

// The snap scene: the layer (by id, which survives reordering) and the object's index in it.
struct TSnapScene {
    int32_t layerId = -1;
    int objectIndex = -1;

    bool Valid() const { return layerId >= 0 && objectIndex >= 0; }
    friend bool operator==(const TSnapScene&, const TSnapScene&) = default;
};

// The topmost visible 3D scene object of a visible vector layer whose rectangle holds canvas point p.
TSnapScene FindSnapScene(const CDidudEngine& engine, TAlignPoint p);
// The scene object a snap scene names, or null when it is gone (layer deleted, object removed or changed).
CDidudVector* SnapSceneObject(const CDidudEngine& engine, const TSnapScene& scene);

// Picks the 3D object under canvas point p in the scene as drawn last with info, and makes it the current and
// only selected object. False when no object lies there; the selection then stays.
bool PickSceneObject(CDidudVector& scene, TAlignPoint p, const CRenderVectorInfo& info);

// The guides of the scene's current object in canvas pixels, from its last drawing with info.
TPerspectiveGuides SceneGuides(const CDidudVector& scene, const CRenderVectorInfo& info);

}  // namespace vuvo
