// The main window's actions that run the document-wide commands: crop, resample, canvas size, the canvas
// turns, combining layers, rasterizing to a new document or the clipboard, the selection commands, the
// grid settings and the cloud and sand fills.
#pragma once

namespace vuvo {

class TMainForm;

// Sets each action's handler; the rules (command_rules.h) enable those whose dialogs have landed.
void BindDocumentActions(TMainForm& form);

}  // namespace vuvo
