// The pass engine of the blurs: one horizontal or vertical pass, Gaussian or running-sum box, over the
// clipped area of a 32-bit or 8-bit tiled image. Horizontal passes are split into bands of tile rows and
// vertical passes into strips of one tile column, so each band writes only cells of its own.
#pragma once

#include "algorithms/filter_detail.h"

namespace vuvo::blur_detail {

// Where a pass places its progress: percent = base + span * lines done / lines.
struct CPassProgress {
    filter_detail::CFilterRun* run = nullptr;
    double base = 0.0;
    double span = 0.0;
};

// Gaussian passes with the kernel of s (count >= 0). False when stopped.
template <class Tiled>
bool GaussPassX(const NRECT& area, const Tiled& src, Tiled& dst, double s, const CPassProgress& progress);
template <class Tiled>
bool GaussPassY(const NRECT& area, const Tiled& src, Tiled& dst, double s, const CPassProgress& progress);
// Box passes of radius r >= 1.
template <class Tiled>
bool BoxPassX(const NRECT& area, const Tiled& src, Tiled& dst, int r, const CPassProgress& progress);
template <class Tiled>
bool BoxPassY(const NRECT& area, const Tiled& src, Tiled& dst, int r, const CPassProgress& progress);

// Single lines (the line forms of the interface): columns or rows start .. end - 1 of one row or column.
template <class Tiled>
void BoxLineX(int row, int start, int end, int r, const Tiled& src, Tiled& dst);
template <class Tiled>
void BoxLineY(int column, int start, int end, int r, const Tiled& src, Tiled& dst);

}  // namespace vuvo::blur_detail
