// Clipping of blit, stretched blit, fill and line requests against the sizes of their images. Every
// caller clips once here and then hands whole rows to the row functions (core/blt_row.h), which trust
// their arguments. Each function changes its record in place and answers whether anything is left to draw.
#pragma once

#include "core/geometry/rect.h"

namespace vuvo {

struct TClipSize {
    int width;
    int height;
};

// A blit of the w x h area at (sx, sy) of the source to (dx, dy) of the destination.
struct TClipBltInfo {
    int sx, sy, w, h, dx, dy;
};

// A stretched blit of the sw x sh source area at (sx, sy) onto the dw x dh destination area at (dx, dy).
// The clipper fills in the steps: source pixels per destination pixel.
struct TClipBltStrInfo {
    double sx, sy, sw, sh;
    double dx, dy, dw, dh;
    double stepX, stepY;
};

struct TClipFillInfo {
    int x, y, w, h;
};

// The source area is first cut to the source image (a negative source start moves the destination by
// the same amount), then to the destination. Sums are taken in 64 bits.
bool ClipBltInfo(const TClipSize* source, const TClipSize* destination, TClipBltInfo* r);

// The steps are fixed from the unclipped sizes, so clipping never changes the scale. The destination
// start keeps its fraction; the width and height are rounded up to whole pixels, and the source start
// moves back by the fraction times the step so that the first whole destination pixel samples the right
// place.
bool ClipBltStrInfo(const TClipSize* source, const TClipSize* destination, TClipBltStrInfo* r);

bool ClipFillInfo(const TClipSize* size, TClipFillInfo* r);

// Cuts a segment on its major axis to [left, left + width] or [top, top + height] of rect (the far edge is
// one past the last pixel and is itself the cut). The minor coordinate may still lie outside: line drawers
// test each pixel. The ends are swapped so that the major coordinate increases; swapped reports it, and
// xMajor whether x is the major axis.
bool ClipLine(double& x1, double& y1, double& x2, double& y2, const NRECT* rect, bool* swapped, bool* xMajor);

}  // namespace vuvo
