// CServiceSlot: the one way the engine reaches a level above it. The engine declares a small interface
// and a headless default; the level that provides the real thing installs it at start-up, and tests install
// fakes. Installing answers the previous service so that a scope can put it back (CScopedService).
#pragma once

#include <atomic>

namespace vuvo {

template <class S>
class CServiceSlot {
public:
    explicit CServiceSlot(S* headless) : headless_(headless) {}
    // services is not owned and must outlive its installation; null puts the headless default back.
    S* Install(S* services) { return installed_.exchange(services, std::memory_order_acq_rel); }
    S& Current() const {
        S* s = installed_.load(std::memory_order_acquire);
        return s ? *s : *headless_;
    }

private:
    S* headless_;
    std::atomic<S*> installed_{nullptr};
};

// Installs a service for the life of a scope through its Install function.
template <class S, S* (*InstallFn)(S*)>
class CScopedService {
public:
    explicit CScopedService(S* services) : previous_(InstallFn(services)) {}
    ~CScopedService() { InstallFn(previous_); }
    CScopedService(const CScopedService&) = delete;
    CScopedService& operator=(const CScopedService&) = delete;

private:
    S* previous_;
};

}  // namespace vuvo
