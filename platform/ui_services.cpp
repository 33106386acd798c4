#include "platform/ui_services.h"

#include <atomic>

namespace vuvo {

namespace {

// Never destroyed, so that a call during the program's exit still finds it.
UiServices& Headless() {
    static UiServices* headless = new HeadlessUiServices;
    return *headless;
}

std::atomic<UiServices*> gInstalled{nullptr};

}  // namespace

UiServices* InstallUiServices(UiServices* services) {
    return gInstalled.exchange(services, std::memory_order_acq_rel);
}

UiServices& CurrentUiServices() {
    UiServices* installed = gInstalled.load(std::memory_order_acquire);
    return installed ? *installed : Headless();
}

}  // namespace vuvo
