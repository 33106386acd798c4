// The vectorised loops of 32-bit rows onto 32-bit rows.
#include "core/blt_row_paths.h"

namespace vuvo::blt_fast {

void Blt32From32(const CBltInfo<TBpp32>& info, const TBpp32* src, TBpp32* dst, int count) {
    blt_plain::Blt32From32(info, src, dst, count);
}

}  // namespace vuvo::blt_fast
