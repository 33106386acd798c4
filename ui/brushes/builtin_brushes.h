// The brush set built when no brush list can be read: nine brushes of the engine's own kinds, then ten
// script brushes whose scripts the program carries and writes into the script folder.
#pragma once

#include <string>
#include <vector>

#include "engine/brush_info/brush_info.h"

namespace vuvo {

// Appends the nineteen brushes to list (not emptied first). scriptFolder ends with '/'.
void InitBrush(std::vector<CBrushInfo>& list, const std::u16string& scriptFolder);

// Writes the carried script file into the folder unless a file of that name is there already (the user's
// edits stay), then appends its brush with the sizes and parameters the script declares. Nothing is
// appended when the file neither exists nor can be written, or the program carries no such script.
bool AddBs(std::vector<CBrushInfo>& list, const std::u16string& scriptFolder, const char* fileName,
           const std::u16string& name);

}  // namespace vuvo
