/*
 * Builds the picture of an image rectangle out of cached tiles in three steps. PrepareViewTiles
 * lists the tiles as two parallel lists, canvas squares and their places in the target; a raster
 * step then brings the squares into the cache and stores the hit rate; ComposeViewTiles looks each
 * one up again and copies it. The steps must be given the same level and scale, since the scale is
 * part of the cache key. A tile that lost its entry after the raster step is rendered again during
 * composition, so a small cache costs time but leaves no hole.
 */
#include "view/tile_cache/view_tile_display.h"

#include <algorithm>
#include <cmath>

#include "platform/threads.h"
#include "view/draw/view_draw.h"

namespace vuvo {

TViewTileRenderer RasterTileRenderer(CDidudViewDraw* draw, int canvasW, int canvasH) {
    const TViewTileSlotRenderer slot = RasterTileSlotRenderer(draw, canvasW, canvasH);
    return [slot](CImage32* tile, const NRECT& rect, int level, double scale) { slot(tile, rect, level, scale, -1); };
}

// The returned function keeps the bare draw pointer, so draw must outlive it. The rectangle may be
// a whole tile or a changed piece of one; the edges are measured from its own corner, so both get
// the right grey.
TViewTileSlotRenderer RasterTileSlotRenderer(CDidudViewDraw* draw, int canvasW, int canvasH) {
    return [draw, canvasW, canvasH](CImage32* tile, const NRECT& rect, int level, double scale, int worker) {
        draw->DrawCanvas(tile, rect, level, scale, true, worker, 0);
        // Tile pixels past the canvas edges.
        const int right = std::max(0, static_cast<int>(std::ceil((canvasW - rect.x) * scale)));
        const int bottom = std::max(0, static_cast<int>(std::ceil((canvasH - rect.y) * scale)));
        for (int y = 0; y < tile->height; ++y) {
            // Rows below the canvas are grey from column 0, others from the right edge on. With a
            // canvas 1000 wide at scale 1, the tile at x = 896 has right = 104 and columns 104 to
            // 127 turn grey.
            const int from = y >= bottom ? 0 : std::min(right, tile->width);
            for (int x = from; x < tile->width; ++x) tile->PixelSetNC(x, y, kViewOuterGrey);
        }
    };
}

void PrepareViewTiles(TViewTileLayout* layout, int targetW, int targetH, int x, int y, int w, int h, int canvasW,
                      int canvasH, double viewX, double viewY, double scale, double magnify, double rest) {
    layout->canvasTiles.clear();
    layout->screenTiles.clear();
    const int side = CDidudViewGPU::Side(scale);
    // Leaves both lists empty and the origin as it was.
    if (side <= 0 || w <= 0 || h <= 0 || !(rest > 0.0)) return;
    NRECT r(x, y, w, h);
    r.Align(side);
    // Tile indexes, the end ones exclusive. With side 128, x = 300 and w = 100 align to 256..512,
    // giving columns 2 and 3.
    const int j0 = r.x / side, i0 = r.y / side;
    const int j1 = (r.x + r.w) / side, i1 = (r.y + r.h) / side;
    // Puts the canvas centre on the target centre, then adds the scroll. A target 1000 wide and a
    // canvas of 800 at scale 0.5 give 500 - 200 = 300.
    const int ox = static_cast<int>(targetW * 0.5 - canvasW * 0.5 * scale * magnify + viewX / rest);
    const int oy = static_cast<int>(targetH * 0.5 - canvasH * 0.5 * scale * magnify + viewY / rest);
    layout->originX = ox;
    layout->originY = oy;
    // Rounded up while positions are truncated, so neighbours may overlap but never leave a gap:
    // at magnify 1.3 the tiles are 167 wide and start at 0, 166 and 332.
    const int n = static_cast<int>(std::ceil(kViewTileSize * magnify));
    for (int i = i0; i < i1; ++i)
        for (int j = j0; j < j1; ++j) {
            const int sx = ox + static_cast<int>(kViewTileSize * j * magnify);
            const int sy = oy + static_cast<int>(kViewTileSize * i * magnify);
            if (sx + n < 0 || sy + n < 0 || sx >= targetW || sy >= targetH) continue;
            layout->screenTiles.emplace_back(sx, sy, n, n);
            layout->canvasTiles.emplace_back(j * side, i * side, side, side);
        }
}

int RasterViewTiles(CDidudViewGPU* cache, const TViewTileRenderer& render, const TViewTileLayout& layout,
                    int level, double scale) {
    if (layout.canvasTiles.empty()) return 0;
    int hits = 0;
    for (const NRECT& t : layout.canvasTiles) {
        bool clean = false;
        cache->GetCache(render, t.x, t.y, level, scale, &clean);
        // A changed tile that had to be redrawn counts as a miss.
        hits += clean;
    }
    cache->hitRate = hits * 100 / static_cast<int>(layout.canvasTiles.size());
    return cache->hitRate;
}

int RasterViewTilesMT(CDidudViewGPU* cache, const TViewTileSlotRenderer& render, const TViewTileLayout& layout,
                      int level, double scale) {
    if (layout.canvasTiles.empty()) return 0;
    int hits = 0;
    // Entries to render, chosen here before any worker starts. A tile can lose its entry to a later tile of
    // the same update when the cache is smaller than the update; it is then left to the composition.
    std::vector<int> jobs;
    // For each entry, the position of its job in jobs, or -1.
    std::vector<int> jobOf(cache->entries.size(), -1);
    for (const NRECT& t : layout.canvasTiles) {
        const int index = cache->CandidateCache(t.x, t.y, scale);
        if (index < 0) {
            // -1 means either cached clean or no entry to be had; only the first is a hit, and
            // Find tells them apart.
            hits += cache->Find(t.x, t.y, scale) != nullptr;
            continue;
        }
        int& slot = jobOf[static_cast<size_t>(index)];
        // The entry was handed to a later tile, so its earlier job is cancelled; otherwise two
        // workers could render into the same image at once.
        if (slot >= 0) jobs[static_cast<size_t>(slot)] = -1;
        slot = static_cast<int>(jobs.size());
        jobs.push_back(index);
    }
    // Done only after the loop, because jobOf holds positions that erasing would shift.
    std::erase(jobs, -1);
    for (size_t b = 0; b < jobs.size(); b += kViewTileBatch) {
        const int n = static_cast<int>(std::min<size_t>(kViewTileBatch, jobs.size() - b));
        RunBands(
            n,
            [&](int band, int worker) {
                // b is captured by reference, so a batch has to be finished before the loop moves
                // on. Thirty jobs run as 12, 12 and 6.
                cache->RasterCacheMT(render, jobs[b + static_cast<size_t>(band)], level, scale, worker);
            },
            kViewTileBatch);
    }
    cache->hitRate = hits * 100 / static_cast<int>(layout.canvasTiles.size());
    return cache->hitRate;
}

namespace {

// Nearest-pixel enlargement of a tile onto (sx, sy, n, n) of the target, clipped, row by row.
void StretchTile(const CImage32& tile, CImage32* target, int sx, int sy, int n) {
    const int x0 = std::max(0, sx), x1 = std::min(target->width, sx + n);
    const int y0 = std::max(0, sy), y1 = std::min(target->height, sy + n);
    for (int y = y0; y < y1; ++y) {
        // The product is taken in 64 bits so that a large enlargement cannot overflow. With n =
        // 167, the last row 166 maps to 166 * 128 / 167 = 127.
        const int ty = std::min(tile.height - 1, static_cast<int>(static_cast<int64_t>(y - sy) * tile.height / n));
        for (int x = x0; x < x1; ++x) {
            const int tx = std::min(tile.width - 1, static_cast<int>(static_cast<int64_t>(x - sx) * tile.width / n));
            target->PixelSetNC(x, y, tile.PixelGetNC(tx, ty));
        }
    }
}

}  // namespace

NRECT ComposeViewTiles(CDidudViewGPU* cache, const TViewTileRenderer& render, const TViewTileLayout& layout,
                       int level, double scale, double magnify, CImage32* target) {
    NRECT drawn;
    const NRECT whole(0, 0, target->width, target->height);
    for (size_t k = 0; k < layout.canvasTiles.size() && k < layout.screenTiles.size(); ++k) {
        const NRECT& c = layout.canvasTiles[k];
        const NRECT& s = layout.screenTiles[k];
        bool clean = false;
        // The pointer is used up before the next lookup, which may free this tile to make room.
        const CImage32* tile = cache->GetCache(render, c.x, c.y, level, scale, &clean);
        if (tile == nullptr) continue;
        if (magnify <= 1.0)
            target->Blt(s.x, s.y, tile);
        else
            StretchTile(*tile, target, s.x, s.y, s.w);
        NRECT part;
        part.GetAnd(&s, &whole);
        drawn.Add(&part);
    }
    return drawn;
}

}  // namespace vuvo
