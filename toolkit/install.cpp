#include "toolkit/install.h"

#include "toolkit/qt/qt_ui_services.h"

namespace vuvo {

UiServices& QtUiServices() {
    // Never destroyed, so that a call during the program's exit still finds it; without a Qt application
    // it answers like the headless default.
    static UiServices* services = new QtUiServicesImpl;
    return *services;
}

void InstallQtUiServices() { InstallUiServices(&QtUiServices()); }

}  // namespace vuvo
