// The frame every filter of algorithms/ works in: which rectangle of a tiled image to filter, through which
// selection mask, and whom to tell about progress.
//
// The selection is a plain 8-bit tiled mask (0 not selected, 255 fully selected, values between partly
// selected) read at (x + maskOffsetX, y + maskOffsetY) for an image pixel (x, y); a null mask filters the
// whole area at full strength. Mask positions outside the mask image count as not selected.
//
// Threads: filters that split by rows or by tile strips hand their bands to RunWorkers; each band only
// writes the cells it owns, so no tile is made by two workers. The number of workers never changes a
// result. Progress reports and the cancel test happen on the calling thread only.
#pragma once

#include "core/dialog/progress.h"
#include "core/geometry/rect.h"
#include "tiles/tile/image_tile.h"

namespace vuvo {

// A plain record filled by the caller; start from the default (no callback, null area, no mask).
struct CFilterInfo {
    TProgressCallback callback = nullptr;
    NRECT area;                   // in the filtered image's coordinates; clipped by each filter
    CImageTile8* mask = nullptr;  // the selection, or null for everything
    int maskOffsetX = 0;
    int maskOffsetY = 0;
};

// The tiles an area touches: first column and row (area.x / 128, area.y / 128, truncating toward zero) and
// the counts across and down ((w + 127) / 128 + 2 and (h + 127) / 128 + 2: the two extra tiles cover an
// area that does not start on a tile boundary). Callers skip tiles outside the image.
void GetFilterRange(const NRECT* area, int& column, int& row, int& across, int& down);

// Workers a filter may use: n > 0 caps it at n, 0 means one per processor (the default). Never more than
// the twelve row caches of a tiled image.
void SetFilterWorkerCount(int n);
int FilterWorkerCount();

}  // namespace vuvo
