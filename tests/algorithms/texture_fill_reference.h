// A per-pixel texture fill the row-by-row one is compared against.
#pragma once

#include "algorithms/effect/texture_fill.h"

namespace vuvo::test {
namespace reference_detail {

// Declares one reference fill for each texture depth (32, 8 and 1 bit) and lifts the names into
// the test namespace. Each takes destinations of all three depths, a rectangle, a mask, a nominal
// texture size and the settings, so its result can be set beside that of a fill given the same
// arguments.
void ReferenceTexture32(CImageTile32* dst32, CImageTile8* dst8, CImageTile1* dst1, const NRECT& rect,
                        const CImageTile8* mask, const CImageTile32& texture, double tw, double th,
                        CFilterTextureInfo* info, const CDither& dither);
void ReferenceTexture8(CImageTile32* dst32, CImageTile8* dst8, CImageTile1* dst1, const NRECT& rect,
                       const CImageTile8* mask, const CImageTile8& texture, double tw, double th,
                       CFilterTextureInfo* info, const CDither& dither);
// Takes no dither, just as FilterTexture1 is called without one in the tests.
void ReferenceTexture1(CImageTile32* dst32, CImageTile8* dst8, CImageTile1* dst1, const NRECT& rect,
                       const CImageTile8* mask, const CImageTile1& texture, double tw, double th,
                       CFilterTextureInfo* info);

}  // namespace reference_detail

using reference_detail::ReferenceTexture1;
using reference_detail::ReferenceTexture32;
using reference_detail::ReferenceTexture8;

}  // namespace vuvo::test
