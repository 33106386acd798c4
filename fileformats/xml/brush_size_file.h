// The brush size candidates ("brush_size.xml"): <BrushSize><Size value="1"/> ... </BrushSize>.
#pragma once

#include <string>
#include <vector>

namespace vuvo {

inline constexpr size_t kBrushSizeMaxCount = 1000;

// Replaces the list; each value clamped into 1..2000. A root without children gives an empty list.
// False, the list unchanged, when the file is unreadable or has no root "BrushSize".
bool OpenBrushSize(const std::u16string& path, std::vector<double>& sizes);
// Writes every value, an empty list too.
bool SaveBrushSize(const std::u16string& path, const std::vector<double>& sizes);

}  // namespace vuvo
