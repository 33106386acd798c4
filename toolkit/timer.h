// TTimer: OnTimer every Interval milliseconds while Enabled (and Interval above 0). Changing Interval or
// Enabled starts the count again. Timers keep running inside modal loops and ProcessMessages; a handler
// that pumps messages is not entered again by its own timer.
#pragma once

#include <memory>

#include "toolkit/component.h"

namespace vuvo {

struct TimerImpl;

class TTimer : public TComponent {
public:
    explicit TTimer(TComponent* owner);
    ~TTimer() override;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    unsigned Interval() const { return interval_; }
    void SetInterval(unsigned interval);

    TNotifyEvent OnTimer;

private:
    friend struct TimerAccess;
    void Restart();
    void Tick();

    std::unique_ptr<TimerImpl> impl_;
    bool enabled_ = true;
    unsigned interval_ = 1000;
    bool inTick_ = false;
    // Cleared when the timer goes, for a handler that deletes it.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vuvo
