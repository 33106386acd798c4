// UpdateMipmapFast: the rebuilds of a chain that work tile by tile, every level tile made from the four
// tiles above it with fixed 64 x 64 quadrant loops.
//
// The whole-chain forms follow a whole-layer change (8-bit and 1-bit layers, brush textures); the
// rectangle form keeps a 32-bit or 8-bit layer's levels current while a brush stroke is in progress and
// touches only the tiles of the changed rectangle, a few per level for one stamp. A null chain or a chain
// without a base is left alone.
#pragma once

#include "tiles/mipmap/mipmap_loop.h"
#include "tiles/mipmap/mipmap_tile.h"
#include "tiles/mipmap/mipmap_tile2.h"

namespace vuvo {

// Sizes and empties the levels, then builds each from the one above it: tile by tile while that level is
// at least 128 x 128, else as a whole level (CreateMipmap).
void UpdateMipmapFast(CMipmapTile8* chain);
// The same for the grey levels of a 1-bit base; the first level is always built tile by tile.
void UpdateMipmapFast(CMipmapTile2* chain);
// The same for a texture chain: only tiles count, a quadrant without a source tile is 0.
void UpdateMipmapFast(CMipmapTileLoop8* chain);

// Rebuilds every level over the changed rectangle (x, y, w, h) of base pixels: each source cell that the
// rectangle reaches at that level is reduced into its quadrant, unless it is absent with fill 0 and its
// quadrant lies in an absent level cell of fill 0.
void UpdateMipmapFast(CMipmapTile32* chain, int x, int y, int w, int h);
void UpdateMipmapFast(CMipmapTile8* chain, int x, int y, int w, int h);

// Empties the chain and leaves it to be built when a level is first read (CMipmapChain::Defer), as a
// layer's whole refresh builds it: 32-bit levels each made whole from the one above, 8-bit and 1-bit ones
// by UpdateMipmapFast, then every level optimised. For a document just opened, whose levels have served
// its thumbnails and histograms. Nothing for a null chain or one without a base.
void DeferMipmapBuild(CMipmapTile32* chain);
void DeferMipmapBuild(CMipmapTile8* chain);
void DeferMipmapBuild(CMipmapTile2* chain);

}  // namespace vuvo
