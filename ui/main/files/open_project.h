// Opening documents: every road (the open dialog, the recent files, a drop on the main window, a path
// handed over by a later start, the command line, recovery, templates) ends in TMainForm::OpenProject,
// which chooses the reader by the extension and makes a document window only from a read that succeeded.
//
// A document already open in a window is not opened a second time by the user's roads: that window comes
// to the front instead, so two windows never edit one file and the later save never throws away the
// other window's work.
#pragma once

#include <string>

namespace vuvo {

class TMainForm;

// File > Open and the recent-folders menu.
void BindOpenActions(TMainForm& form);

}  // namespace vuvo
