/*
 * Times intervals: end() measures from the tick begin() stored, and ms() averages what end() kept.
 */
#include "core/dialog/average_tick.h"

#include <algorithm>

#include "platform/clock.h"

namespace vuvo {

void CAverageTick::begin() { start_ = NTick(); }

void CAverageTick::end() {
    uint64_t sample = TickElapsed(start_, NTick());
    if (count_ == kMaxSamples) {
        // Shifting left overwrites the oldest sample and frees the last slot for the new one.
        std::copy(samples_ + 1, samples_ + kMaxSamples, samples_);
        --count_;
    }
    samples_[count_++] = sample;
}

uint64_t CAverageTick::ms() const {
    if (count_ == 0) return 0;
    uint64_t sum = 0;
    for (int i = 0; i < count_; ++i) sum += samples_[i];
    return sum / static_cast<uint64_t>(count_);
}

}  // namespace vuvo
