// Palette files: <Palette><Color r="255" g="0" b="0" name="Red"/> ... </Palette>.
#pragma once

#include <string>
#include <vector>

#include "core/pixel/pixel.h"

namespace vuvo {

// One swatch: an opaque colour and its name.
struct CDidudPalette {
    TBpp32 color{0xFF000000u};
    std::u16string name = u"NONAME";

    friend bool operator==(const CDidudPalette&, const CDidudPalette&) = default;
};

inline constexpr size_t kPaletteMaxEntries = 4096;

// Replaces the list when the file exists and holds a "Palette" root; channels clamped into 0..255 (missing
// ones 0), a missing name "NONAME", an empty name kept. False, the list unchanged, otherwise.
bool OpenPalette(const std::u16string& path, std::vector<CDidudPalette>& list);
bool SavePalette(const std::u16string& path, const std::vector<CDidudPalette>& list);

}  // namespace vuvo
