// Rows expanded through a 256-entry table: dst[i] = table[index[i]]. The stroke compositor rebuilds the
// raised pixels of a layer this way when the copy under them is one value.
#pragma once

#include <cstdint>

#include "core/pixel/pixel.h"

namespace vuvo {

void LookupRow32(const uint8_t* index, const TBpp32* table, TBpp32* dst, int count);
void LookupRow8(const uint8_t* index, const TBpp8* table, TBpp8* dst, int count);

namespace lookup_plain {
void LookupRow32(const uint8_t* index, const TBpp32* table, TBpp32* dst, int count);
void LookupRow8(const uint8_t* index, const TBpp8* table, TBpp8* dst, int count);
}  // namespace lookup_plain

}  // namespace vuvo
