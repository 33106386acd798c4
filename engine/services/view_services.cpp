/*
 * Forwards installing and fetching the view services to the slot they share.
 */
#include "engine/services/view_services.h"

namespace vuvo {

ViewServices* InstallViewServices(ViewServices* services) { return ViewServicesSlot::Install(services); }
ViewServices& CurrentViewServices() { return ViewServicesSlot::Get(); }

}  // namespace vuvo
