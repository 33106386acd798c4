// CDidudViewSC: the scroll cache. It keeps rendered 256 x 256 cells of the composited document, keyed by
// their image position and render scale, so that panning and whole-window redraws reuse what was rendered
// before. A cell covers k x k image pixels, k = (int)(256 / scale), on a grid fixed in image space.
//
// Entries are reused least recently used first. The use clock and the stamps are 64-bit and every filled
// entry can be reused, so caching never stops however long a session runs.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/geometry/rect.h"
#include "core/image/image32.h"

namespace vuvo {

inline constexpr int kScrollCell = 256;
inline constexpr int kScrollBatch = 12;

struct TScrollCache {
    int64_t stamp = 0;
    int x = -999;
    int y = -999;
    double scale = 0.99;
    std::unique_ptr<CImage32> image;
    bool used = false;
    bool Empty() const { return image == nullptr; }
};

// One cell request of a batched fill.
struct TScrollCacheStack {
    TScrollCache* entry = nullptr;
    NRECT rect;
    int level = 0;
    double scale = 1.0;
    int column = 0;
    int row = 0;
    bool hit = false;
    bool none = false;
};

// The number of entries the view keeps for a window of w x h pixels.
inline int ScrollCacheEntriesFor(int w, int h) { return ((w + 512) / 256 * 6 + 12) * ((h + 512) / 256 + 2); }

class CDidudViewSC {
public:
    // n equal to the current count empties every entry; otherwise the entries are made anew. Clock 0.
    void InitScrollCache(int n);
    void ClearScrollCache();
    // Empties the entries whose cells overlap the image rectangle (aligned outward to each entry's cell).
    void ClearScrollCache(int x, int y, int w, int h);
    static void FreeCache(TScrollCache* entry) { entry->image.reset(); }
    void SetScrollCacheUsedFlag(bool used);
    // Finds or assigns the entry of a cell; null when none can be taken. A batched request appends its
    // record to `stack` and never takes an entry found or taken earlier in the same fill.
    TScrollCache* GetScrollCache(const NRECT& cell, int level, double scale, bool* hit, bool batched, int column,
                                 int row);
    // Bytes held by the cell images, the number of filled entries and the entry count.
    int64_t Size(int* used, int* total) const;
    int ScrollCacheMB(int* used, int* total) const { return static_cast<int>(Size(used, total) / 1048576); }

    std::vector<TScrollCache> entries;
    int count = 0;
    int64_t clock = 0;
    int hitRate = 0;
    std::vector<TScrollCacheStack> stack;
};

}  // namespace vuvo
