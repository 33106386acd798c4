// Labels of the panel views, drawn with the text renderer in its default face ("MS UI Gothic", matched to
// an installed face) into an image.
#pragma once

#include <string_view>

#include "core/image/image32.h"
#include "core/pixel/pixel.h"

namespace vuvo {

void PanelText(CImage32* image, std::u16string_view text, int x, int y, int charSize, TBpp32 colour,
               bool bold = false);

}  // namespace vuvo
