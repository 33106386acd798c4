// Rows expanded through a 256-entry table: dst[i] = table[index[i]]. The stroke compositor rebuilds the
// raised pixels of a layer this way when the copy under them is one value.
#pragma once

#include <cstdint>

#include "core/pixel/pixel.h"

namespace vuvo {

// copy (optional): receives the count index bytes too, read in the same pass (the stroke records the
// coverage each rebuilt pixel shows).
void LookupRow32(const uint8_t* index, const TBpp32* table, TBpp32* dst, int count, uint8_t* copy = nullptr);
void LookupRow8(const uint8_t* index, const TBpp8* table, TBpp8* dst, int count, uint8_t* copy = nullptr);

namespace lookup_plain {
void LookupRow32(const uint8_t* index, const TBpp32* table, TBpp32* dst, int count);
void LookupRow8(const uint8_t* index, const TBpp8* table, TBpp8* dst, int count);
}  // namespace lookup_plain

}  // namespace vuvo
