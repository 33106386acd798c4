// Readable rectangles in test failure messages.
#pragma once

#include <ostream>

#include "core/geometry/rect.h"

namespace vuvo {

inline void PrintTo(const NRECT& r, std::ostream* os) {
    *os << "(" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << ")";
}

}  // namespace vuvo
