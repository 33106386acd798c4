// CMipmapChain: what the chains of tiled levels (CMipmapTile, CMipmapTile2, CMipmapTileLoop) share: the
// base pointer, the seven owned levels, and the operations that treat every level alike (sizing,
// emptying, copying, reclaiming uniform tiles).
//
// The owner constructs the chain (seven empty levels), points `base` at its tiled image and calls Resize,
// again after every size change of the base. Until the base is set, whatever needs it does nothing. A
// level that could not be allocated stays null and is passed over.
#pragma once

#include <new>
#include <utility>

#include "core/blit/blit_clip.h"
#include "core/geometry/rect.h"
#include "tiles/mipmap/mipmap_reduce.h"

namespace vuvo {

// TBase: the tiled image reduced; TLevel: the tiled image of the levels; kRoundUp: odd level sizes round up
// (else down); kCount: number of reduced levels.
template <class TBase, class TLevel, bool kRoundUp, int kCount = kMipmapLevels>
class CMipmapChain {
public:
    using BaseType = TBase;
    using LevelType = TLevel;
    static constexpr int kLevelCount = kCount;

    CMipmapChain() {
        for (TLevel*& level : levels) level = new (std::nothrow) TLevel();
    }
    ~CMipmapChain() { FreeMipmap(); }
    CMipmapChain(const CMipmapChain&) = delete;
    CMipmapChain& operator=(const CMipmapChain&) = delete;

    // Level k, 1..kCount; null outside that range or after FreeMipmap. Level 0 is `base`.
    TLevel* Level(int k) const { return k >= 1 && k <= kCount ? levels[k - 1] : nullptr; }

    // Sizes every level from the base and empties it; nothing without a base. Always true.
    bool Resize() {
        if (base == nullptr) return true;
        for (int k = 1; k <= kCount; ++k)
            if (TLevel* level = levels[k - 1]) {
                level->Resize(MipmapLevelSize(base->width, k, kRoundUp), MipmapLevelSize(base->height, k, kRoundUp));
                level->Clear();
            }
        return true;
    }
    // Empties every level; nothing without a base.
    void Clear() {
        if (base == nullptr) return;
        for (TLevel* level : levels)
            if (level != nullptr) level->Clear();
    }
    // Every level becomes the uniform value v; nothing without a base.
    template <class F>
    void Fill(F v) {
        if (base == nullptr) return;
        for (TLevel* level : levels)
            if (level != nullptr) level->Fill(v);
    }
    // Every level becomes a copy of the other chain's level (sized like it); the base is not copied.
    void Copy(const CMipmapChain& other) {
        if (&other == this) return;
        for (int k = 0; k < kCount; ++k)
            if (levels[k] != nullptr && other.levels[k] != nullptr) levels[k]->Copy(*other.levels[k]);
    }
    // Turns the uniform tiles of every level that a rectangle of base pixels covers into fill values.
    void Optimize(int x, int y, int w, int h) {
        for (int k = 1; k <= kCount; ++k) {
            if (levels[k - 1] == nullptr) continue;
            NRECT r(x, y, w, h);
            r.Align(1 << k);
            r.Div(1 << k);
            levels[k - 1]->Optimize(&r);
        }
    }
    // Deletes the levels; the pointers become null.
    void FreeMipmap() {
        for (TLevel*& level : levels) {
            delete level;
            level = nullptr;
        }
    }

    // Exchanges the levels with other's; each chain keeps its base (its owner swaps the bases' pixels).
    void SwapLevels(CMipmapChain& other) noexcept {
        for (int k = 0; k < kCount; ++k) std::swap(levels[k], other.levels[k]);
    }

    TBase* base = nullptr;    // not owned
    TLevel* levels[kCount];   // owned: levels 1..kCount

protected:
    // The steps of a rebuild over a changed rectangle of the base: the rectangle is clipped to the base,
    // and for i = 0 .. n - 1 (at most kCount) step(i, rect) receives it aligned outward to 2^(i + 1) and
    // expressed in pixels of level i, so its corners are even and its blocks whole. False without a base
    // or when the rectangle misses the base.
    template <class Step>
    bool ForEachUpdateStep(int x, int y, int w, int h, int n, Step step) const {
        if (base == nullptr) return false;
        const TClipSize size{base->width, base->height};
        TClipFillInfo r{x, y, w, h};
        if (!ClipFillInfo(&size, &r)) return false;
        for (int i = 0; i < n && i < kCount; ++i) {
            NRECT level(r.x, r.y, r.w, r.h);
            level.Align(2 << i);
            level.Div(1 << i);
            step(i, level);
        }
        return true;
    }
};

}  // namespace vuvo
