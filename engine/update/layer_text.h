// A text layer's pixels come from its rendered text: the rendering becomes the layer image, its mipmap
// levels and thumbnail.
#pragma once

#include "core/image/image32.h"

namespace vuvo {

class CDidudLayer;

// False when the layer image could not take the rendering's size (the layer is then left empty).
bool UpdateText(CDidudLayer* layer, const CImage32& image);

}  // namespace vuvo
