// Whole-mask helpers of the mask operations.
#pragma once

#include "core/blit/blt_info.h"
#include "tiles/tile/image_tile.h"

namespace vuvo::mask_detail {

// BltTT of the whole of src onto dst (same size) with the operation at full opacity.
template <class T>
void BlitWhole(T* dst, T* src, TBltType op);

// Optimize on every cell.
template <class T>
void OptimizeAll(T* m);

// The mask becomes a copy of result (same size). Every tile it needs is made before anything changes, so
// false (a tile could not be made) leaves the mask's pixels as they were.
template <class T>
bool CommitMask(T* mask, T* result);

}  // namespace vuvo::mask_detail
