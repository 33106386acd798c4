// Drawing a layer's tiled image onto a band, the compositor's inner loop.
//
// Each band row is drawn chunk by chunk straight from the tiles' own rows: a cell without a tile is passed
// over when its fill is the default and the operation leaves the destination alone where the source is
// empty (SkipableOp), and is drawn from a chunk of its fill value otherwise. A layer's strokes usually
// cover a fraction of its cells, so the work follows the drawn cells rather than the band's width; and
// since nothing is copied into a row buffer, any number of workers may draw the same image at once. The
// row functions treat every pixel alone, so the result equals one call over the whole row (BltP).
#pragma once

#include "core/blit/blt_info.h"
#include "core/image/image32.h"
#include "tiles/tile/image_tile.h"

namespace vuvo {

// The whole source with its top-left corner at (x, y) of the destination, clipped to it.
void BandBlt(const CBltInfo<TBpp32>* info, CImage32* dst, int x, int y, const CImageTile32* src);
void BandBlt(const CBltInfo<TBpp32>* info, CImage32* dst, int x, int y, const CImageTile8* src);
void BandBlt(const CBltInfo<TBpp32>* info, CImage32* dst, int x, int y, const CImageTile1* src);

}  // namespace vuvo
