// The animation frames of a document as a numbered series of PNG images (000.png, 001.png ...) in a chosen
// folder, one per root-level layer or folder. Every name is checked before the first frame is rendered, so
// a series is never mixed with an older one.
#pragma once

#include <string>

namespace vuvo {

class CDidudEngine;
class TMainForm;

// File > Export Layers: the folder picker, then the frames of the active document.
void ActionFileSerialExecute(TMainForm& form);

// The frames of engine into folder (ending with '/'). False, nothing written, when a target exists: its
// path is then in *existing. Write failures of single frames are passed over.
bool SerialExport(CDidudEngine& engine, const std::u16string& folder, std::u16string* existing);

}  // namespace vuvo
