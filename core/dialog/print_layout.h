// CPrintOutInfo: the page geometry of a printer, from its device capabilities, and where a one-page print
// of an image goes. Lengths are in device pixels unless a name says inches or centimetres. The printable
// area is the page less the left and top margin taken on both sides (the right and bottom margins are
// assumed equal to them).
#pragma once

#include "core/geometry/rect.h"

namespace vuvo {

// What a printer reports of itself.
struct TPrinterCaps {
    int dpiX = 0;
    int dpiY = 0;
    int pageWidth = 0;   // physical page, device pixels
    int pageHeight = 0;
    int offsetX = 0;     // unprintable margin at the left and top
    int offsetY = 0;
};

class CPrintOutInfo {
public:
    int dpiX = 0;
    int dpiY = 0;
    int pageWidth = 0;
    int pageHeight = 0;
    double pageWidthInch = 0.0;
    double pageHeightInch = 0.0;
    double pageWidthCm = 0.0;
    double pageHeightCm = 0.0;
    int offsetX = 0;
    int offsetY = 0;
    double offsetXInch = 0.0;
    double offsetYInch = 0.0;
    double offsetXCm = 0.0;
    double offsetYCm = 0.0;
    int printWidth = 0;
    int printHeight = 0;
    double printWidthInch = 0.0;
    double printHeightInch = 0.0;
    double printWidthCm = 0.0;
    double printHeightCm = 0.0;

    // Fills every field from the capabilities. A resolution of 0 or less gives 0 for the lengths in
    // inches and centimetres on that axis. Answers true.
    bool SetCaps(const TPrinterCaps& caps);
    // Where a width x height image is printed as large as it fits on the page: the largest rectangle of
    // its aspect ratio inside printWidth x printHeight, placed at (offsetX, offsetY). Null for an empty
    // image or page.
    NRECT PrintMaxRect(int width, int height) const;
};

}  // namespace vuvo
