// Arbitrary bytes as the auto-save path record: reading never crashes or hangs and always gives a path
// ("Untitled" when there is none), and a recorded path is written and read back unchanged.
#include <string>

#include "fileformats/xml/autosave_path.h"
#include "fuzz/fuzz_input_file.h"

using namespace vuvo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 8192) return 0;
    const std::u16string path = Fullpath(FuzzInputFile(data, size));
    if (path.empty()) __builtin_trap();
    if (path == u"Untitled") return 0;
    const std::u16string copy = FuzzScratchFile("", ".copy.xml");
    if (!ProcessDone(copy, path)) __builtin_trap();
    if (Fullpath(copy) != path) __builtin_trap();
    return 0;
}
