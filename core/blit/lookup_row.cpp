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

namespace {

template <class P>
using TWideLookup = int (*)(const uint8_t*, const P*, P*, int, uint8_t*);

#ifdef PIMOLA_BLT_AVX2
constexpr TWideLookup<TBpp32> kWide32 = &avx512::LookupRows32;
constexpr TWideLookup<TBpp8> kWide8 = &avx512::LookupRows8;
#else
constexpr TWideLookup<TBpp32> kWide32 = nullptr;
constexpr TWideLookup<TBpp8> kWide8 = nullptr;
#endif

// The wide loop where the processor has what it needs (it does the whole row), the plain one for whatever
// is left.
template <class P>
void LookupRowBy(TWideLookup<P> wide, bool (*gate)(), void (*plain)(const uint8_t*, const P*, P*, int),
                 const uint8_t* index, const P* table, P* dst, int count, uint8_t* copy) {
    int done = 0;
    if (wide != nullptr && !BltPlainOnly() && gate()) done = wide(index, table, dst, count, copy);
    plain(index + done, table, dst + done, count - done);
    if (copy != nullptr && done < count) std::memcpy(copy + done, index + done, static_cast<size_t>(count - done));
}

}  // namespace

void LookupRow32(const uint8_t* index, const TBpp32* table, TBpp32* dst, int count, uint8_t* copy) {
    LookupRowBy<TBpp32>(kWide32, BltWideAvailable, lookup_plain::LookupRow32, index, table, dst, count, copy);
}

void LookupRow8(const uint8_t* index, const TBpp8* table, TBpp8* dst, int count, uint8_t* copy) {
    LookupRowBy<TBpp8>(kWide8, BltWideVbmiAvailable, lookup_plain::LookupRow8, index, table, dst, count, copy);
}

}  // namespace vuvo
