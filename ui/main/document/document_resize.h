// Changing the size of the active document: scaling it to a new pixel size and resolution, changing the
// canvas around an anchor, and cropping it to the selection. Each pushes one undo step before it changes
// anything and refreshes the windows itself.
#pragma once

namespace vuvo {

class CDidudEngine;

// A resolution that is not a positive whole number is refused with a message: nothing changes.
void EditResample();
void EditResize();
// Nothing (no undo step) while the edit lock is set or when nothing is selected.
void EditTrim();

// Some text object of the document asks for a font that is not installed.
bool LackFont(const CDidudEngine& doc);

}  // namespace vuvo
