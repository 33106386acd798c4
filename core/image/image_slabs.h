// Pixel blocks of 2 KiB to 64 KiB (powers of two: the tiles of 1-, 8- and 32-bit tiled images) carved from
// 2 MiB chunks of one address range the system backs with huge pages. Opening a large document makes tens of
// thousands of tiles; from the general allocator each 4 KiB page of them cost a page fault, and the faults,
// not the pixels, were a good part of the open.
//
// Chunks are taken from the range as they are needed; a chunk whose blocks are all free again goes back to
// the system (a few are kept for the next stroke's tiles). Where the range cannot be reserved, under the
// address sanitizer (so that it still sees every block's bounds), or once the range is full, ImageSlabAlloc
// answers null and the caller uses the general allocator.
#pragma once

#include <cstdint>

namespace vuvo {

// A block of `size` bytes aligned to at least 2 KiB; null when size is not a slab size or no slab memory is
// left.
void* ImageSlabAlloc(uint64_t size);
// Gives back a block of ImageSlabAlloc and answers true; false (and nothing happens) for any other pointer.
bool ImageSlabFree(void* p);
// Chunks taken from the system and not given back; for tests.
int ImageSlabChunksForTesting();
}  // namespace vuvo
