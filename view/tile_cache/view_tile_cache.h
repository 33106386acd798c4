// CDidudViewGPU: a cache of 128 x 128 view tiles, each a square of the composited canvas at the mip scale
// of a zoom, for the tile display path. Only missing or changed tiles are rendered; the changed part of a
// tile is recorded so that only it needs drawing again.
//
// A lookup that finds its tile never frees another one: the least recently used tile is given up only when
// a new tile needs an entry and none is empty. A lookup finds its tile wherever it lies in the entries.
//
// The renderer draws the canvas rectangle at the given mip level and scale into a tile or a piece of one;
// the view passes the compositor's raster-only drawing (vector layers come from their own caches).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/geometry/rect.h"
#include "core/image/image32.h"

namespace vuvo {

inline constexpr int kViewTileSize = 128;
// Tiles rendered at once by the threaded form, one compositor slot each.
inline constexpr int kViewTileBatch = 12;

using TViewTileRenderer = std::function<void(CImage32* tile, const NRECT& rect, int level, double scale)>;
// The same on a worker's slot of the compositor (0 to 11; -1 the calling thread's).
using TViewTileSlotRenderer =
    std::function<void(CImage32* tile, const NRECT& rect, int level, double scale, int worker)>;

class CDidudViewGPU {
public:
    struct Entry {
        std::unique_ptr<CImage32> image;
        NRECT key;
        double scale = 1.0;
        uint64_t useStamp = 0;
        NRECT dirty;  // canvas pixels relative to the key's corner; null when clean
    };

    CDidudViewGPU() { Resize(kViewTileSize, kViewTileSize); }

    // ((h / 128) * 4 + 4) * ((w / 128) * 4 + 4) empty entries for a window of w x h.
    void Resize(int w, int h);
    void ClearCache();
    // The tile of canvas square (x, y) at scale, rendered when missing or changed; clean tells whether it
    // was used as cached. Null only when no entry can be had.
    CImage32* GetCache(const TViewTileRenderer& render, int x, int y, int level, double scale, bool* clean);
    // Records a changed canvas rectangle for the tiles of scale: tiles whose square it covers are deleted,
    // the others of that scale grow their dirty part; tiles of other scales overlapping it are deleted.
    void DirtCache(const NRECT& r, double scale);

    // The threaded form of a lookup, in two steps. CandidateCache runs on the calling thread: it answers the
    // entry that must be rendered for tile (x, y) at scale (a missing tile gets an entry and its image here)
    // or -1 when the tile is cached clean or no entry can be had. RasterCacheMT then renders that entry on a
    // worker: whole when it is new or wholly changed, else only its changed part, aligned to whole tile
    // pixels. It touches nothing but the entry's image and changed part.
    int CandidateCache(int x, int y, double scale);
    void RasterCacheMT(const TViewTileSlotRenderer& render, int index, int level, double scale, int worker);

    static int Side(double scale) { return static_cast<int>(kViewTileSize / scale); }
    const Entry* Find(int x, int y, double scale) const;
    int EntryCount() const { return static_cast<int>(entries.size()); }
    int Occupied() const;

    std::vector<Entry> entries;
    uint64_t useCounter = 0;
    int hitRate = 0;

private:
    Entry* FindEntry(int x, int y, double scale);
    Entry* FreeEntry();
    void DirtCell(int cx, int cy, double scale, const NRECT& part);
    void ClearCell(int cx, int cy, int side);
};

}  // namespace vuvo
