// Memory of a tiled image's tables and row buffers. Every block goes through NImageMalloc, so a failure is
// recorded like any other image allocation; the test hook picks one allocation of a Resize to fail, so that
// each step of a Resize can be made to fail in turn.
#include <atomic>

#include "core/image/image_alloc.h"
#include "tiles/tile/image_tile.h"
#include "tiles/tile/image_tile_impl.h"

namespace vuvo {

namespace {

std::atomic<int> gSkipBeforeFailure{-1};

}  // namespace

void FailImageTileAllocationForTesting(int skip) { gSkipBeforeFailure.store(skip, std::memory_order_relaxed); }

namespace image_tile_detail {

void* TableMalloc(uint64_t bytes) {
    int skip = gSkipBeforeFailure.load(std::memory_order_relaxed);
    while (skip >= 0) {
        const int next = skip == 0 ? -1 : skip - 1;
        if (gSkipBeforeFailure.compare_exchange_weak(skip, next, std::memory_order_relaxed)) {
            if (skip == 0) FailNextImageAllocationsForTesting(1);
            break;
        }
    }
    return NImageMalloc(bytes);
}

}  // namespace image_tile_detail

}  // namespace vuvo
