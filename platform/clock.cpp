#include "platform/clock.h"

#include <chrono>

namespace vuvo {

uint64_t NTick() {
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace vuvo
