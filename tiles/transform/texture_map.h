// Building blocks of the scan-line texture mapper that the layer transform and the mesh and free-corner
// warps use to draw a polygon of up to four corners from a source image: the corner list CTexMapVertex, the
// edge list CTexMapSide with the crossing of an edge and a scan line, and the texel writers TexelSet. The
// scan loop itself belongs to the callers.
#pragma once

#include <cstdint>

#include "core/image/image32.h"
#include "core/pixel/pixel.h"
#include "tiles/tile/image_tile.h"

namespace vuvo {

// One corner: destination point and texture coordinates.
struct TTexMapVertex {
    double x, y, u, v;
};

// A polygon of at most four corners.
class CTexMapVertex {
public:
    static constexpr int kMax = 4;

    int count = 0;
    TTexMapVertex vertex[kMax] = {};

    CTexMapVertex() = default;
    void Clear() { count = 0; }
    // False, storing nothing, when four corners are already held.
    bool Add(double x, double y, double u, double v);
    // Corner i's destination point; nothing is written for an index outside the held corners.
    void GetDest(double* x, double* y, int i) const;
    void Get(TTexMapVertex* out, int i) const;
};

// The edges of such a polygon, as pairs of pointers into its corners (corner i to corner i + 1, the last
// back to the first).
class CTexMapSide {
public:
    static constexpr int kMax = 4;

    int count = 0;
    TTexMapVertex* side[kMax][2] = {};

    CTexMapSide() = default;
    // Appends an edge. False, storing nothing, when four edges are already held: the record has room for no
    // more.
    bool Add(TTexMapVertex* a, TTexMapVertex* b);
    // Edge i's ends; both null for an index outside the held edges.
    void Get(TTexMapVertex** a, TTexMapVertex** b, int i) const;
    // Where edge i meets scan line y (nudged by 0.00123456789 so that a line through a corner is counted on
    // one edge only): x, u and v interpolated from the end of smaller y. False for a horizontal edge, a line
    // outside the edge's y range or an index outside the held edges.
    bool Intersection(int i, double y, double* x, double* u, double* v) const;
};

// How a texture mapping writes its texels. A new record draws opaque black at full opacity, nearest.
struct CTexmapInfo {
    TBpp32 color{0xFF000000u};  // given to 8-bit and 1-bit texels; its alpha is replaced by theirs
    unsigned char opacity = 255;
    // 0 nearest, 1 bilinear, 2 bicubic: read by the mappers' scan loops; the writers ignore it.
    int sampling = 0;
};

// Plain 32-bit destination, composited with PixelSetDA and the record's opacity: a 32-bit texel as it is; an
// 8-bit texel as the alpha of the record's colour; a 1-bit texel as that colour at alpha 255 or 0.
void TexelSet(CImage32* img, int x, int y, TBpp32 texel, const CTexmapInfo* info);
void TexelSet(CImage32* img, int x, int y, TBpp8 texel, const CTexmapInfo* info);
void TexelSet(CImage32* img, int x, int y, TBpp1 texel, const CTexmapInfo* info);

// Tiled destinations; points outside the image are ignored. 32-bit: PixelSetDA with the record's opacity
// (nothing over an absent cell whose fill value equals the texel). 8-bit: the value 255 mixed in with the
// texel as opacity (nothing over an absent cell whose fill is 255). 1-bit: sets the bit for a texel whose bit
// 0 is set (nothing over an absent cell whose fill already equals it); clear texels write nothing.
void TexelSet(CImageTile32* img, int x, int y, TBpp32 texel, const CTexmapInfo* info);
void TexelSet(CImageTile8* img, int x, int y, TBpp8 texel, const CTexmapInfo* info);
void TexelSet(CImageTile1* img, int x, int y, TBpp1 texel, const CTexmapInfo* info);

}  // namespace vuvo
