// Where a document lands on the paper: one geometry that the print and its preview both take, so the
// preview shows what the printer gets.
//
// Device pixels count from the paper's corner ("page") or from the printable corner, the origin of a job
// ("job"; the page position less the unprintable margin). Each axis has its own scale, the printer's
// resolution on that axis over the document's: one document pixel covers scaleX x scaleY printer dots.
#pragma once

#include "core/dialog/print_layout.h"
#include "core/geometry/rect.h"

namespace vuvo {

// The placements of the position list.
enum TPrintPosition : int {
    kPrintUpperLeft = 0,  // the image's corner at the printable corner
    kPrintCenter = 1,     // centred on the printable area
};

struct TPrintGeometry {
    double scaleX = 0.0;
    double scaleY = 0.0;
    // Printed size: the document's size times the scale, rounded down; 0 for a geometry that cannot print.
    int width = 0;
    int height = 0;
    int pageX = 0;
    int pageY = 0;
    int jobX = 0;
    int jobY = 0;
    // Both scales exactly 1: printed band by band at the device's resolution.
    bool deviceScale = false;
    bool Valid() const { return width > 0 && height > 0; }
};

// A document of docWidth x docHeight pixels at docDpi on the printer of info; any position but
// kPrintCenter is the upper left. Empty (not Valid) when a resolution or a size is not positive.
TPrintGeometry PrintGeometry(const CPrintOutInfo& info, int docWidth, int docHeight, int docDpi, int position);

struct TPreviewGeometry {
    // The paper fitted into the preview surface, centred in it.
    NRECT paper;
    // Paper-image pixels per device pixel, on each axis.
    double scaleX = 0.0;
    double scaleY = 0.0;
    // The printed image inside the paper image (at least 1 x 1).
    NRECT image;
};

// The preview of print on a surfaceWidth x surfaceHeight surface.
TPreviewGeometry PreviewGeometry(const CPrintOutInfo& info, const TPrintGeometry& print, int surfaceWidth,
                                 int surfaceHeight);

// The four lines that outline a rectangle (l, t, w, h): right r = l + max(w - 1, 1), bottom b = t +
// max(h - 1, 1); top (l, t)-(r, t), bottom (l, b)-(r, b), left (l, t + 1)-(l, b - 1), right (r, t + 1)-(r, b - 1),
// each with both ends drawn. These are the lines, as x1, y1, x2, y2.
struct TOutlineLine {
    int x1, y1, x2, y2;
};
void OutlineLines(const NRECT& r, TOutlineLine out[4]);

}  // namespace vuvo
