// Copying a block of pixel rows between two buffers, as presenting a picture and painting a surface do.
// A block of a megabyte or more is shared among the worker pool's threads and written with streaming
// stores: one thread's copy leaves most of the memory bandwidth unused, a block that large is not read
// again from the caches before it leaves them, and a full window's present is two such copies.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vuvo {

void CopyPixelRows(uint8_t* dst, ptrdiff_t dstStride, const uint8_t* src, ptrdiff_t srcStride, size_t rowBytes,
                   int rows);

}  // namespace vuvo
