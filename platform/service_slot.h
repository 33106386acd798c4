// ServiceSlot: the one place the engine finds a replaceable operating-system service (message boxes, the
// clipboard, presenting pixels, text, ...). The application installs the toolkit's implementation at
// start-up; until then, and whenever null is installed, a default of class THeadless answers (a headless
// one, or the system's own where no toolkit is needed), so the engine runs without any display. Tests
// install their own for the life of a scope with Scoped. THeadless need only be complete where Get or
// Default is used.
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
    ServiceSlot() = delete;

    // Makes service the one Get answers, and answers the one installed before (null for the headless
    // default); null puts the headless default back.
    static T* Install(T* service) { return installed_.exchange(service, std::memory_order_acq_rel); }

    static T& Get() {
        T* installed = installed_.load(std::memory_order_acquire);
        return installed != nullptr ? *installed : Default();
    }

    // Made on first use and never destroyed, so that a call during the program's exit still finds it.
    static T& Default() {
        static_assert(std::is_base_of_v<T, THeadless>, "the default must implement the service");
        static T* const instance = new THeadless;
        return *instance;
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
    static inline std::atomic<T*> installed_{nullptr};
};

}  // namespace vuvo
