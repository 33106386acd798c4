// The main window's actions that run the document-wide commands: crop, resample, canvas size, the canvas
// turns, combining layers, rasterizing to a new document or the clipboard, the selection commands, the
// grid settings and the cloud and sand fills.
#pragma once

namespace vuvo {

class TMainForm;

// Sets each action's handler. The commands that ask no dialog are enabled at once; the others follow the
// dialogs registered in the window's documentDialogs (EnableDocumentDialogActions).
void BindDocumentActions(TMainForm& form);
// Enables the actions whose dialogs are registered, disables the others; a dialog's window calls it
// after it registers.
void EnableDocumentDialogActions(TMainForm& form);

}  // namespace vuvo
