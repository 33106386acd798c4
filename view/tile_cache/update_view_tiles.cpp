// The tile form of the window update: the visible tiles are brought into the view-tile cache (only the
// missing or changed ones are rendered) and copied into the work image, which is then turned into the
// window like a CPU update.
#include <algorithm>
#include <cmath>

#include "engine/document/engine.h"
#include "view/draw/view_draw.h"
#include "view/overlay/view_aux.h"
#include "view/tile_cache/view_tile_cache.h"
#include "view/tile_cache/view_tile_display.h"
#include "view/view.h"

namespace vuvo {

void CDidudView::UpdateViewPartGPU3(HWND hwnd, int x, int y, int w, int h, CUpdateViewState& state) {
    const int W = CanvasWidth(), H = CanvasHeight();
    const bool full = IsAll(x, y, w, h);
    if (full) {
        x = 0;
        y = 0;
        w = W;
        h = H;
        images.window->Fill(kViewOuterGrey);
    } else {
        NRECT r(x, y, w, h), c;
        const NRECT canvasRect(0, 0, W, H);
        c.GetAnd(&r, &canvasRect);
        if (c.IsNull()) return;
        x = c.x;
        y = c.y;
        w = c.w;
        h = c.h;
    }
    const TMipInfo mip = info->MipInfo();
    const TCzMz split = GetCzMz(mip.scale, mip.rest, info->zoom);
    cz = split.cz;
    mz = split.mz;
    const bool useWork = mip.rest != 1.0 || info->UseRM();
    if (full) UVResizeViewTmp(images.window.get(), mz);
    CImage32* target = useWork ? images.work.get() : static_cast<CImage32*>(images.window.get());

    const double magnify = info->zoom > 1.0 ? cz : 1.0;
    TViewTileLayout layout;
    PrepareViewTiles(&layout, target->width, target->height, x, y, w, h, W, H, info->viewX, info->viewY, mip.scale,
                     magnify, mz);
    const TViewTileRenderer render = RasterTileRenderer(draw.get(), W, H);
    // The snap marker reads the canvas origin of the tiles here; the vector-layer caches keep theirs.
    const int cacheX = images.vectorCacheX, cacheY = images.vectorCacheY;
    if (MultiThread())
        RasterViewTilesMT(tileCache.get(), RasterTileSlotRenderer(draw.get(), W, H), layout, mip.level, mip.scale);
    else
        RasterViewTiles(tileCache.get(), render, layout, mip.level, mip.scale);
    const NRECT drawn = ComposeViewTiles(tileCache.get(), render, layout, mip.level, mip.scale, magnify, target);

    // The grid over the tiles drawn, placed on the canvas origin as the CPU update places it.
    images.overlayOriginX = target->width * 0.5 - W * 0.5 * mip.scale * magnify + info->viewX / mz;
    images.overlayOriginY = target->height * 0.5 - H * 0.5 * mip.scale * magnify + info->viewY / mz;
    images.overlayTargetX = images.overlayTargetY = 0;
    // Tiles reach past the canvas's edges; the grid stops at them.
    const NRECT shown(static_cast<int>(std::floor(images.overlayOriginX)),
                      static_cast<int>(std::floor(images.overlayOriginY)),
                      static_cast<int>(std::ceil(W * mip.scale * magnify)),
                      static_cast<int>(std::ceil(H * mip.scale * magnify)));
    NRECT grid;
    grid.GetAnd(&drawn, &shown);
    // Drawn into a copy of that part alone, so that no line falls beyond it.
    CImage32 part;
    if (!grid.IsNull() && part.Resize(grid.w, grid.h)) {
        part.Blt(0, 0, target, grid.x, grid.y, grid.w, grid.h);
        images.overlayOriginX -= grid.x;
        images.overlayOriginY -= grid.y;
        const NRECT clip(0, 0, grid.w, grid.h);
        aux->DrawGrid(&part, &clip);
        // The snap marker, placed on the canvas origin of the tiles.
        images.vectorCacheX = layout.originX - grid.x;
        images.vectorCacheY = layout.originY - grid.y;
        aux->DrawBrushSnapGPU(&part, &clip);
        images.overlayOriginX += grid.x;
        images.overlayOriginY += grid.y;
        target->Blt(grid.x, grid.y, &part, 0, 0, grid.w, grid.h);
    }
    images.vectorCacheX = cacheX;
    images.vectorCacheY = cacheY;

    if (useWork) UVTmpToDest(images.window.get(), x, y, w, h, full, state);
    UVPostProcess(hwnd, x, y, w, h, full, state);
}

}  // namespace vuvo
