/*
 * Forwards the two free functions to one shared slot that holds the installed window services.
 */
#include "engine/services/window_services.h"

namespace vuvo {

WindowServices* InstallWindowServices(WindowServices* services) { return WindowServicesSlot::Install(services); }
WindowServices& CurrentWindowServices() { return WindowServicesSlot::Get(); }

}  // namespace vuvo
