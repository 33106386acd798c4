// The main window's commands for printing, the printer settings, the environment settings and the
// version window.
#pragma once

namespace vuvo {

class TMainForm;

// Sets the handlers of ActionFilePrint, ActionFilePrintSettings, ActionFileEnv and ActionHelpVersion and
// enables them.
void BindPrintActions(TMainForm& form);

}  // namespace vuvo
