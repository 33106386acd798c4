// The Qt side of the user-interface services the engine calls (platform/ui_services.h): message boxes,
// the message pump, the wait cursor and the key state. The application installs them with one call once
// its TApplication exists; tests may install them for a scope with ScopedUiServices(&QtUiServices()).
#pragma once

#include "platform/ui_services.h"

namespace vuvo {

UiServices& QtUiServices();
void InstallQtUiServices();

}  // namespace vuvo
