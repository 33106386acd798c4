// The choice between the plain loops and the AVX-512 ones.
#include "core/blit/lookup_row.h"

#include <cstring>

#include "core/blit/blt_row_paths.h"
#include "core/blit/lookup_row_avx512.h"

namespace vuvo {

namespace lookup_plain {

void LookupRow32(const uint8_t* index, const TBpp32* table, TBpp32* dst, int count) {
    for (int i = 0; i < count; ++i) dst[i] = table[index[i]];
}

void LookupRow8(const uint8_t* index, const TBpp8* table, TBpp8* dst, int count) {
    for (int i = 0; i < count; ++i) dst[i] = table[index[i]];
}

}  // namespace lookup_plain

void LookupRow32(const uint8_t* index, const TBpp32* table, TBpp32* dst, int count, uint8_t* copy) {
    int done = 0;
#ifdef PIMOLA_BLT_AVX2
    if (!BltPlainOnly() && BltWideAvailable()) done = avx512::LookupRows32(index, table, dst, count, copy);
#endif
    lookup_plain::LookupRow32(index + done, table, dst + done, count - done);
    if (copy != nullptr && done < count) std::memcpy(copy + done, index + done, static_cast<size_t>(count - done));
}

void LookupRow8(const uint8_t* index, const TBpp8* table, TBpp8* dst, int count, uint8_t* copy) {
    int done = 0;
#ifdef PIMOLA_BLT_AVX2
    if (!BltPlainOnly() && BltWideAvailable()) done = avx512::LookupRows8(index, table, dst, count, copy);
#endif
    lookup_plain::LookupRow8(index + done, table, dst + done, count - done);
    if (copy != nullptr && done < count) std::memcpy(copy + done, index + done, static_cast<size_t>(count - done));
}

}  // namespace vuvo
