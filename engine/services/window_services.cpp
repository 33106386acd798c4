#include "engine/services/window_services.h"

namespace vuvo {

namespace {

CServiceSlot<WindowServices>& Slot() {
    static auto* slot = new CServiceSlot<WindowServices>(new HeadlessWindowServices);
    return *slot;
}

}  // namespace

WindowServices* InstallWindowServices(WindowServices* services) { return Slot().Install(services); }
WindowServices& CurrentWindowServices() { return Slot().Current(); }

}  // namespace vuvo
