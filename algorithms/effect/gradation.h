// The gradient tool on tiled layers: a linear or circular ramp between two points, clamped, repeated or
// mirrored, mixing two colours (densities) or fading the first out, through an optional selection, with
// progress and cancel. The ramp positions are those of tiles/gradient.h (CGradValue).
#pragma once

#include "core/dialog/progress.h"
#include "core/geometry/rect.h"
#include "tiles/screen/dither.h"
#include "tiles/draw/gradient.h"
#include "tiles/tile/image_tile.h"

namespace vuvo {

// Paints the rectangle (cut to the image's allocated cells when protect is set; nothing when they do not
// meet). Mask positions outside the mask, or of value 0, are skipped; the mask value is the opacity.
// protect keeps every pixel's alpha (normal blend); otherwise colours are composited onto transparency.
// An absent cell is given a tile only when the painted colour differs from its fill. The two opacity
// arguments are not used. False when the points coincide (nothing drawn) or the callback asked to stop:
// the layer is then as it was before the call.
bool DrawGrad(CImageTile32& image, const CImageTile8* mask, const NRECT* rect, int x1, int y1, TBpp32 c1,
              unsigned char o1, int x2, int y2, TBpp32 c2, unsigned char o2, int maskX, int maskY,
              TGradationType type, TGradationWrap wrap, TGradationFill fill, bool protect,
              TProgressCallback callback);
bool DrawGrad(CImageTile8& image, const CImageTile8* mask, const NRECT* rect, int x1, int y1, TBpp8 d1,
              unsigned char o1, int x2, int y2, TBpp8 d2, unsigned char o2, int maskX, int maskY,
              TGradationType type, TGradationWrap wrap, TGradationFill fill, bool protect,
              TProgressCallback callback);
// 1-bit layers: the density at each pixel becomes dots of the dither screen; fill 1 only adds dots. A
// mask selects where it is 128 or more.
bool DrawGrad1(CImageTile1& image, const CImageTile8* mask, const NRECT* rect, int x1, int y1, unsigned char d1,
               int x2, int y2, unsigned char d2, int maskX, int maskY, TGradationType type, TGradationWrap wrap,
               TGradationFill fill, const CDither* screen, TProgressCallback callback);

}  // namespace vuvo
