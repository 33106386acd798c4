// A cursor made from a picture, for the program's own entries of the screen's cursor table.
#pragma once

#include "platform/window_handle.h"

namespace vuvo {

class CImage32;

// The cursor lives as long as the program; the image (straight alpha) is copied. Null for an empty image.
HCURSOR MakeImageCursor(const CImage32& image, int hotX, int hotY);

}  // namespace vuvo
