// Arbitrary bytes as the canvas preset file: reading never crashes or hangs, and every preset read has a
// positive size and resolution and a known unit.
#include "fileformats/xml/canvas_styles.h"
#include "fuzz_input_file.h"

using namespace vuvo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CDidudStyles styles;
    if (!styles.Open(FuzzInputFile(data, size))) return 0;
    if (styles.styles.size() > CDidudStyles::kMaxStyles) __builtin_trap();
    for (const TDidudStyle& s : styles.styles)
        if (!(s.width > 0) || !(s.height > 0) || s.dpi <= 0 || s.widthUnit < 0 || s.widthUnit > 2) __builtin_trap();
    return 0;
}
