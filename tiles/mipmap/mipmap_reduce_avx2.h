// The AVX2 quadrant loops behind BltMipmap32 and BltMipmap8 (tiles/mipmap_reduce.h), declared only on
// x86-64. The caller checks that the processor has AVX2 and that PIMOLA_SCALAR=1 was not set.
#pragma once

#include "tiles/mipmap/mipmap_reduce.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define PIMOLA_MIPMAP_AVX2 1

namespace vuvo {

// Reduce the 128 x 128 tile src into the quadrant at dst (both with rows of 128 pixels); src non-null.
void BltMipmap32Avx2(const TBpp32* src, TBpp32* dst);
void BltMipmap8Avx2(const TBpp8* src, TBpp8* dst);

}  // namespace vuvo

#endif
