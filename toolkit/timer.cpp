/*
 * Wraps a QTimer: each timeout goes through Tick to OnTimer, and the constructor and setters start
 * the count through Restart.
 */
#include "toolkit/timer.h"

#include <QTimer>

#include <algorithm>
#include <climits>

namespace vuvo {

struct TimerImpl {
    QTimer timer;
};

TTimer::TTimer(TComponent* owner) : TComponent(owner), impl_(std::make_unique<TimerImpl>()) {
    QObject::connect(&impl_->timer, &QTimer::timeout, &impl_->timer, [this] { Tick(); });
    Restart();
}

TTimer::~TTimer() {
    *alive_ = false;
    impl_->timer.stop();
}

void TTimer::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    Restart();
}

void TTimer::SetInterval(unsigned interval) {
    if (interval == interval_) return;
    interval_ = interval;
    Restart();
}

void TTimer::Restart() {
    impl_->timer.stop();
    // QTimer takes an int, so an interval of 3000000000 is held at INT_MAX, 2147483647
    // milliseconds.
    if (enabled_ && interval_ > 0) impl_->timer.start(static_cast<int>(std::min<unsigned>(interval_, INT_MAX)));
}

void TTimer::Tick() {
    if (inTick_ || !enabled_ || !OnTimer) return;
    // This shared copy of the flag outlives the timer, so it can be read after the handler without
    // touching members.
    const std::shared_ptr<bool> alive = alive_;
    // The handler may delete the timer, and with it OnTimer.
    const TNotifyEvent handler = OnTimer;
    inTick_ = true;
    handler(this);
    if (*alive) inTick_ = false;
}

}  // namespace vuvo
