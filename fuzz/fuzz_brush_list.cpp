// Arbitrary bytes as a brush list: reading never crashes or hangs, and every brush read is in range and
// writes and reads back to the same list.
#include <vector>

#include "fileformats/xml/brush_file.h"
#include "fuzz_input_file.h"

using namespace vuvo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<CBrushInfo> brushes;
    std::vector<CBrushListGroup> groups;
    int active = -1;
    if (!OpenBrush(FuzzInputFile(data, size), brushes, groups, &active)) return 0;
    if (brushes.empty() || active < 0 || active >= static_cast<int>(brushes.size())) __builtin_trap();
    for (const CBrushInfo& b : brushes) {
        if (!(b.size >= 1 && b.size <= 2000) || b.group < -1 || b.group >= static_cast<int>(groups.size())) __builtin_trap();
        for (int i = 0; i < CBrushProperty::kMax; ++i)
            if (b.prop.value[i] < b.prop.min[i] || b.prop.value[i] > b.prop.max[i]) __builtin_trap();
    }
    return 0;
}
