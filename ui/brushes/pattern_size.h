// The pixel size of a pattern file read from its header alone, so that a huge file is refused before it
// is decoded.
#pragma once

#include <string>

namespace vuvo {

// Patterns wider or taller than this get no caches and are never loaded.
constexpr int kPatternMaxSide = 8192;

// Width and height from the header of a PNG, BMP, JPEG or PSD file, told by its first bytes; false when
// the header cannot be read or the kind is none of these.
bool PatternImageSize(const std::u16string& path, int* width, int* height);

// Whether the header shows a side over kPatternMaxSide. A file whose size cannot be read is left to its
// loader.
bool PatternTooLarge(const std::u16string& path);

}  // namespace vuvo
