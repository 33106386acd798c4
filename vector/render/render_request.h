// The request for drawing one vector object into a target image, and the outline cache that the two
// drawing calls share. A document point (x, y) goes to the target point
// (originX + (x + moveX) * scaleX, originY + (y + moveY) * scaleY).
#pragma once

#include <vector>

#include "tiles/geometry/vector2.h"

namespace vuvo {

struct TVectorRenderRequest;

struct CRenderVectorInfo {
    double originX = 0.0;
    double originY = 0.0;
    double scaleX = 1.0;
    double scaleY = 1.0;
    int aaMode = 0;               // 1 always anti-aliased, 2 never, else the object's own flag
    bool collectOutline = false;  // rebuild the cache's document-space outline (and a scene's vanishing points)
    double moveX = 0.0;
    double moveY = 0.0;
    bool forOutput = false;       // leave out the on-screen guides of templates and 3D scenes
    bool skipText = false;
    bool frameGuides = false;
    int guideMarginX = 0;
    int guideMarginY = 0;
    int selectedVertex = -1;

    double ToX(double x) const { return originX + (x + moveX) * scaleX; }
    double ToY(double y) const { return originY + (y + moveY) * scaleY; }
};

// The engine's request in the object's own terms: its offset is the translation after scaling.
CRenderVectorInfo RenderInfoFrom(const TVectorRenderRequest& request);

struct CDidudVectorCache {
    CPointList outline;                 // document space (plus the move), for handles and anchors
    CPointList edge;                    // target pixels
    std::vector<CPointList> contours;   // a panel frame's inner line, then its outline; target pixels
};

}  // namespace vuvo
