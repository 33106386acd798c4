// Corner and edge records of the texture mapper and the texel writers.
#include "tiles/transform/texture_map.h"

#include <algorithm>

#include "tiles/tile/tile_pixel_write.h"

namespace vuvo {

bool CTexMapVertex::Add(double x, double y, double u, double v) {
    if (count >= kMax) return false;
    vertex[count++] = {x, y, u, v};
    return true;
}

void CTexMapVertex::GetDest(double* x, double* y, int i) const {
    if (i < 0 || i >= count) return;
    *x = vertex[i].x;
    *y = vertex[i].y;
}

// An index outside the held corners leaves *out as it was, with no return value to tell, so the
// caller must check i against count or fill *out beforehand.
void CTexMapVertex::Get(TTexMapVertex* out, int i) const {
    if (i < 0 || i >= count) return;
    *out = vertex[i];
}

// Keeps the pointers, not copies of the corners: the corners must outlive this record, and moving
// one afterwards moves the edge. A null end is stored too and makes Intersection answer false.
bool CTexMapSide::Add(TTexMapVertex* a, TTexMapVertex* b) {
    if (count >= kMax) return false;
    side[count][0] = a;
    side[count][1] = b;
    ++count;
    return true;
}

void CTexMapSide::Get(TTexMapVertex** a, TTexMapVertex** b, int i) const {
    const bool held = i >= 0 && i < count;
    *a = held ? side[i][0] : nullptr;
    *b = held ? side[i][1] : nullptr;
}

bool CTexMapSide::Intersection(int i, double y, double* x, double* u, double* v) const {
    if (i < 0 || i >= count || side[i][0] == nullptr || side[i][1] == nullptr) return false;
    const TTexMapVertex& p = *side[i][0];
    const TTexMapVertex& q = *side[i][1];
    // A horizontal edge has no single crossing, and its zero height would be the divisor of t
    // below.
    if (p.y == q.y) return false;
    y += 0.00123456789;
    if (y < std::min(p.y, q.y) || y > std::max(p.y, q.y)) return false;
    if (y == p.y) {
        *x = p.x;
        *u = p.u;
        *v = p.v;
        return true;
    }
    if (y == q.y) {
        *x = q.x;
        *u = q.u;
        *v = q.v;
        return true;
    }
    const TTexMapVertex& r = p.y < q.y ? p : q;
    const TTexMapVertex& o = p.y < q.y ? q : p;
    const double t = (y - r.y) / (o.y - r.y);
    *x = r.x + (o.x - r.x) * t;
    *u = r.u + (o.u - r.u) * t;
    *v = r.v + (o.v - r.v) * t;
    return true;
}

// ---- Plain destination ----------------------------------------------------------------------------------------

void TexelSet(CImage32* img, int x, int y, TBpp32 texel, const CTexmapInfo* info) {
    img->PixelSetDA(x, y, texel, info->opacity);
}

void TexelSet(CImage32* img, int x, int y, TBpp8 texel, const CTexmapInfo* info) {
    // Colour 0xFF102030 with texel 0x80 becomes 0x80102030; opacity then applies on top.
    const TBpp32 c{(info->color.c & 0x00FFFFFFu) | (static_cast<uint32_t>(texel.c) << 24)};
    img->PixelSetDA(x, y, c, info->opacity);
}

void TexelSet(CImage32* img, int x, int y, TBpp1 texel, const CTexmapInfo* info) {
    const TBpp32 c{(info->color.c & 0x00FFFFFFu) | ((texel.c & 1) ? 0xFF000000u : 0u)};
    img->PixelSetDA(x, y, c, info->opacity);
}

// ---- Tiled destinations ---------------------------------------------------------------------------------------

void TexelSet(CImageTile32* img, int x, int y, TBpp32 texel, const CTexmapInfo* info) {
    // Must come before the masking: -1 & 127 is 127, which would land on a valid pixel of a tile.
    if (!tile_write::Inside(x, y, img->width, img->height)) return;
    // The low seven bits are the position within a tile: x = 300 gives 44.
    if (CImage32* t = tile_write::TileFor(img, x, y, texel)) t->PixelSetDA(x & 127, y & 127, texel, info->opacity);
}

void TexelSet(CImageTile8* img, int x, int y, TBpp8 texel, const CTexmapInfo*) {
    if (!tile_write::Inside(x, y, img->width, img->height)) return;
    // Full ink mixed in by the texel: an absent cell that is already full stays absent.
    if (CImage8* t = tile_write::TileFor(img, x, y, TBpp8{255})) t->PixelSet(x & 127, y & 127, TBpp8{255}, texel.c);
}

void TexelSet(CImageTile1* img, int x, int y, TBpp1 texel, const CTexmapInfo*) {
    // A clear texel leaves a bit that is already set, so drawing only adds bits.
    if ((texel.c & 1) == 0 || !tile_write::Inside(x, y, img->width, img->height)) return;
    if (CImage1* t = tile_write::TileFor(img, x, y, texel)) t->PixelSetNC(x & 127, y & 127, TBpp1{1});
}

}  // namespace vuvo
