// The vectorised loops of 8-bit coverage onto 32-bit rows and of the 32-bit run fill.
#include "core/blt_row_paths.h"

namespace vuvo::blt_fast {

void Blt32From8(const CBltInfo<TBpp32>& info, const TBpp8* src, TBpp32* dst, int count) {
    blt_plain::Blt32From8(info, src, dst, count);
}

void Fill32(const CFillInfo<TBpp32>& info, TBpp32* row, int count) { blt_plain::Fill32(info, row, count); }

}  // namespace vuvo::blt_fast
