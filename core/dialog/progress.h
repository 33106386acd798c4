// Progress reports of long operations. An operation calls CallbackPercent or CallbackStep as it goes; a
// report reaches the callback at most once every 100 ms, and the callback's false asks the operation to stop.
//
// The tick of the last report is one process-wide value shared by every operation, so a report of one
// operation also holds back the reports of any other for the next 100 ms. Reports come from the
// user-interface thread.
#pragma once

#include <cstdint>

namespace vuvo {

inline constexpr int kProgressPercent = 0;
inline constexpr int kProgressStep = 1;

// Passed by value to the callback.
struct CProgressCallbackInfo {
    int kind = kProgressPercent;
    double percent = 0.0;  // 0 .. 100 for a percent report (not clamped), 0 for a step report
    int step = 0;          // step reports only
    int total = 0;         // step reports only
};

// true lets the operation go on. A null callback means no progress is reported.
using TProgressCallback = bool (*)(CProgressCallbackInfo);

// Writes the current tick to *now. True, and the last-report tick becomes now, when at least 100 ms have
// passed since the last report (by unsigned difference, so a wrapped clock never blocks reports).
bool ShouldCallback(uint64_t* now);

// Each answers true at once for a null callback or while a report was sent less than 100 ms ago, else the
// callback's answer.
// value of total as percent; total 0 consumes the report (holding back others) but calls nothing.
bool CallbackPercent(TProgressCallback callback, int value, int total);
bool CallbackPercent(TProgressCallback callback, double percent);
bool CallbackStep(TProgressCallback callback, int step, int total);

}  // namespace vuvo
