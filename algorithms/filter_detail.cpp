#include "algorithms/filter_detail.h"

#include "platform/threads.h"

namespace vuvo::filter_detail {

bool LoadMaskSpan(const CFilterInfo* info, int y, int x0, int x1, uint8_t* out) {
    const int n = x1 - x0;
    if (info->mask == nullptr) {
        std::memset(out, 255, n);
        return n > 0;
    }
    const CImageTile8& m = *info->mask;
    const int my = y + info->maskOffsetY;
    std::memset(out, 0, n);
    if (static_cast<unsigned>(my) >= static_cast<unsigned>(m.height)) return false;
    // The part of the row whose mask columns lie inside the mask.
    const int from = std::max(x0, -info->maskOffsetX);
    const int to = static_cast<int>(std::min<int64_t>(x1, int64_t{m.width} - info->maskOffsetX));
    if (from >= to) return false;
    LoadSpan(m, my, from + info->maskOffsetX, to + info->maskOffsetX, reinterpret_cast<TBpp8*>(out + (from - x0)));
    return std::any_of(out + (from - x0), out + (to - x0), [](uint8_t v) { return v != 0; });
}

void CFilterRun::Report(int worker, double percent) {
    if (worker != 0 || callback_ == nullptr) return;
    if (!CallbackPercent(callback_, percent) && cancellable_) cancelled_.store(true, std::memory_order_relaxed);
}

bool RunBands(int bands, CFilterRun* run, const std::function<void(int band, int worker)>& band) {
    if (bands <= 0) return run == nullptr || !run->Cancelled();
    // Worker w starts with band w, so the calling thread (worker 0, the one that reports progress and
    // hears a cancel) always has work; the rest are handed out as workers come free.
    const int workers = std::min(FilterWorkerCount(), bands);
    std::atomic<int> next{workers};
    RunWorkers(workers, [&](int worker) {
        for (int b = worker; b < bands; b = next.fetch_add(1, std::memory_order_relaxed)) {
            if (run != nullptr && run->Cancelled()) return;
            band(b, worker);
        }
    });
    return run == nullptr || !run->Cancelled();
}

}  // namespace vuvo::filter_detail
