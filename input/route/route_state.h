// The running drag of a tool route: where it started, what it collected and what a cancel has to undo.
#pragma once

#include <memory>
#include <vector>

#include "tiles/geometry/vector2.h"

namespace vuvo {

class CVectorObject;

struct TRouteState {
    // Image point of the press, snapped where the tool snaps.
    double startX = 0.0, startY = 0.0;
    // The previous image point of the drag (layer and part moves add the difference).
    double prevX = 0.0, prevY = 0.0;
    // The lasso's outline.
    std::vector<CVector2<double>> lasso;
    // Hand and rotation drags: the view as it was at the press.
    double viewX = 0.0, viewY = 0.0, rot = 0.0;
    // Zoom drags: the accumulated distance, and whether the pointer went beyond the click threshold.
    double zoomAccum = 0.0;
    bool zoomDragged = false;
    // Move drags: the drag offset applied so far.
    double moveX = 0.0, moveY = 0.0;
    // Transform drags: the handle pressed (-1 inside, -2 outside the frame) and the values at the press.
    int handle = -1;
    double ofsX = 0.0, ofsY = 0.0, zoomX = 1.0, zoomY = 1.0;
    // A double click finished something: the next press and its release do nothing.
    bool swallow = false;
    bool swallowRelease = false;
    // A text dialog opened from a double click: no text is added until the next real press.
    bool afterTextPopup = false;
    // A vector object's handle drag: the object as it was at the press, its layer and index.
    std::shared_ptr<CVectorObject> vectorCopy;
    int vectorLayer = -1, vectorIndex = -1, vertex = -1;
    // The handle drag bends the whole line about the point pressed.
    bool lineTransform = false;
    // A rotation drag of vector objects: its centre and the angle applied so far.
    double rotCX = 0.0, rotCY = 0.0, rotSum = 0.0;
    // A brush-size drag: the working size at the press.
    double brushSize = 0.0;
    // The navigator is being dragged.
    bool naviDrag = false;
};

}  // namespace vuvo
