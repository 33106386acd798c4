// A dotted line of opaque square blocks: the dot pen's segment.
#pragma once

#include "tiles/tile/image_tile.h"

namespace vuvo {

// Clips the line to the image (its ends ordered along the major axis), then paints the size x size block
// whose top-left pixel is (trunc(x), trunc(y)) every 0.2 pixel from the first end, stopping as soon as the
// position reaches the far end (whose block the next segment paints). Each pixel gets coverage
// mask * opacity / 255 (the opacity without a mask; the mask is read at (x + maskX, y + maskY), 0 outside)
// and is composited with it; the 1-bit form writes the bit where the coverage is at least 128. size is
// kept in 1..3. False when the line misses the image.
bool DrawLineDot(CImageTile8* image, double x1, double y1, double x2, double y2, int size, TBpp8 value, int opacity,
                 const CImageTile8* mask, int maskX, int maskY);
bool DrawLineDot(CImageTile1* image, double x1, double y1, double x2, double y2, int size, TBpp1 value, int opacity,
                 const CImageTile8* mask, int maskX, int maskY);

}  // namespace vuvo
