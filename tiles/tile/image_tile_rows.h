// Row access written once for plain and tiled images. Generic row code (the tile blits, the polygon and
// disc fills) fetches a row with PushRow(image, cacheIndex, x, y, w), lets a row function of
// core/blt_row.h work on it and hands it back with PopRow(image, row, x, y, w).
//
// A plain image answers its row in place and ignores the cache index; a tiled image gathers the row into
// its line buffer (cache index -1) or into the worker's row cache (0 .. 11), and answers null for a cache
// index it cannot serve, so that the caller passes over the row.
#pragma once

#include "core/image/image1.h"
#include "core/image/image32.h"
#include "core/image/image8.h"
#include "tiles/tile/image_tile.h"

namespace vuvo {

inline TBpp32* PushRow(CImage32& image, int, int x, int y, int w) { return image.CachePush(x, y, w); }
inline TBpp8* PushRow(CImage8& image, int, int x, int y, int w) { return image.CachePush(x, y, w); }
inline TBpp1* PushRow(CImage1& image, int, int x, int y, int w) { return image.CachePush(x, y, w); }

template <class TImage, int TileSize, class P, class F>
P* PushRow(CImageTile<TImage, TileSize, P, F>& image, int cacheIndex, int x, int y, int w) {
    return image.CachePush(image.CacheRow(cacheIndex), x, y, w);
}

// Hands a row back: written into the tiles of a tiled image, nothing to do for a plain one. row must be the
// buffer that PushRow answered for the same image.
template <class Image, class P>
bool PopRow(Image& image, P* row, int x, int y, int w) {
    return image.CachePop(row, x, y, w);
}

// Read-only row y of a plain image, in place; null outside.
inline const TBpp32* PlainRow(const CImage32& image, int y) { return image.PixelAddress(0, y); }
inline const TBpp8* PlainRow(const CImage8& image, int y) { return image.PixelAddress(0, y); }
inline const TBpp1* PlainRow(const CImage1& image, int y) { return image.PixelAddressY(y); }
inline TBpp32* PlainRow(CImage32& image, int y) { return image.PixelAddress(0, y); }
inline TBpp8* PlainRow(CImage8& image, int y) { return image.PixelAddress(0, y); }
inline TBpp1* PlainRow(CImage1& image, int y) { return image.PixelAddressY(y); }

}  // namespace vuvo
