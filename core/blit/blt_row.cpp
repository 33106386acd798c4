// The row helpers shared by every destination kind: the choice between the plain and the fast loops, tile
// row preparation and the skip rule of the tile drivers.
#include "core/blit/blt_row.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "core/blit/blt_row_paths.h"

namespace vuvo {

bool BltFastAvailable() {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    static const bool available = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    return available;
#else
    return false;
#endif
}

namespace {
std::atomic<bool> gWideAllowed{true};
}

bool BltWideAvailable() {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    static const bool available = BltFastAvailable() && __builtin_cpu_supports("avx512f") &&
                                  __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl") &&
                                  __builtin_cpu_supports("avx512dq") &&
                                  __builtin_cpu_supports("avx512vbmi");
    return available && gWideAllowed.load(std::memory_order_relaxed);
#else
    return false;
#endif
}

void AllowBltWide(bool allowed) { gWideAllowed.store(allowed, std::memory_order_relaxed); }

bool BltPlainOnly() {
    static const bool plain = [] {
        const char* v = std::getenv("PIMOLA_SCALAR");
        return (v != nullptr && v[0] == '1' && v[1] == 0) || !BltFastAvailable();
    }();
    return plain;
}

void FillTileLine(unsigned char* row, int bytes, TBpp32 value) {
    if (row == nullptr || bytes <= 0) return;
    if (value.c == 0) {
        NMemSet(row, 0, static_cast<uint64_t>(bytes));
        return;
    }
    const int n = bytes / 4;
    for (int i = 0; i < n; ++i) std::memcpy(row + 4 * i, &value.c, 4);
}

void FillTileLine(unsigned char* row, int bytes, TBpp8 value) {
    if (row == nullptr || bytes <= 0) return;
    NMemSet(row, value.c, static_cast<uint64_t>(bytes));
}

void FillTileLine(unsigned char* row, int bytes, TBpp1 value) {
    if (row == nullptr || bytes <= 0) return;
    NMemSet(row, (value.c & 1) ? 0xFF : 0x00, static_cast<uint64_t>(bytes));
}

bool SkipableOp(TBltType op) {
    return op != kBltCopy && op != kBltSubInverse && op != kBltPaintUnset && op != kBltEraseInverse;
}

}  // namespace vuvo
