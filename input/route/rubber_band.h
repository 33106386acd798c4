// The rubber band of the drag or point entry in progress, in window pixels, for the overlay to draw over
// the view after each move: recomputed from the stored canvas points every time, so an edge scroll keeps it
// on the canvas.
#pragma once

#include <vector>

#include "tiles/geometry/vector2.h"

namespace vuvo {

class CDidudEvent;

struct TRubberBand {
    enum class Kind { None, Line, Polyline, Polygon };
    Kind kind = Kind::None;
    std::vector<CVector2<double>> points;  // window pixels
};

TRubberBand RubberBandOf(const CDidudEvent& e);

}  // namespace vuvo
