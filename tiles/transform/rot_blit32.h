// The rotated and scaled blit of the document view: every pixel of a destination rectangle is mapped back
// into the source through a rotation (radians) and a magnification (`scale`, 2 draws the source twice as
// large); (cx, cy) is the source point shown at the centre (W / 2, H / 2, integer halves) of the whole
// destination. `factors`, when not null, scales the column step by its x value and moves the centre by both;
// the row step is not scaled. A negative w or h extends the rectangle the other way; a scale of 0 draws
// nothing.
//
// The walk is integer-only 16.16 fixed point with 32-bit wrapping arithmetic. Without smoothing a position
// inside the source copies its pixel (all four bytes); with smoothing the pixel and its right, lower and
// lower-right neighbours must all lie inside, four equal pixels are copied as they are, and any other block
// is mixed with 8-bit bilinear weights into an opaque pixel. Positions that fail the test leave the
// destination pixel unchanged.
//
// BltRot32MT hands the rows to the worker pool in 16 bands of ceil(h / 16) rows and waits for all of them;
// its result equals BltRot32's. The source and destination must not change until the call returns.
#pragma once

#include "core/image/image32.h"
#include "tiles/geometry/vector2.h"

namespace vuvo {

void BltRot32(CImage32* dst, const CImage32* src, double angle, double scale, bool smooth,
              const CVector2<double>* factors, int x, int y, int w, int h, int cx, int cy);
// The whole destination.
void BltRot32(CImage32* dst, const CImage32* src, double angle, double scale, bool smooth,
              const CVector2<double>* factors, int cx, int cy);

void BltRot32MT(CImage32* dst, const CImage32* src, double angle, double scale, bool smooth,
                const CVector2<double>* factors, int x, int y, int w, int h, int cx, int cy);
void BltRot32MT(CImage32* dst, const CImage32* src, double angle, double scale, bool smooth,
                const CVector2<double>* factors, int cx, int cy);

// The number of bands of BltRot32MT, whatever the number of processors.
inline constexpr int kBltRotWorkers = 16;

}  // namespace vuvo
