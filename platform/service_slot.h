// ServiceSlot: the one place the engine finds a replaceable operating-system service (message boxes, the
// clipboard, presenting pixels, ...). The application installs the toolkit's implementation at start-up;
// until then, and whenever null is installed, a headless default of class THeadless answers, so the engine
// runs without any display. Tests install their own for the life of a scope with Scoped.
//
// There is one slot per service interface T. The installed pointer is atomic, so any thread may call Get
// while the main thread installs; an installed service (not owned) must outlive its installation.
#pragma once

#include <atomic>
#include <type_traits>

namespace vuvo {

template <class T, class THeadless>
class ServiceSlot {
public:
    static_assert(std::is_base_of_v<T, THeadless>, "the headless default must implement the service");

    ServiceSlot() = delete;

    // Makes service the one Get answers, and answers the one installed before (null for the headless
    // default); null puts the headless default back.
    static T* Install(T* service) { return installed_.exchange(service, std::memory_order_acq_rel); }

    static T& Get() {
        T* installed = installed_.load(std::memory_order_acquire);
        return installed != nullptr ? *installed : Headless();
    }

    // Installs a service for the life of a scope, then puts the previous one back.
    class Scoped {
    public:
        explicit Scoped(T* service) : previous_(Install(service)) {}
        ~Scoped() { Install(previous_); }
        Scoped(const Scoped&) = delete;
        Scoped& operator=(const Scoped&) = delete;

    private:
        T* previous_;
    };

private:
    // Made on first use and never destroyed, so that a call during the program's exit still finds it.
    static T& Headless() {
        static T* const headless = new THeadless;
        return *headless;
    }

    static inline std::atomic<T*> installed_{nullptr};
};

}  // namespace vuvo
