// Pixel memory of the image containers, with the process-wide failure flag and the test hook that makes
// allocations fail on purpose.
#include "core/image/image_alloc.h"

#include <atomic>
#include <cstdlib>

#include "core/image/image_slabs.h"

namespace vuvo {

namespace {

std::atomic<bool> gFailed{false};
std::atomic<int> gForcedFailures{0};

bool TakeForcedFailure() {
    int n = gForcedFailures.load(std::memory_order_relaxed);
    while (n > 0)
        if (gForcedFailures.compare_exchange_weak(n, n - 1, std::memory_order_relaxed)) return true;
    return false;
}

}  // namespace

void* NImageMalloc(uint64_t size) {
    void* p = nullptr;
    // Rounded up to whole alignment units, as aligned_alloc wants; kImageMaxBytes leaves room for that.
    if (size != 0 && size <= kImageMaxBytes && !TakeForcedFailure()) {
        const uint64_t rounded = (size + kImageAlignment - 1) / kImageAlignment * kImageAlignment;
        p = ImageSlabAlloc(rounded);
        if (p == nullptr) p = std::aligned_alloc(kImageAlignment, static_cast<size_t>(rounded));
    }
    if (p == nullptr) gFailed.store(true, std::memory_order_relaxed);
    return p;
}

void NImageFree(void* p) {
    if (!ImageSlabFree(p)) std::free(p);
}

bool NImageMallocFailed() { return gFailed.load(std::memory_order_relaxed); }

void FailNextImageAllocationsForTesting(int count) { gForcedFailures.store(count, std::memory_order_relaxed); }

void ResetImageMallocForTesting() {
    gForcedFailures.store(0, std::memory_order_relaxed);
    gFailed.store(false, std::memory_order_relaxed);
}

}  // namespace vuvo
