// Arbitrary bytes as a brush size list: reading never crashes or hangs, a refusal says why, every size read
// is in range, and what was read writes and reads back to the same sizes (six significant digits).
#include <cmath>
#include <vector>

#include "engine/brush_info/brush_info.h"
#include "fileformats/xml/brush_size_file.h"
#include "fileformats/xml/xml_file.h"
#include "fuzz/fuzz_input_file.h"

using namespace vuvo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Past a few kilobytes the reader only sees more of the same; the size guard has its own tests.
    if (size > 8192) return 0;
    std::vector<double> sizes = {7};
    if (!OpenBrushSize(FuzzInputFile(data, size), sizes)) {
        if (XmlListError().empty() || sizes != std::vector<double>{7}) __builtin_trap();
        return 0;
    }
    if (sizes.size() > kBrushSizeMaxCount) __builtin_trap();
    for (double v : sizes)
        if (!(v >= CBrushInfo::MinR() && v <= CBrushInfo::kMaxSize)) __builtin_trap();
    const std::u16string copy = FuzzScratchFile("", ".copy.xml");
    if (!SaveBrushSize(copy, sizes)) __builtin_trap();
    std::vector<double> again;
    if (!OpenBrushSize(copy, again) || again.size() != sizes.size()) __builtin_trap();
    for (size_t i = 0; i < sizes.size(); ++i)
        if (std::fabs(again[i] - sizes[i]) > 1e-5 * sizes[i]) __builtin_trap();
    return 0;
}
