// UpdateMipmapFast: whole-chain and changed-rectangle rebuilds, tile by tile.
#include "tiles/mipmap/mipmap_fast.h"

#include <cstdint>

namespace vuvo {

namespace {

// Levels 1..7 from the level above each; sources from 128 x 128 on go tile by tile.
template <class TChain>
void BuildChain(TChain* chain, bool useFills) {
    if (chain == nullptr || chain->base == nullptr) return;
    // Drops a pending build as well, so the Level calls below hand back the emptied levels instead
    // of starting one.
    chain->Resize();
    for (int k = 0; k < TChain::kLevelCount; ++k) {
        auto* src = k == 0 ? chain->base : chain->Level(k);
        auto* dst = chain->Level(k + 1);
        if (src == nullptr || dst == nullptr) return;
        if (src->width >= kMipmapTile && src->height >= kMipmapTile)
            MipmapBuildLevel(dst, src, useFills);
        else
            chain->CreateMipmap(dst, src);
    }
}

// Floor division by a positive divisor.
int64_t FloorDiv(int64_t a, int64_t d) { return a >= 0 ? a / d : -((-a + d - 1) / d); }

// Levels are refreshed in ascending order because each one is the source of the next. Nothing is
// resized here, so the levels must already fit the base.
template <class TChain>
void UpdateCells(TChain* chain, int x, int y, int w, int h) {
    if (chain == nullptr || chain->base == nullptr || w <= 0 || h <= 0) return;
    for (int k = 0; k < TChain::kLevelCount; ++k) {
        auto* src = k == 0 ? chain->base : chain->Level(k);
        auto* dst = chain->Level(k + 1);
        if (src == nullptr || dst == nullptr) return;
        // The level-k pixels whose blocks hold a changed base pixel, then the tile cells holding them.
        const int64_t scale = int64_t{1} << k;
        // The right and bottom edges name the last changed pixel: x = 300, w = 10 gives 300..309
        // (cell 2) at k = 0, 150..154 (cell 1) at k = 1 and 75..77 (cell 0) at k = 2. The sums are
        // 64-bit because x + w may exceed an int.
        const int64_t left = FloorDiv(x, scale), top = FloorDiv(y, scale);
        const int64_t right = FloorDiv(int64_t{x} + w - 1, scale), bottom = FloorDiv(int64_t{y} + h - 1, scale);
        // Floor division keeps pixel -1 in cell -1, where truncation would give cell 0. The bounds
        // -1 and count lie just outside the grid, so a coordinate beyond it is not moved onto an
        // edge cell.
        auto cell = [&](int64_t v, int count) {
            const int64_t c = FloorDiv(v, kMipmapTile);
            return static_cast<int>(c < -1 ? -1 : c > count ? count : c);
        };
        MipmapBuildCells(dst, src, cell(left, src->TilesX()), cell(top, src->TilesY()), cell(right, src->TilesX()),
                         cell(bottom, src->TilesY()));
    }
}

// Runs while the state is kBuilding, not kDeferred, so Optimize does not return early.
template <class TChain>
void OptimizeWhole(TChain& chain) {
    chain.Optimize(0, 0, chain.base->width, chain.base->height);
}

// The downcast holds because DeferMipmapBuild pairs this function with a CMipmapTile32 only. Level
// calls made here come from the building thread and return at once instead of waiting.
void BuildDeferred32(CMipmapTile32::CMipmapChain& deferred) {
    auto& chain = static_cast<CMipmapTile32&>(deferred);
    chain.Resize();
    for (int k = 1; k <= CMipmapTile32::kLevelCount; ++k)
        chain.CreateMipmap(chain.Level(k), k == 1 ? chain.base : chain.Level(k - 1));
    OptimizeWhole(chain);
}

void BuildDeferred8(CMipmapTile8::CMipmapChain& deferred) {
    auto& chain = static_cast<CMipmapTile8&>(deferred);
    UpdateMipmapFast(&chain);
    OptimizeWhole(chain);
}

void BuildDeferred1(CMipmapTile2::CMipmapChain& deferred) {
    auto& chain = static_cast<CMipmapTile2&>(deferred);
    UpdateMipmapFast(&chain);
    OptimizeWhole(chain);
}

template <class TChain>
void Defer(TChain* chain, typename TChain::TBuild build) {
    if (chain == nullptr || chain->base == nullptr) return;
    // Clear comes first because it drops a pending build; after Defer it would cancel the one just
    // set.
    chain->Clear();
    chain->Defer(build);
}

}  // namespace

void DeferMipmapBuild(CMipmapTile32* chain) { Defer(chain, &BuildDeferred32); }
void DeferMipmapBuild(CMipmapTile8* chain) { Defer(chain, &BuildDeferred8); }
void DeferMipmapBuild(CMipmapTile2* chain) { Defer(chain, &BuildDeferred1); }

void UpdateMipmapFast(CMipmapTile8* chain) { BuildChain(chain, true); }

void UpdateMipmapFast(CMipmapTileLoop8* chain) { BuildChain(chain, false); }

void UpdateMipmapFast(CMipmapTile2* chain) {
    if (chain == nullptr || chain->base == nullptr) return;
    chain->Resize();
    // The base holds bits and the levels grey bytes, so this step stands outside the loop, where
    // source and destination are both 8-bit.
    MipmapBuildLevel(chain->Level(1), chain->base, true);
    for (int k = 1; k < CMipmapTile2::kLevelCount; ++k) {
        CImageTile8* src = chain->Level(k);
        CImageTile8* dst = chain->Level(k + 1);
        if (src == nullptr || dst == nullptr) return;
        if (src->width >= kMipmapTile && src->height >= kMipmapTile)
            MipmapBuildLevel(dst, src, true);
        else
            chain->CreateMipmap(dst, src);
    }
}

void UpdateMipmapFast(CMipmapTile32* chain, int x, int y, int w, int h) { UpdateCells(chain, x, y, w, h); }

void UpdateMipmapFast(CMipmapTile8* chain, int x, int y, int w, int h) { UpdateCells(chain, x, y, w, h); }

}  // namespace vuvo
