// The vectorised loops onto 8-bit rows.
#include "core/blt_row_paths.h"

namespace vuvo::blt_fast {

void Blt8From8(const CBltInfo<TBpp8>& info, const TBpp8* src, TBpp8* dst, int count) {
    blt_plain::Blt8From8(info, src, dst, count);
}

void Blt8From32(const CBltInfo<TBpp8>& info, const TBpp32* src, TBpp8* dst, int count) {
    blt_plain::Blt8From32(info, src, dst, count);
}

}  // namespace vuvo::blt_fast
