// The ways one tiled level is rebuilt from the level above it, shared by every chain of tiled levels.
// Each is a template over the destination and source tiled images; the pairs that exist are 32-bit from
// 32-bit, 8-bit from 8-bit, and 8-bit grey from 1-bit (the first level of CMipmapTile2, where a bit block
// becomes its coverage and a fill value becomes 0 or 255).
//
// Two families:
//  - per pixel, with the store rule: a reduction is written into a present tile, and makes a tile only
//    where it differs from the cell's fill value (MipmapCreateLevel, MipmapCreateRect);
//  - per tile, four source cells making one destination tile quadrant by quadrant (MipmapBuildLevel,
//    MipmapBuildCells), the fast form used while painting.
// Absent and uniform source tiles become one 64 x 64 block fill instead of 4096 reductions.
#pragma once

#include "tiles/tile/image_tile.h"

namespace vuvo {

// Rebuilds the whole of dst from src: dst is cleared, then every source cell is reduced into its 64 x 64
// block. Zero results need nothing in the cleared level and are skipped. With useFills false, cells without
// a tile are passed over altogether (their fill values never reach dst). Nothing when either is null.
template <class TDst, class TSrc>
void MipmapCreateLevel(TDst* dst, const TSrc* src, bool useFills);

// Rebuilds the part of dst that the rectangle (x, y, w, h) of src covers. The rectangle is clipped to src
// and at least 2 x 2; its corner is taken down to even coordinates so that every block lies in one tile.
// From a width plus height of 256 on, whole source cells are reduced (absent and uniform ones by a block
// fill), below that block by block. Nothing when either is null or the rectangle misses src.
template <class TDst, class TSrc>
void MipmapCreateRect(TDst* dst, const TSrc* src, int x, int y, int w, int h);

// Rebuilds the whole of dst from src, one destination tile from the four source cells that make it up.
// A destination cell whose four sources are absent with fill 0 is made absent with the default fill.
// With useFills false only tiles count: an absent source cell gives a quadrant of 0.
template <class TDst, class TSrc>
void MipmapBuildLevel(TDst* dst, const TSrc* src, bool useFills);

// Rebuilds the quadrants of dst that the source cells c0..c1, r0..r1 make (clamped to the source grid).
// A cell is reduced when it has a tile or a fill value other than 0, or when its quadrant already lies in
// a present destination tile or in a destination cell held as a fill value other than 0; other cells cost
// nothing.
template <class TDst, class TSrc>
void MipmapBuildCells(TDst* dst, const TSrc* src, int c0, int r0, int c1, int r1);

}  // namespace vuvo
