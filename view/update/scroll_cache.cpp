/*
 * Manages the entries of the scroll cache: it finds a cell by position and exact scale, or assigns
 * it an entry, but leaves the drawing to the caller. A shared clock stamps each use, and the
 * lowest stamp is replaced first. During a batched fill the used flags reserve entries already
 * handed out, and each request leaves a record in the stack, so the flags have to be cleared
 * before a new fill starts.
 */
#include "view/update/scroll_cache.h"

#include <cmath>

namespace vuvo {
namespace {

// The used flag is left alone, so an entry emptied during a fill stays reserved for it.
void Empty(TScrollCache* entry) {
    entry->image.reset();
    entry->stamp = 0;
    entry->x = -999;
    entry->y = -999;
    entry->scale = 0.99;
}

// Truncated to whole image pixels: scale 0.75 gives 341.
int CellSide(double scale) { return static_cast<int>(kScrollCell / scale); }

}  // namespace

void CDidudViewSC::InitScrollCache(int n) {
    if (n < 0) n = 0;
    if (n != count) {
        // Entry pointers handed out earlier, those in the stack included, do not survive a change
        // of count.
        entries.clear();
        entries.resize(static_cast<size_t>(n));
        count = n;
    }
    for (TScrollCache& entry : entries) Empty(&entry);
    clock = 0;
}

void CDidudViewSC::ClearScrollCache() {
    clock = 0;
    for (TScrollCache& entry : entries) Empty(&entry);
}

void CDidudViewSC::ClearScrollCache(int x, int y, int w, int h) {
    for (TScrollCache& entry : entries) {
        if (entry.x == -999 || entry.Empty()) continue;
        const int k = CellSide(entry.scale);
        if (k <= 0) continue;
        NRECT r(x, y, w, h);
        // Cell corners lie on a grid of k, so after aligning, testing the corner is enough to find
        // an overlap. With k = 256, a change at x = 300, 10 wide, covers 256..512 and hits the
        // cell at 256.
        r.Align(k, k);
        if (entry.x >= r.x && entry.x < r.x + r.w && entry.y >= r.y && entry.y < r.y + r.h) Empty(&entry);
    }
}

void CDidudViewSC::SetScrollCacheUsedFlag(bool used) {
    for (TScrollCache& entry : entries) entry.used = used;
}

// A non-null result with hit false is an entry whose image the caller must still render.
TScrollCache* CDidudViewSC::GetScrollCache(const NRECT& cell, int level, double scale, bool* hit, bool batched,
                                           int column, int row) {
    *hit = false;
    if (entries.empty()) {
        if (batched) stack.push_back({nullptr, cell, level, scale, column, row, false, true});
        return nullptr;
    }
    for (TScrollCache& entry : entries) {
        if (entry.Empty() || entry.x != cell.x || entry.y != cell.y || entry.scale != scale) continue;
        *hit = true;
        entry.used = true;
        if (batched) stack.push_back({&entry, cell, level, scale, column, row, true, false});
        entry.stamp = ++clock;
        return &entry;
    }
    // The first empty entry, else the least recently used one not already part of this fill.
    TScrollCache* taken = nullptr;
    for (TScrollCache& entry : entries)
        if (entry.Empty() && !(batched && entry.used)) {
            taken = &entry;
            break;
        }
    if (taken == nullptr)
        for (TScrollCache& entry : entries)
            if (!(batched && entry.used) && (taken == nullptr || entry.stamp < taken->stamp)) taken = &entry;
    // Reached in a batch when this fill holds every entry: with 4 entries, a fifth distinct cell
    // gets a record marked none.
    if (taken == nullptr) {
        if (batched) stack.push_back({nullptr, cell, level, scale, column, row, false, true});
        return nullptr;
    }
    taken->image = std::make_unique<CImage32>();
    if (!taken->image->Resize(kScrollCell, kScrollCell)) {
        // Back to the empty state, so no key stands for an image without pixels.
        Empty(taken);
        if (batched) stack.push_back({nullptr, cell, level, scale, column, row, false, true});
        return nullptr;
    }
    taken->x = cell.x;
    taken->y = cell.y;
    taken->scale = scale;
    taken->used = true;
    taken->stamp = ++clock;
    if (batched) stack.push_back({taken, cell, level, scale, column, row, false, false});
    return taken;
}

int64_t CDidudViewSC::Size(int* used, int* total) const {
    int64_t bytes = 0;
    int n = 0;
    for (const TScrollCache& entry : entries) {
        if (entry.Empty()) continue;
        // Four bytes per pixel, 262144 for a full cell, so four cells make one megabyte.
        bytes += int64_t{entry.image->width} * 4 * entry.image->height;
        ++n;
    }
    if (used) *used = n;
    if (total) *total = count;
    return bytes;
}

}  // namespace vuvo
