// Arbitrary bytes as a palette file: reading never crashes or hangs, and every colour read is opaque.
#include <vector>

#include "fileformats/xml/palette_file.h"
#include "fuzz_input_file.h"

using namespace vuvo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<CDidudPalette> list;
    if (!OpenPalette(FuzzInputFile(data, size), list)) return 0;
    if (list.size() > kPaletteMaxEntries) __builtin_trap();
    for (const CDidudPalette& p : list)
        if (p.color.A() != 255) __builtin_trap();
    return 0;
}
