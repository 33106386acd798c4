/*
 * Translates between layer modes and the four-byte blend keys of PSD files, using one table for
 * both directions and a second, read-only list for keys without a mode of their own. Those keys
 * are not remembered, so "lbrn" becomes plain kModeMultiply.
 */
#include "fileformats/psd/psd_format.h"

#include <cstring>

#include "engine/layer/layer_types.h"

namespace vuvo::psd {

namespace {

// Keys written for modes 1 .. 17 (mode 0 is "pass" on folders).
constexpr const char* kWritten[kLayerModeCount] = {"norm", "norm", "mul ", "lddg", "smud", "over",
                                                    "scrn", "lite", "dark", "diff", "div ", "idiv",
                                                    "sLit", "hLit", "hue ", "sat ", "colr", "lum "};

struct TKeyMode {
    const char* key;
    int32_t mode;
};
// Keys read back besides the written ones: the nearest mode we have.
constexpr TKeyMode kRead[] = {
    {"diss", kModeNormal}, {"lbrn", kModeMultiply}, {"lgCl", kModeLighten}, {"dkCl", kModeDarken},
    {"vLit", kModeHardLight}, {"lLit", kModeHardLight}, {"pLit", kModeHardLight}, {"hMix", kModeHardLight},
};

}  // namespace

// The range check comes before the table lookup, so an unknown mode is written as "norm".
const char* BlendKeyOfMode(int32_t mode, bool folder) {
    if (mode == kModeThrough) return folder ? "pass" : "norm";
    if (mode < 0 || mode >= kLayerModeCount) return "norm";
    return kWritten[mode];
}

// The key need not end in a null, so exactly four bytes are compared, padding spaces included.
int32_t ModeOfBlendKey(const char key[4], bool folder) {
    if (std::memcmp(key, "pass", 4) == 0) return folder ? kModeThrough : kModeNormal;
    // Starts at 1 because slot 0 also holds "norm" and would match first.
    for (int m = 1; m < kLayerModeCount; ++m)
        if (std::memcmp(key, kWritten[m], 4) == 0) return m;
    for (const TKeyMode& k : kRead)
        if (std::memcmp(key, k.key, 4) == 0) return k.mode;
    return kModeNormal;
}

}  // namespace vuvo::psd
