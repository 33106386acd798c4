// Allocation of the growable byte buffers (CBitStream, CStringMerge). They use malloc/realloc so that a
// buffer can grow in place; failures come back as null, never as an exception. Tests can make large
// requests fail to exercise the callers' failure paths.
#pragma once

#include <cstddef>

namespace vuvo {

// realloc(p, n): null when it fails (p is then still valid) or when n is 0.
void* ByteRealloc(void* p, size_t n);
void ByteFree(void* p);

// Tests only: every later request above maxBytes fails. SIZE_MAX lifts the limit.
void LimitByteAllocationsForTesting(size_t maxBytes);

}  // namespace vuvo
