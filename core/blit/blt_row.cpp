// The row helpers shared by every destination kind: the choice between the plain and the fast loops, tile
// row preparation and the skip rule of the tile drivers.
#include "core/blit/blt_row.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "core/blit/blt_row_paths.h"

namespace vuvo {

namespace {

// The processor's instruction sets, read once.
unsigned ReadBltFeatures() {
    unsigned bits = 0;
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    __builtin_cpu_init();
    // One bit stands for both sets, so a processor with only one of them counts as having neither.
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma")) bits |= kBltAvx2Fma;
    if (__builtin_cpu_supports("avx512f")) bits |= kBltAvx512F;
    if (__builtin_cpu_supports("avx512bw")) bits |= kBltAvx512BW;
    if (__builtin_cpu_supports("avx512vl")) bits |= kBltAvx512VL;
    if (__builtin_cpu_supports("avx512dq")) bits |= kBltAvx512DQ;
    if (__builtin_cpu_supports("avx512vbmi")) bits |= kBltAvx512Vbmi;
#endif
    return bits;
}

unsigned BltFeaturesRead() {
    static const unsigned bits = ReadBltFeatures();
    return bits;
}

// This mask is applied on each call of BltFeatures, not to the stored bits, so a limit can be
// raised again later.
std::atomic<unsigned> gFeatureLimit{~0u};
std::atomic<bool> gWideAllowed{true};

constexpr unsigned kBltWideSet = kBltAvx2Fma | kBltAvx512F | kBltAvx512BW | kBltAvx512VL | kBltAvx512DQ;

// Every bit of the set must be present, not just one, and AllowBltWide must not have switched the
// wide loops off.
bool HasBltSets(unsigned set) {
    return (BltFeatures() & set) == set && gWideAllowed.load(std::memory_order_relaxed);
}

}  // namespace

unsigned BltFeatures() { return BltFeaturesRead() & gFeatureLimit.load(std::memory_order_relaxed); }

// The AVX2 and FMA bit is always kept, so a limit can take away the AVX-512 sets but not the fast
// path itself. BltFastAvailable reads the unlimited bits and is not affected.
void LimitBltFeatures(unsigned allowed) { gFeatureLimit.store(allowed | kBltAvx2Fma, std::memory_order_relaxed); }

bool BltFastAvailable() { return (BltFeaturesRead() & kBltAvx2Fma) != 0; }

bool BltWideAvailable() { return HasBltSets(kBltWideSet); }

bool BltWideVbmiAvailable() { return HasBltSets(kBltWideSet | kBltAvx512Vbmi); }

void AllowBltWide(bool allowed) { gWideAllowed.store(allowed, std::memory_order_relaxed); }

bool BltPlainOnly() {
    static const bool plain = [] {
        // Only the exact text "1" counts; "10" or "true" does not. The answer is kept from the
        // first call, so changing the variable afterwards has no effect.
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
    // Only whole pixels are written here: with 10 bytes, two pixels are filled and the last two
    // bytes stay as they were. The copy by memcpy asks no alignment of the row.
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
