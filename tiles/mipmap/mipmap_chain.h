// CMipmapChain: what the chains of tiled levels (CMipmapTile, CMipmapTile2, CMipmapTileLoop) share: the
// base pointer, the seven owned levels, and the operations that treat every level alike (sizing,
// emptying, copying, reclaiming uniform tiles).
//
// The owner constructs the chain (seven empty levels), points `base` at its tiled image and calls Resize,
// again after every size change of the base. Until the base is set, whatever needs it does nothing. A
// level that could not be allocated stays null and is passed over.
//
// A chain may be left to be built when it is first read (Defer): a document opened with fifty layers
// would otherwise hold every layer's levels, half its memory, before anything shows them. The first Level
// call then builds the whole chain; a call from another thread meanwhile waits for it, one from the
// building thread gets the levels as they stand. Resize, Clear, Fill and FreeMipmap drop a pending build
// (the owner rebuilds or empties the chain itself); Copy builds the source first. Reading levels from
// several threads is safe; changing the chain while another thread reads it is not, as before.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <new>
#include <thread>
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

    // Level k, 1..kCount; null outside that range or after FreeMipmap. Level 0 is `base`. Builds a
    // deferred chain first.
    TLevel* Level(int k) const {
        if (state_.load(std::memory_order_acquire) != kBuilt) AwaitBuild();
        return k >= 1 && k <= kCount ? levels[k - 1] : nullptr;
    }

    // The chain is built by build(*this) when a level is first read; the levels should be empty meanwhile.
    // Nothing without a base.
    using TBuild = void (*)(CMipmapChain& chain);
    void Defer(TBuild build) {
        if (base == nullptr || build == nullptr) return;
        build_ = build;
        state_.store(kDeferred, std::memory_order_release);
    }
    // Whether the chain waits for its first read to be built.
    bool Deferred() const { return state_.load(std::memory_order_acquire) == kDeferred; }

    // Sizes every level from the base and empties it; nothing without a base. Always true.
    bool Resize() {
        DropDeferred();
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
        DropDeferred();
        if (base == nullptr) return;
        for (TLevel* level : levels)
            if (level != nullptr) level->Clear();
    }
    // Every level becomes the uniform value v; nothing without a base.
    template <class F>
    void Fill(F v) {
        DropDeferred();
        if (base == nullptr) return;
        for (TLevel* level : levels)
            if (level != nullptr) level->Fill(v);
    }
    // Every level becomes a copy of the other chain's level (sized like it); the base is not copied.
    void Copy(const CMipmapChain& other) {
        if (&other == this) return;
        other.Level(1);
        DropDeferred();
        for (int k = 0; k < kCount; ++k)
            if (levels[k] != nullptr && other.levels[k] != nullptr) levels[k]->Copy(*other.levels[k]);
    }
    // Turns the uniform tiles of every level that a rectangle of base pixels covers into fill values.
    // Nothing on a deferred chain: its build ends with the whole chain optimised.
    void Optimize(int x, int y, int w, int h) {
        if (Deferred()) return;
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
        DropDeferred();
        for (TLevel*& level : levels) {
            delete level;
            level = nullptr;
        }
    }

    // Exchanges the levels with other's; each chain keeps its base (its owner swaps the bases' pixels).
    // A pending build goes with the levels: the bases' pixels are exchanged too.
    void SwapLevels(CMipmapChain& other) noexcept {
        for (int k = 0; k < kCount; ++k) std::swap(levels[k], other.levels[k]);
        const int mine = state_.load(std::memory_order_acquire);
        state_.store(other.state_.load(std::memory_order_acquire), std::memory_order_release);
        other.state_.store(mine, std::memory_order_release);
        std::swap(build_, other.build_);
    }

    TBase* base = nullptr;    // not owned
    TLevel* levels[kCount];   // owned: levels 1..kCount

protected:
    static constexpr int kBuilt = 0, kDeferred = 1, kBuilding = 2;

    // Builds a deferred chain, or waits while another thread builds it.
    void AwaitBuild() const {
        std::unique_lock<std::mutex> lock(mutex_);
        if (state_.load(std::memory_order_relaxed) == kDeferred) {
            state_.store(kBuilding, std::memory_order_relaxed);
            builder_ = std::this_thread::get_id();
            lock.unlock();
            // The chain's own levels are rebuilt, never its shape: the build runs on the logically const
            // chain as a lazy cache fill.
            auto* self = const_cast<CMipmapChain*>(this);
            build_(*self);
            lock.lock();
            builder_ = std::thread::id();
            state_.store(kBuilt, std::memory_order_release);
            built_.notify_all();
            return;
        }
        if (builder_ == std::this_thread::get_id()) return;
        built_.wait(lock, [this] { return state_.load(std::memory_order_relaxed) == kBuilt; });
    }
    // Forgets a pending build (not one in progress: the building thread's own calls must not end it).
    void DropDeferred() {
        int expected = kDeferred;
        state_.compare_exchange_strong(expected, kBuilt, std::memory_order_acq_rel);
    }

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

private:
    mutable std::atomic<int> state_{kBuilt};
    mutable std::mutex mutex_;
    mutable std::condition_variable built_;
    mutable std::thread::id builder_;  // while kBuilding, under mutex_
    TBuild build_ = nullptr;
};

}  // namespace vuvo
