// Filling a CImage32 from pictures the toolkit owns: a bitmap resource of the program, or the drawing
// surface of a window. Both go through the installed BitmapServices (platform/bitmap_resource.h); without
// a toolkit they fail cleanly.
#pragma once

#include <cstdint>

#include "platform/bitmap_resource.h"

namespace vuvo {

class CImage32;

// The bitmap resource `id` of `module`, scaled to the image's current size, copied into the image and made
// opaque. False, the image untouched, when the resource cannot be loaded.
bool LoadResource(CImage32* img, HINSTANCE module, uint16_t id);

// Resizes the image to w x h and copies the w x h area at (0, 0) of the surface into it, made opaque.
// False when the surface cannot be read: the image is then opaque black (a size at which the image could
// not be allocated leaves it at its 1 x 1 fallback, copied as far as it reaches).
bool GetDCImage(CImage32* img, HDC dc, int w, int h);

}  // namespace vuvo
