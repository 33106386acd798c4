/*
 * Throttles progress callbacks through one shared tick. Each report function asks ShouldCallback,
 * which records the report as it grants it, and only then fills the info and calls out.
 */
#include "core/dialog/progress.h"

#include <atomic>

#include "platform/clock.h"

namespace vuvo {

namespace {

constexpr uint64_t kReportInterval = 100;

std::atomic<uint64_t> gLastReport{0};

}  // namespace

bool ShouldCallback(uint64_t* now) {
    uint64_t tick = NTick();
    // Written even when the answer is false.
    if (now) *now = tick;
    if (TickElapsed(gLastReport.load(std::memory_order_relaxed), tick) < kReportInterval) return false;
    gLastReport.store(tick, std::memory_order_relaxed);
    return true;
}

bool CallbackPercent(TProgressCallback callback, int value, int total) {
    uint64_t now = 0;
    // The null test comes first, so an operation without a callback does not use up the shared
    // interval.
    if (!callback || !ShouldCallback(&now)) return true;
    if (total == 0) return true;
    CProgressCallbackInfo info;
    info.kind = kProgressPercent;
    // The cast comes before the division: 1 of 4 gives 25, where integer division would give 0.
    info.percent = static_cast<double>(value) / total * 100.0;
    return callback(info);
}

bool CallbackPercent(TProgressCallback callback, double percent) {
    uint64_t now = 0;
    if (!callback || !ShouldCallback(&now)) return true;
    CProgressCallbackInfo info;
    info.kind = kProgressPercent;
    info.percent = percent;
    return callback(info);
}

bool CallbackStep(TProgressCallback callback, int step, int total) {
    uint64_t now = 0;
    if (!callback || !ShouldCallback(&now)) return true;
    CProgressCallbackInfo info;
    info.kind = kProgressStep;
    info.step = step;
    info.total = total;
    return callback(info);
}

}  // namespace vuvo
