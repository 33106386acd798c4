// The threaded renderer of halftone dots: an 8-bit density image turned into the 1-bit dot image of a
// screen, tile by tile on the worker pool. Every dot tile a worker writes is allocated beforehand on the
// calling thread, and each worker writes only its own tiles, so nothing is locked.
#pragma once

#include <vector>

#include "core/geometry/rect.h"
#include "tiles/screen/halftone.h"
#include "tiles/tile/image_tile.h"

namespace vuvo {

// Tiles rendered at most at once: one batch runs to its end before the next starts.
inline constexpr int kHalftoneBatch = 12;

// What one render did; for the speed figures and for checking the split.
struct THalftoneRenderStats {
    int tiles = 0;                 // dot tiles rendered
    int released = 0;              // dot tiles released because their density is uniformly 0
    std::vector<int> batches;      // tiles in each batch, in order
    bool allocationFailed = false; // some dot tile could not be made (its cell was left empty)
};

// Sizes of the batches that `count` tiles split into, `batch` at most in each (12, 12, 1 for 25).
std::vector<int> HalftoneBatches(int count, int batch = kHalftoneBatch);

// The screen phase: the offset into the screen's period (cell size, doubled for round dots) that anchors
// the dot pattern to the canvas for a layer image whose top-left pixel lies at (ofsx, ofsy) <= 0.
void GetHalftoneOffset(const CHalftoneData& screen, int ofsx, int ofsy, int* sx, int* sy);

// Renders the dot tile (column, row) from a density tile (null: the uniform fill value). Nothing when the
// dot image has no tile there.
void UpdateHalftoneTile(const CHalftoneData& screen, CImageTile1* dots, const CImage8* source, TBpp8 fill, int column,
                        int row, int ofsx, int ofsy);

// Renders the dots of the rectangle (clipped to the dot image, widened to whole tiles). Cells of density
// 0 release their dot tile. workers: pool shares per batch (at least 1, at most the batch). False when a
// dot tile could not be allocated: that cell is left empty, the rest is rendered, and the next whole
// render rebuilds it.
bool RenderHalftone(const CHalftoneData& screen, CImageTile1* dots, const CImageTile8* density, int x, int y, int w,
                    int h, int ofsx, int ofsy, int workers = kHalftoneBatch, THalftoneRenderStats* stats = nullptr);

}  // namespace vuvo
