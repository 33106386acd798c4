// The path tool's rubber band on a vector layer: the objects with an anchor inside the released rectangle
// are selected, added or toggled; when nothing ends up selected, the object under the rectangle's corner,
// or else the one whose anchor lies nearest its centre, is selected, so a click always selects something.
// Only selection flags change: nothing is recorded in the history.
#pragma once

#include "operations/frame/operation_context.h"

namespace vuvo {

// Maps between the view's window pixels and canvas pixels; the input dispatcher hands its view's maps
// (CDidudViewInfo::ImageToClient and ClientToImage). The plain form is the identity.
class PathRectMapping {
public:
    virtual ~PathRectMapping() = default;
    virtual void ImageToClient(double ix, double iy, double* x, double* y) const {
        *x = ix;
        *y = iy;
    }
    virtual void ClientToImage(double x, double y, double* ix, double* iy) const {
        *ix = x;
        *iy = y;
    }
};

enum TPathRectMode : int { kPathRectNew = 0, kPathRectAdd = 1, kPathRectToggle = 2 };

// The rectangle in window pixels of the view (width and height may be negative), mapped through map. The
// edit lock makes it return at once.
void EventPathRect(const COperationContext& context, const PathRectMapping& map, int x, int y, int w, int h,
                   int mode);

}  // namespace vuvo
