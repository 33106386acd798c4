// The main window's ten most recent text fonts, index 0 the most recent.
#pragma once

#include <string>

namespace vuvo {

inline constexpr int kRecentFontCount = 10;

// Brings name to the front: an entry equal to it (exactly, case and all; the last such entry counts) gives
// up its place, otherwise the oldest entry drops out.
void UpdateRecentFont(std::u16string (&fonts)[kRecentFontCount], const std::u16string& name);

}  // namespace vuvo
