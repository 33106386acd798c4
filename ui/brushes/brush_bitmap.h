// Bitmap brushes: images and native documents become tips (one per layer), copied into "brush_bitmap"
// under a name of their own.
#pragma once

#include <string>

namespace vuvo {

// The largest side a tip may have.
inline constexpr int kBrushTipMaxSide = 2048;

// The picture's size from its header alone (PNG, BMP, JPEG, PSD): false when the header is not one of
// these or cannot be read.
bool BrushTipSizeFromHeader(const std::u16string& path, int* width, int* height);

}  // namespace vuvo
