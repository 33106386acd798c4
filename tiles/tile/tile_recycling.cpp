/*
 * A thread-local pointer names the outermost scope on each thread. Tiles passed to Keep wait in
 * one stack per kind, Take pops the newest, and the destructor of that scope frees the rest.
 */
#include "tiles/tile/tile_recycling.h"

#include <cstddef>

namespace vuvo {

namespace {

thread_local CTileRecycling* tActive = nullptr;

}  // namespace

CTileRecycling::CTileRecycling() {
    if (tActive != nullptr) return;
    outermost_ = true;
    tActive = this;
}

CTileRecycling::~CTileRecycling() {
    if (!outermost_) return;
    // Cleared before the walk, so a free function that asks for Active() gets null and cannot push
    // into the lists being walked.
    tActive = nullptr;
    for (int kind = 0; kind < kKinds; ++kind)
        for (void* tile : kept_[static_cast<size_t>(kind)]) free_[static_cast<size_t>(kind)](tile);
}

CTileRecycling* CTileRecycling::Active() { return tActive; }

void* CTileRecycling::Take(int kind) {
    std::vector<void*>& kept = kept_[static_cast<size_t>(kind)];
    if (kept.empty()) return nullptr;
    void* tile = kept.back();
    kept.pop_back();
    return tile;
}

void CTileRecycling::Keep(int kind, void* tile, void (*free)(void*)) {
    free_[static_cast<size_t>(kind)] = free;
    try {
        kept_[static_cast<size_t>(kind)].push_back(tile);
    } catch (...) {
        free(tile);  // no room to keep it: freed as it would have been
    }
}

}  // namespace vuvo
