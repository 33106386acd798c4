#include "engine/services/view_services.h"

namespace vuvo {

namespace {

CServiceSlot<ViewServices>& Slot() {
    static auto* slot = new CServiceSlot<ViewServices>(new HeadlessViewServices);
    return *slot;
}

}  // namespace

ViewServices* InstallViewServices(ViewServices* services) { return Slot().Install(services); }
ViewServices& CurrentViewServices() { return Slot().Current(); }

}  // namespace vuvo
