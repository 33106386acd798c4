// BrushPreview: a short sample stroke of a brush drawn into an image with a private engine on private
// buffers, shown over a light checkerboard; for script brushes it answers the script's error text.
#pragma once

#include <string>

#include "core/image/image32.h"
#include "engine/brush_info/brush_info.h"

namespace vuvo {

// seed: the generator is seeded with it first, so one seed gives one picture. fit: the brush size is held to
// 1.3 times the image height. spread: the vertical swing of the sample stroke (0: a quarter of the height).
std::string BrushPreview(const CBrushInfo* info, CImage32* image, uint32_t seed, bool fit, int spread);

}  // namespace vuvo
