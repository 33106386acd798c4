// Highlight colours of the custom-drawn views and track bars.
#pragma once

#include "core/pixel/pixel.h"

namespace vuvo {

constexpr TBpp32 UIColorHighlight() { return TBpp32{0xFF80C4F7u}; }
constexpr TBpp32 UIColorHighlight2() { return TBpp32{0xFFC8E3F3u}; }
constexpr TBpp32 UIColorHighlight3() { return TBpp32{0xFF3399FFu}; }

}  // namespace vuvo
