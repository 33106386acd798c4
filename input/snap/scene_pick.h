// The 3D ruler's set-up press: the snap scene under a canvas point, the 3D object under it made current,
// and that object's perspective guides in canvas pixels. The scene is drawn once more for the pick at a
// bounded size of its own, so a huge scene costs no huge image and the guides do not depend on the view.
#pragma once

#include "input/snap/brush_ruler.h"
#include "input/snap/scene_snap.h"

namespace vuvo {

// The longest side of the picture the pick draws the scene into.
inline constexpr int kScenePickSide = 1024;

// No scene under p (beside every scene, or on a hidden layer): an invalid scene and empty guides.
TSnapScene PickSnapSceneAt(CDidudEngine& doc, TAlignPoint p, TPerspectiveGuides* guides);

}  // namespace vuvo
