// Script brushes from outside the program: a trial run in the brush engine's sandbox before the brush
// is offered, and the message that names what went wrong.
#pragma once

#include <string>

#include "engine/brush_info/brush_info.h"

namespace vuvo {

// Reads the script at path, loads and runs it and calls its main(0, 0, 1.0) in a throwaway engine; on
// success fills the record's parameters, base-point flag and default size from the script. A file that
// cannot be read is an empty script. False with the engine's error text when the script fails.
bool TryBrushScript(const std::u16string& path, CBrushInfo* brush, std::string* error);

// The error message's text: the first line, the script named, then the engine's error.
std::u16string BrushScriptErrorText(const std::u16string& name, const std::string& error);

// A file name ending in ".bs", in any case.
bool IsBrushScriptName(const std::u16string& path);

}  // namespace vuvo
