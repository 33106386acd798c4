/*
 * Works out the tile range an area spans and the worker count for a filter, the latter from a
 * process-wide atomic cap that threads may set and read concurrently.
 */
#include "algorithms/filter_frame.h"

#include <algorithm>
#include <atomic>

#include "platform/threads.h"

namespace vuvo {

namespace {
std::atomic<int> gWorkerCap{0};
}

void GetFilterRange(const NRECT* area, int& column, int& row, int& across, int& down) {
    column = area->x / 128;
    row = area->y / 128;
    // For x = 100 and w = 200, 327 / 128 + 2 gives 4 columns from column 0; pixels 100 to 299
    // touch three.
    across = static_cast<int>((int64_t{area->w} + 127) / 128 + 2);
    down = static_cast<int>((int64_t{area->h} + 127) / 128 + 2);
}

void SetFilterWorkerCount(int n) { gWorkerCap.store(std::max(n, 0)); }

int FilterWorkerCount() {
    int n = NProcessorNum();
    const int cap = gWorkerCap.load();
    if (cap > 0) n = std::min(n, cap);
    return std::clamp(n, 1, kImageTileCacheCount);
}

}  // namespace vuvo
