/*
 * Keeps rendered tiles in a fixed set of entries that lookups scan from the start, matching on
 * canvas square and exact scale. A missing tile takes an empty entry or the one with the lowest
 * use stamp, and one shared counter supplies the stamps. Changes come in through DirtCache, which
 * draws nothing: it drops tiles or grows their dirty part, and the next lookup renders them. The
 * threaded path splits that lookup, so that entries are assigned on the calling thread and workers
 * get only an index, which holds as long as the entries are not resized in between.
 */
#include "view/tile_cache/view_tile_cache.h"

#include <algorithm>

namespace vuvo {

namespace {

// Edges are half-open, so squares that merely touch do not overlap and a change in one cell leaves
// its neighbours cached.
bool Overlaps(const NRECT& a, const NRECT& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

}  // namespace

void CDidudViewGPU::Resize(int w, int h) {
    // The divisions truncate before the margin is added: 1920 x 1080 gives (8 * 4 + 4) * (15 * 4 +
    // 4) = 2304 entries.
    const int n = ((h / kViewTileSize) * 4 + 4) * ((w / kViewTileSize) * 4 + 4);
    entries.clear();
    entries.resize(static_cast<size_t>(n > 0 ? n : 1));
}

void CDidudViewGPU::ClearCache() {
    for (Entry& e : entries) {
        // A null image alone marks an entry as empty; the old key and scale stay behind and are
        // ignored.
        e.image.reset();
        e.dirty.SetNull();
    }
}

int CDidudViewGPU::Occupied() const {
    int n = 0;
    for (const Entry& e : entries) n += e.image != nullptr;
    return n;
}

const CDidudViewGPU::Entry* CDidudViewGPU::Find(int x, int y, double scale) const {
    const int side = Side(scale);
    const NRECT key(x, y, side, side);
    for (const Entry& e : entries)
        if (e.image != nullptr && e.key == key && e.scale == scale) return &e;
    return nullptr;
}

CDidudViewGPU::Entry* CDidudViewGPU::FindEntry(int x, int y, double scale) {
    return const_cast<Entry*>(static_cast<const CDidudViewGPU*>(this)->Find(x, y, scale));
}

// An empty entry, or the least recently used one emptied.
CDidudViewGPU::Entry* CDidudViewGPU::FreeEntry() {
    Entry* oldest = nullptr;
    for (Entry& e : entries) {
        if (e.image == nullptr) return &e;
        if (oldest == nullptr || e.useStamp < oldest->useStamp) oldest = &e;
    }
    // Only the image is released here; the caller must set key, scale, dirty part and stamp anew.
    if (oldest != nullptr) oldest->image.reset();
    return oldest;
}

CImage32* CDidudViewGPU::GetCache(const TViewTileRenderer& render, int x, int y, int level, double scale,
                                  bool* clean) {
    *clean = false;
    const int side = Side(scale);
    const NRECT key(x, y, side, side);
    // Looked up before anything is freed: freeing the oldest first would drop a tile on every lookup of a
    // full cache, hits included.
    if (Entry* e = FindEntry(x, y, scale)) {
        e->useStamp = ++useCounter;
        if (e->dirty.IsNull()) {
            *clean = true;
            return e->image.get();
        }
        // This path redraws the whole square even when only a corner is dirty; RasterCacheMT is
        // the one that limits itself to the changed part.
        render(e->image.get(), key, level, scale);
        e->dirty.SetNull();
        return e->image.get();
    }
    Entry* e = FreeEntry();
    if (e == nullptr) return nullptr;
    e->image = std::make_unique<CImage32>(kViewTileSize, kViewTileSize);
    e->key = key;
    e->scale = scale;
    e->dirty.SetNull();
    e->useStamp = ++useCounter;
    render(e->image.get(), key, level, scale);
    return e->image.get();
}

int CDidudViewGPU::CandidateCache(int x, int y, double scale) {
    const int side = Side(scale);
    // A hit frees nothing, as in GetCache.
    if (Entry* e = FindEntry(x, y, scale)) {
        e->useStamp = ++useCounter;
        return e->dirty.IsNull() ? -1 : static_cast<int>(e - entries.data());
    }
    Entry* e = FreeEntry();
    if (e == nullptr) return -1;
    e->image = std::make_unique<CImage32>(kViewTileSize, kViewTileSize);
    e->key = NRECT(x, y, side, side);
    e->scale = scale;
    // A null dirty part makes RasterCacheMT draw the new tile whole. Until then the blank image
    // already passes for clean, so each index returned must be rendered before the tile is read.
    e->dirty.SetNull();
    e->useStamp = ++useCounter;
    return static_cast<int>(e - entries.data());
}

void CDidudViewGPU::RasterCacheMT(const TViewTileSlotRenderer& render, int index, int level, double scale,
                                  int worker) {
    if (index < 0 || index >= static_cast<int>(entries.size())) return;
    Entry& e = entries[static_cast<size_t>(index)];
    if (e.image == nullptr) return;
    const int side = Side(scale);
    if (e.dirty.IsNull() || (e.dirty.w == side && e.dirty.h == side)) {
        render(e.image.get(), e.key, level, scale, worker);
        e.dirty.SetNull();
        return;
    }
    NRECT d = e.dirty;
    // Canvas pixels per tile pixel. At scale 0.25, k is 4: a dirty part (5, 6, 3, 3) grows to (4,
    // 4, 4, 8) and becomes a 1 x 2 piece copied to (1, 1).
    const int k = std::max(1, static_cast<int>(1.0 / scale));
    d.Align(k, k);
    const NRECT part(e.key.x + d.x, e.key.y + d.y, d.w, d.h);
    CImage32 piece;
    if (piece.Resize(std::max(1, static_cast<int>(d.w * scale)), std::max(1, static_cast<int>(d.h * scale)))) {
        render(&piece, part, level, scale, worker);
        e.image->Blt(static_cast<int>(d.x * scale), static_cast<int>(d.y * scale), &piece);
    } else {
        render(e.image.get(), e.key, level, scale, worker);
    }
    e.dirty.SetNull();
}

void CDidudViewGPU::ClearCell(int cx, int cy, int side) {
    const NRECT cell(cx, cy, side, side);
    for (Entry& e : entries)
        if (e.image != nullptr && Overlaps(e.key, cell)) {
            e.image.reset();
            e.dirty.SetNull();
        }
}

void CDidudViewGPU::DirtCell(int cx, int cy, double scale, const NRECT& part) {
    const int side = Side(scale);
    const NRECT cell(cx, cy, side, side);
    // Relative to the cell's corner, which is also the tile's corner, because tiles of one scale
    // lie on a grid of their side.
    NRECT rel(part.x - cx, part.y - cy, part.w, part.h);
    for (Entry& e : entries) {
        if (e.image == nullptr || !Overlaps(e.key, cell)) continue;
        if (e.scale != scale) {
            e.image.reset();
            e.dirty.SetNull();
            continue;
        }
        e.dirty.Add(&rel);
    }
}

void CDidudViewGPU::DirtCache(const NRECT& r, double scale) {
    if (r.w <= 0 || r.h <= 0 || !(scale > 0.0)) return;
    const int side = Side(scale);
    if (side <= 0) return;
    NRECT a = r;
    // At scale 1, a change (100, 0, 200, 128) widens to three cells: the middle one is fully
    // covered and dropped, the outer ones record (100, 0, 28, 128) and (0, 0, 44, 128).
    a.Align(side);
    for (int cy = a.y; cy < a.y + a.h; cy += side)
        for (int cx = a.x; cx < a.x + a.w; cx += side) {
            const NRECT cell(cx, cy, side, side);
            NRECT c;
            c.GetAnd(&r, &cell);
            if (c.IsNull()) continue;
            if (c == cell)
                ClearCell(cx, cy, side);
            else
                DirtCell(cx, cy, scale, c);
        }
}

}  // namespace vuvo
