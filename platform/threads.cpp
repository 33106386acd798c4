#include "platform/threads.h"

#include <system_error>
#include <thread>
#include <vector>

namespace vuvo {

namespace {
int gThreadStartLimit = -1;
}

void LimitThreadStartsForTesting(int starts) { gThreadStartLimit = starts; }

int NProcessorNum() {
    unsigned n = std::thread::hardware_concurrency();
    return n == 0 ? 1 : static_cast<int>(n);
}

void RunWorkers(int count, const std::function<void(int index)>& work) {
    if (count <= 1) {
        if (count == 1) work(0);
        return;
    }
    // The caller does share 0 itself rather than wait idle: one thread start fewer per call, which
    // matters for work of a few hundred microseconds.
    std::vector<std::thread> started;
    std::vector<int> leftover;
    started.reserve(count - 1);
    for (int i = 1; i < count; ++i) {
        try {
            if (gThreadStartLimit >= 0 && static_cast<int>(started.size()) >= gThreadStartLimit)
                throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
            started.emplace_back(work, i);
        } catch (const std::system_error&) {
            leftover.push_back(i);
        }
    }
    work(0);
    for (int i : leftover) work(i);
    for (auto& t : started) t.join();
}

}  // namespace vuvo
