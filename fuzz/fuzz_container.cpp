// Arbitrary bytes as a block file: the lookups in memory and on disk must never read outside the data,
// loop, allocate what a header merely claims, or disagree with each other.
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/files/native_path.h"
#include "core/files/packer.h"
#include "platform/folders.h"

using namespace vuvo;

namespace {

const std::u16string& DiskCopy() {
    static const std::u16string path =
        WidePath(TempFolder() + "pimola-fuzz-container-" + std::to_string(::getpid()) + ".bin");
    return path;
}

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1u << 20) return 0;
    // What a document reader passes: the engine's room, here far less, so that a record of a huge ratio
    // costs no time; the budget's refusals must agree between memory and disk as everything else.
    constexpr uint64_t kBudget = 64u << 20;
    CPackerDecode reader;
    Check(reader.OpenMem(data, static_cast<int>(size)));

    std::string native;
    NativePath(DiskCopy(), native);
    if (std::FILE* f = std::fopen(native.c_str(), "wb")) {
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }

    // Names that occur: fixed ones and the first record's own, so lookups also reach the payloads.
    std::vector<std::string> names = {"a", "thumbnail", ""};
    if (size >= kPackerHeaderSize) {
        const char* field = reinterpret_cast<const char*>(data) + 68;
        names.emplace_back(field, strnlen(field, 64));
    }
    int offsets[] = {0, size > 0 ? data[0] : 0};

    for (int offset : offsets) {
        reader.SetOffset(offset);
        for (const std::string& name : names) {
            TPackerHeader h{}, hd{};
            void* mem = nullptr;
            void* disk = nullptr;
            reader.SetRawBudget(kBudget);
            uint64_t diskBudget = kBudget;
            bool found = reader.Get(name, &h, &mem);
            bool foundDisk = CPackerDecode::GetDirect(DiskCopy(), offset, name, &hd, &disk, &diskBudget);
            Check(found == foundDisk);
            Check(reader.RawBudgetLeft() == diskBudget && diskBudget == kBudget - (found ? h.rawSize : 0));
            if (found) {
                Check(std::memcmp(&h, &hd, sizeof h) == 0);
                Check((mem != nullptr) == (h.rawSize > 0) && (disk != nullptr) == (h.rawSize > 0));
                Check(h.rawSize == 0 || std::memcmp(mem, disk, h.rawSize) == 0);
            } else {
                Check(mem == nullptr && disk == nullptr);
            }
            std::free(mem);
            std::free(disk);
        }
    }
    return 0;
}
