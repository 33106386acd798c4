// The tile display path: the view is assembled from the cached view tiles instead of rendering the visible
// piece of the canvas on every update.
//
// Tiles hold only the raster layers. A vector layer is drawn from its own cache, which follows the window
// (its position moves with every scroll and its content with every redraw), so a tile holding it would
// show it where it was when the tile was made and never be told it changed.
#pragma once

#include <vector>

#include "core/geometry/rect.h"
#include "core/image/image32.h"
#include "view/tile_cache/view_tile_cache.h"

namespace vuvo {

class CDidudViewDraw;

// Renders the canvas square through the compositor with vector layers left out, and paints grey the part
// of the tile beyond the canvas's right and bottom edges (canvasW x canvasH image pixels).
TViewTileRenderer RasterTileRenderer(CDidudViewDraw* draw, int canvasW, int canvasH);
// The same on the compositor's slot of a worker.
TViewTileSlotRenderer RasterTileSlotRenderer(CDidudViewDraw* draw, int canvasW, int canvasH);

struct TViewTileLayout {
    std::vector<NRECT> canvasTiles;  // canvas squares of the tiles, (j * side, i * side, side, side)
    std::vector<NRECT> screenTiles;  // where each lands in the target image
    int originX = 0;                 // target position of the canvas origin
    int originY = 0;
};

// Lists the tiles of the image rectangle (x, y, w, h) that fall into a target of targetW x targetH, for a
// canvas of canvasW x canvasH shown at the mip scale, magnified by `magnify` and scrolled by (viewX, viewY)
// window pixels at the remaining scale `rest`.
void PrepareViewTiles(TViewTileLayout* layout, int targetW, int targetH, int x, int y, int w, int h, int canvasW,
                      int canvasH, double viewX, double viewY, double scale, double magnify, double rest);

// Brings every listed tile into the cache; returns the percentage found clean (0 for no tiles).
int RasterViewTiles(CDidudViewGPU* cache, const TViewTileRenderer& render, const TViewTileLayout& layout,
                    int level, double scale);
// The same with the missing and changed tiles rendered on the worker pool, in batches of up to twelve (one
// compositor slot each); only the changed part of a changed tile is rendered again.
int RasterViewTilesMT(CDidudViewGPU* cache, const TViewTileSlotRenderer& render, const TViewTileLayout& layout,
                      int level, double scale);

// Copies the cached tiles into the target (1:1, or enlarged pixel by pixel when magnify > 1) and returns
// the union of the screen rectangles drawn, clipped to the target.
NRECT ComposeViewTiles(CDidudViewGPU* cache, const TViewTileRenderer& render, const TViewTileLayout& layout,
                       int level, double scale, double magnify, CImage32* target);

}  // namespace vuvo
