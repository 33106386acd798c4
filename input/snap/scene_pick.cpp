/*
 * Finds the 3D scene under a canvas point, draws it into a temporary picture, selects the object
 * hit there and derives the perspective guides from the drawing. Drawing has to precede both the
 * hit test and the guides, since they use what it records in the scene.
 */
#include "input/snap/scene_pick.h"

#include <algorithm>
#include <cmath>

#include "core/image/image32.h"
#include "engine/document/engine.h"
#include "vector/object/vector_object.h"
#include "vector/render/render_request.h"

namespace vuvo {

TSnapScene PickSnapSceneAt(CDidudEngine& doc, TAlignPoint p, TPerspectiveGuides* guides) {
    *guides = {};
    const TSnapScene found = FindSnapScene(doc, p);
    CDidudVector* scene = SnapSceneObject(doc, found);
    if (scene == nullptr || scene->rect.w <= 0 || scene->rect.h <= 0) return {};
    CRenderVectorInfo info;
    // A 4096 x 2048 scene gets s = 0.25 and a 1024 x 512 picture; a smaller scene is never
    // enlarged.
    const double s = std::min(1.0, double(kScenePickSide) / std::max(scene->rect.w, scene->rect.h));
    info.scaleX = info.scaleY = s;
    info.originX = -scene->rect.x * s;
    info.originY = -scene->rect.y * s;
    info.collectOutline = true;
    CImage32 target;
    const int w = std::max(1, static_cast<int>(std::ceil(scene->rect.w * s)));
    const int h = std::max(1, static_cast<int>(std::ceil(scene->rect.h * s)));
    if (!target.Resize(w, h)) return found;
    scene->RenderObject(&target, &info);
    // The object under the point becomes current; its vanishing lines come with the next drawing.
    if (PickSceneObject(*scene, p, info)) {
        target.Fill(Bpp32(0u));
        scene->RenderObject(&target, &info);
    }
    *guides = SceneGuides(*scene, info);
    return found;
}

}  // namespace vuvo
