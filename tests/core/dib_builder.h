// Packed DIBs assembled byte by byte for the reader's tests, the way other programs lay them out: the
// header of the size asked for, the colour masks (after a 40-byte header, inside larger ones), the palette
// (3-byte entries after a core header) and the rows exactly as given.
#pragma once

#include <cstdint>
#include <vector>

namespace vuvo::testing {

struct DibSpec {
    uint32_t headerSize = 40;
    int32_t width = 1;
    int32_t height = 1;
    uint16_t bitCount = 32;
    uint32_t compression = 0;
    uint32_t clrUsed = 0;
    std::vector<uint32_t> masks;    // red, green, blue: written when given
    std::vector<uint32_t> palette;  // 0x00RRGGBB
    std::vector<uint8_t> bits;      // stored rows, padding included
};

inline void Put32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
inline void Put16(std::vector<uint8_t>& out, size_t at, uint16_t v) {
    out[at] = static_cast<uint8_t>(v);
    out[at + 1] = static_cast<uint8_t>(v >> 8);
}

inline std::vector<uint8_t> BuildDib(const DibSpec& s) {
    std::vector<uint8_t> out(s.headerSize, 0);
    Put32(out, 0, s.headerSize);
    if (s.headerSize == 12) {
        Put16(out, 4, static_cast<uint16_t>(s.width));
        Put16(out, 6, static_cast<uint16_t>(s.height));
        Put16(out, 8, 1);
        Put16(out, 10, s.bitCount);
    } else {
        Put32(out, 4, static_cast<uint32_t>(s.width));
        Put32(out, 8, static_cast<uint32_t>(s.height));
        Put16(out, 12, 1);
        Put16(out, 14, s.bitCount);
        Put32(out, 16, s.compression);
        Put32(out, 32, s.clrUsed);
    }
    if (!s.masks.empty()) {
        if (s.headerSize == 40) out.resize(out.size() + 4 * s.masks.size());
        for (size_t i = 0; i < s.masks.size(); ++i) Put32(out, 40 + 4 * i, s.masks[i]);
    }
    for (uint32_t c : s.palette) {
        out.push_back(static_cast<uint8_t>(c));
        out.push_back(static_cast<uint8_t>(c >> 8));
        out.push_back(static_cast<uint8_t>(c >> 16));
        if (s.headerSize != 12) out.push_back(0);
    }
    out.insert(out.end(), s.bits.begin(), s.bits.end());
    return out;
}

}  // namespace vuvo::testing
