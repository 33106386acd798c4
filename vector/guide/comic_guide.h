// CDidudComicGuide: manuscript paper (finished size, inner frame, bleed, single page or spread) and the
// crop marks it draws into a tiled image. The document keeps these values in its core; LoadFrom and
// StoreTo carry them between the core's fields and this record.
#pragma once

#include <vector>

#include "tiles/geometry/vector2.h"
#include "tiles/tile/image_tile.h"

namespace vuvo {

class CDidudCore;

// One line of a crop mark (each mark is drawn as two such lines one pixel apart).
struct TCropLine {
    double x0, y0, x1, y1;
};

class CDidudComicGuide {
public:
    bool visible = false;   // read by no operation here
    bool enabled = false;   // read by no operation here
    bool spread = false;
    double cutSize = 0.3;
    double innerWidth = 5.0;
    double innerHeight = 5.0;
    double outerWidth = 10.0;
    double outerHeight = 10.0;
    double pageGap = 0.0;

    // The finished size from the document's canvas; the inner frame 3 cm smaller (at least 0.1 cm).
    void Init(const CDidudCore* core);
    // The marks for an image of w x h pixels at dpi: each mark is its first line (the second is the same
    // one pixel further down or right).
    std::vector<TCropLine> Marks(int w, int h, int dpi) const;
    // Draws every mark in opaque black.
    void DrawTombo(CImageTile32& image, int dpi) const;

    void LoadFrom(const CDidudCore& core);
    void StoreTo(CDidudCore* core) const;
};

}  // namespace vuvo
