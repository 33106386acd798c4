// The picture the first window shows: a colour gradient whose alpha rises from left to right, laid over
// the grey and white checkerboard that stands for transparency, so the result is opaque.
#pragma once

namespace vuvo {

class CImage32;

// Draws the picture over the whole of the image, whatever its size.
void DrawTestImage(CImage32* img);

}  // namespace vuvo
