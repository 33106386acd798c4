// Colouring glyph coverage: a colour painted through an 8-bit coverage mask onto a 32-bit image, as the
// normal blend onto a possibly transparent destination (blit operation 37) does it.
#pragma once

#include "core/image/image32.h"
#include "core/image/image8.h"
#include "core/pixel/pixel.h"

namespace vuvo {

// target becomes the mask's size; every pixel is `color` painted with the mask as coverage onto full
// transparency. An opaque colour takes a direct pass (the colour with the coverage as alpha, 0 where there
// is none), which gives the blit's bytes without a clear and a blend.
void PaintCoverageOntoClear(CImage32* target, const CImage8& mask, TBpp32 color);
// color painted with the mask as coverage over what target holds (sizes equal).
void PaintCoverageOver(CImage32* target, const CImage8& mask, TBpp32 color);

}  // namespace vuvo
