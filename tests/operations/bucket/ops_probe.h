// Test helpers of the long operations: a progress callback that answers "cancel" from its n-th report on
// (with a clock that lets every report through), user-interface services with Ctrl held, and view
// services that note the dirty marks.
#pragma once

#include <cstdint>
#include <vector>

#include "core/dialog/progress.h"
#include "core/geometry/rect.h"
#include "engine/services/view_services.h"
#include "platform/clock.h"
#include "platform/ui_services.h"

namespace vuvo::test {

class CancelProbe {
public:
    explicit CancelProbe(int stopAt) {
        calls_ = 0;
        stopAt_ = stopAt;
        SetTickSourceForTesting(&Tick);
    }
    ~CancelProbe() { SetTickSourceForTesting(nullptr); }
    CancelProbe(const CancelProbe&) = delete;
    CancelProbe& operator=(const CancelProbe&) = delete;

    static bool Callback(CProgressCallbackInfo) { return ++calls_ < stopAt_; }
    int Calls() const { return calls_; }

private:
    static uint64_t Tick() { return tick_ += 1000; }
    static inline uint64_t tick_ = 1u << 30;
    static inline int calls_ = 0;
    static inline int stopAt_ = 0;
};

class CtrlHeld : public HeadlessUiServices {
public:
    bool IsKeyDown(uint16_t key) override { return key == 17; }
};

class DirtyRecorder : public HeadlessViewServices {
public:
    void AddDirty() override { whole = true; }
    void AddDirty(int x, int y, int w, int h) override { rects.push_back(NRECT(x, y, w, h)); }
    bool whole = false;
    std::vector<NRECT> rects;
};

}  // namespace vuvo::test
