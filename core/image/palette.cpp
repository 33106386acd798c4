// Adding and finding colours in a CPalette.
#include "core/image/palette.h"

namespace vuvo {

bool CPalette::Add(TBpp32 c) {
    if (Index(c) >= 0) return false;
    AddForce(c);
    return true;
}

void CPalette::AddForce(TBpp32 c) {
    if (count < kMaxColors) colors[count++] = c;
}

int CPalette::Index(TBpp32 c) const {
    // count is a public field, so it is capped here; a value above 256 would otherwise carry the
    // scan past the end of colors.
    const uint32_t n = count < kMaxColors ? count : kMaxColors;
    for (uint32_t i = 0; i < n; ++i)
        if (colors[i] == c) return static_cast<int>(i);
    return -1;
}

}  // namespace vuvo
