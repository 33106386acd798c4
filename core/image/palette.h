// CPalette: up to 256 colours, the lookup table of the palette blit (code 33) and of indexed images.
// The layout is plain: 256 colour entries followed by the count, so a palette can be read as a table of
// 256 TBpp32 whatever its count. Unused entries are transparent black.
#pragma once

#include <cstdint>

#include "core/pixel/pixel.h"

namespace vuvo {

class CPalette {
public:
    static constexpr int kMaxColors = 256;

    CPalette() = default;

    // Forgets every colour (the entries stay as they are; only the count drops to 0).
    void Clear() { count = 0; }
    // False when the colour is already held; otherwise appends it when there is room and answers true,
    // also when the palette is full and nothing was added.
    bool Add(TBpp32 c);
    // Appends without looking for duplicates, when there is room.
    void AddForce(TBpp32 c);
    // The first index holding exactly c, or -1.
    int Index(TBpp32 c) const;

    TBpp32 colors[kMaxColors] = {};
    uint32_t count = 0;
};

}  // namespace vuvo
