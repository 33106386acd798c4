// The tiled forms of the texture mapper; the scan itself is shared with the display (texmap_scan.h).
#include "algorithms/transform/texmap.h"

#include "algorithms/transform/texmap_scan.h"

namespace vuvo {

// Neighbouring cells can share an edge without painting a column twice, because Map ends a row
// before floor(xr): a row from 2.3 to 6.8 writes pixels 2 to 5, and the next cell, starting at
// 6.8, begins at 6.
bool Texmap(CImageTile32* dst, const CImageTile32* src, const CTexMapVertex* polygon, const CTexmapInfo* info) {
    return texmap_scan::Map(dst, src, polygon, info);
}
bool Texmap(CImageTile8* dst, const CImageTile8* src, const CTexMapVertex* polygon, const CTexmapInfo* info) {
    return texmap_scan::Map(dst, src, polygon, info);
}
bool Texmap(CImageTile1* dst, const CImageTile1* src, const CTexMapVertex* polygon, const CTexmapInfo* info) {
    return texmap_scan::Map(dst, src, polygon, info);
}

// MapRotated builds four corners for Map: with srcW 10, sx 2, angle 0 and cx 50, x runs from 40 to
// 60 while u runs from srcX to srcX + 10. A negative scale on one axis mirrors the picture.
bool Texmap(CImageTile32* dst, int cx, int cy, double angle, double sx, double sy, const CImageTile32* src, int srcX,
            int srcY, int srcW, int srcH, const CTexmapInfo* info) {
    return texmap_scan::MapRotated(dst, cx, cy, angle, sx, sy, src, srcX, srcY, srcW, srcH, info);
}
bool Texmap(CImageTile8* dst, int cx, int cy, double angle, double sx, double sy, const CImageTile8* src, int srcX,
            int srcY, int srcW, int srcH, const CTexmapInfo* info) {
    return texmap_scan::MapRotated(dst, cx, cy, angle, sx, sy, src, srcX, srcY, srcW, srcH, info);
}
bool Texmap(CImageTile1* dst, int cx, int cy, double angle, double sx, double sy, const CImageTile1* src, int srcX,
            int srcY, int srcW, int srcH, const CTexmapInfo* info) {
    return texmap_scan::MapRotated(dst, cx, cy, angle, sx, sy, src, srcX, srcY, srcW, srcH, info);
}

}  // namespace vuvo
