// Arbitrary bytes as a settings file: reading must never crash, hang or throw, and what was read must
// print into a file that reads back to the same store.
#include <string>
#include <string_view>

#include "core/files/config_file.h"

using namespace vuvo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CConfigFile store;
    store.Load(std::string_view(reinterpret_cast<const char*>(data), size));
    std::string printed = store.Print();
    CConfigFile again;
    again.Load(printed);
    if (again.Print() != printed) __builtin_trap();
    return 0;
}
