// The blit lookup tables read by the blend functions.
//
// The square-root table R[i] = (int)(sqrt(i / 255.0) * 255.0) lifts a channel along the square-root curve
// for soft light (R[0] = 0, R[255] = 255). sqrt(i / 255) * 255 is sqrt(255 * i), and 255 * i is never within
// rounding distance of a perfect square unless it is one, so the integer square root gives the same bytes.
// Computing it at compile time makes the table constant-initialised: it exists before any other static
// object's constructor runs, needs no allocation and is read-only, so every thread may read it.
#pragma once

#include <cstdint>

namespace vuvo {

class CBltTable {
public:
    constexpr CBltTable() : sqrtTable{} {
        for (int i = 0; i < 256; ++i) {
            int r = 0;
            while ((r + 1) * (r + 1) <= 255 * i) ++r;
            sqrtTable[i] = static_cast<uint8_t>(r);
        }
    }

    uint8_t sqrtTable[256];
};

// The program's one instance.
inline constexpr CBltTable gBltTable{};

}  // namespace vuvo
