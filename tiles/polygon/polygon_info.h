// CPolygonInfo: the options of a polygon fill and the dirty rectangle it grows, shared by the fills into
// plain and tiled images. Callers set the first two flags together, from one anti-aliasing setting.
#pragma once

#include "core/geometry/rect.h"

namespace vuvo {

struct CPolygonInfo {
    // Span ends get fractional coverage instead of being rounded to whole pixels.
    bool antiAliased = false;
    // Every pixel row is sampled on four sub-rows and their coverages averaged.
    bool fourSubRows = false;
    // Rows with y % 2 == 1 are left out; the remainder keeps the sign of y, so negative odd rows are drawn.
    bool skipOddRows = false;
    // Grown (never cleared) by the fills to cover the pixels they touched; null until then.
    NRECT dirty;

    bool SkipsRow(int y) const { return skipOddRows && y % 2 == 1; }

    friend bool operator==(const CPolygonInfo&, const CPolygonInfo&) = default;
};

}  // namespace vuvo
