// The main window's message hook and pen input: every key message and tablet record of the application
// passes TMainForm::AppMessage first (the members are declared in main_form.h and live in app_hook.cpp).
// The pen's packets and proximity changes go through the tablet reader into the document in front, whose
// canvas draws them; without a document the hint panel shows the pen's values. The pen's eraser end
// switches to the eraser while it is used (tail mode) and gives back the tool chosen before. Alt and
// Alt+Space reach the canvas even where the toolkit would take them. Leaving for another program or coming
// back ends every stroke, drag and held key.
//
// On Linux the pen-pointer messages have no source: InitTabletPC answers false and MousePressure stays 1.0.
#pragma once

namespace vuvo {

class TMainForm;

// The tablet commands of the File menu (initialise, the two mappings, high precision): their handlers,
// enabled.
void BindTabletActions(TMainForm& form);

}  // namespace vuvo
