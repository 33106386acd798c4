// CDisplayList: the rectangles of the connected monitors in virtual-desktop pixels, in the order the
// system lists them, so the program can keep a window on a screen that is still there.
#pragma once

#include <vector>

#include "core/geometry/rect.h"

namespace vuvo {

class CDisplayList {
public:
    // Empties the list, then lists every monitor; answers true.
    bool ListUpDisplay();
    // True when the list is empty or a monitor contains the point.
    bool IsInsideDisplay(int x, int y) const;
    int Num() const { return static_cast<int>(rects_.size()); }
    // The null rectangle outside 0 .. Num() - 1.
    NRECT Rect(int index) const;
    // Monitors are listed without a device context: always null.
    void* Device(int index) const;

private:
    std::vector<NRECT> rects_;
    std::vector<void*> devices_;
};

}  // namespace vuvo
