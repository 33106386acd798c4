// The arithmetic every mipmap chain shares: the sizes of the reduced levels, the reduction of one 2 x 2
// block of each pixel kind, and the quadrant loops that reduce a whole 128 x 128 tile into one 64 x 64
// quadrant of a level tile.
//
// Pixel (x, y) of level k + 1 is the reduction of the block (2x, 2y)..(2x + 1, 2y + 1) of level k, so tile
// cell (c, r) of a level lands in the 64 x 64 quadrant at (64c, 64r) of the next one.
#pragma once

#include <cstdint>

#include "core/pixel/blend.h"
#include "core/pixel/pixel.h"

namespace vuvo {

// Reduced levels of every chain, level 0 being the base.
constexpr int kMipmapLevels = 7;
// Tile edge of the tiled levels and the quadrant edge one tile reduces to.
constexpr int kMipmapTile = 128;
constexpr int kMipmapQuadrant = 64;

// Edge of level k (1..7) of a base edge: trunc(base / 2^k), then made even (an odd value rounds up, or down
// when roundUp is false), and at least 1. Each level is taken from the base, not from the level above, so
// 1000 gives 500, 250, 126, 62, 32, 16, 8 rounded up and 500, 250, 124, 62, 30, 14, 6 rounded down.
int MipmapLevelSize(int base, int level, bool roundUp);

// ---- One 2 x 2 block (p and its right, lower and lower-right neighbours; stride in pixels) -------------

// Alpha-weighted: transparent pixels lend no colour, four transparent pixels give 0.
inline TBpp32 MipmapReduce(const TBpp32* p, int stride) { return PixelGetAverage2x2(p, stride); }
// The truncated mean.
inline TBpp8 MipmapReduce(const TBpp8* p, int stride) { return PixelGetAverage2x2(p, stride); }

// Grey coverage of n set bits out of four: 64 per bit, four bits give 255.
constexpr TBpp8 MipmapCoverage(int n) { return TBpp8{static_cast<uint8_t>(n >= 4 ? 255 : n * 64)}; }
// Coverage of the bits x and x + 1 (x even) of two packed bit rows, least significant bit first.
inline TBpp8 MipmapReduceBits(const TBpp1* row0, const TBpp1* row1, int x) {
    const int shift = x & 7;
    const int bits = ((row0[x >> 3].c >> shift) & 3) + (((row1[x >> 3].c >> shift) & 3) << 2);
    return MipmapCoverage(__builtin_popcount(static_cast<unsigned>(bits)));
}

// A 1-bit fill value (a byte whose lowest bit is the pixel) as grey: 255 or 0.
constexpr TBpp8 MipmapBitFill(TBpp8 fill) { return TBpp8{static_cast<uint8_t>((fill.c & 1) != 0 ? 255 : 0)}; }

// ---- Whole tiles ---------------------------------------------------------------------------------------

// Reduces the 128 x 128 tile src (row stride 128 pixels) into the 64 x 64 quadrant that starts at dst
// (row stride 128 pixels, a level tile's). With a null src every quadrant pixel becomes fill. The results
// equal MipmapReduce of every block.
void BltMipmap32(const TBpp32* src, TBpp32* dst, TBpp32 fill);
void BltMipmap8(const TBpp8* src, TBpp8* dst, TBpp8 fill);
// The same from a 1-bit tile (rows of 16 bytes) into grey coverage; fill is already grey (MipmapBitFill).
void BltMipmap1(const TBpp1* src, TBpp8* dst, TBpp8 fill);

// The plain loops that BltMipmap32 and BltMipmap8 use when PIMOLA_SCALAR=1 or the processor lacks AVX2;
// the tests hold both paths to identical bytes.
void BltMipmap32Plain(const TBpp32* src, TBpp32* dst, TBpp32 fill);
void BltMipmap8Plain(const TBpp8* src, TBpp8* dst, TBpp8 fill);

}  // namespace vuvo
