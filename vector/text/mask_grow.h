// Grows the non-zero area of an 8-bit mask with a round footprint: every value becomes the largest value
// within `radius` pixels (offsets dx, dy with dx² + dy² <= radius²). Radius 0 or less changes nothing.
// The outline of text balloons is drawn from the grown mask.
#pragma once

#include "core/image/image8.h"

namespace vuvo {

void GrowMaskRound(CImage8* mask, int radius);

}  // namespace vuvo
