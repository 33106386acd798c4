/*
 * Reads a picture's width and height from its first bytes, without decoding pixels.
 * PatternImageSize tells the kind by its signature; PNG, PSD and BMP keep their sides at fixed
 * places within the first 26 bytes, while a JPEG is handed to JpegSize, which has to search for
 * them. PatternTooLarge compares the result with the limit.
 */
#include "ui/brushes/pattern_size.h"

#include <cstdint>
#include <cstring>
#include <fstream>

#include "core/files/native_path.h"

namespace vuvo {

namespace {

// Most significant byte first, as PNG and PSD store numbers: 00 00 20 00 gives 8192. Le32 is the
// reverse order, used by BMP.
uint32_t Be32(const unsigned char* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}
uint32_t Le32(const unsigned char* p) {
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}
// An unsigned 32-bit side may not fit an int. Capping it keeps a huge value positive, so it still
// exceeds the size limit instead of turning negative and passing.
int Clamp(int64_t v) { return v > INT32_MAX ? INT32_MAX : static_cast<int>(v); }

// The frame header of a JPEG: segments are walked by their lengths up to the first start-of-frame.
bool JpegSize(std::ifstream& in, int* width, int* height) {
    in.seekg(2);
    // Enough segments for any real header; a file of endless tiny segments ends the walk.
    for (int segment = 0; segment < 4096; ++segment) {
        unsigned char m[4];
        if (!in.read(reinterpret_cast<char*>(m), 2)) return false;
        if (m[0] != 0xFF) return false;
        // A marker may be preceded by any number of 0xFF fill bytes; the last byte read is the
        // marker code.
        while (m[1] == 0xFF) {
            if (!in.read(reinterpret_cast<char*>(m + 1), 1)) return false;
        }
        const unsigned marker = m[1];
        // These markers stand alone, without a length field, so nothing may be skipped after them.
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;
        if (!in.read(reinterpret_cast<char*>(m), 2)) return false;
        const unsigned length = (unsigned{m[0]} << 8) | m[1];
        if (length < 2) return false;
        // C4, C8 and CC lie in the start-of-frame range but mark other segments (Huffman tables, a
        // reserved code, arithmetic conditioning).
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            unsigned char f[5];
            // The five bytes are the sample precision, then height and width, two bytes each. With
            // the length field itself that makes the minimum of 7.
            if (length < 7 || !in.read(reinterpret_cast<char*>(f), 5)) return false;
            *height = (f[1] << 8) | f[2];
            *width = (f[3] << 8) | f[4];
            return true;
        }
        // The length counts its own two bytes, which are already read: a length of 16 leaves 14 to
        // skip.
        in.seekg(length - 2, std::ios::cur);
        if (!in) return false;
    }
    return false;
}

}  // namespace

bool PatternImageSize(const std::u16string& path, int* width, int* height) {
    std::string native;
    if (!NativePath(path, native)) return false;
    std::ifstream in(native, std::ios::binary);
    unsigned char h[26] = {};
    if (!in.read(reinterpret_cast<char*>(h), 2)) return false;
    // Tested after two bytes, so a JPEG does not need the 24 further bytes that the other kinds
    // do.
    if (h[0] == 0xFF && h[1] == 0xD8) return JpegSize(in, width, height);
    if (!in.read(reinterpret_cast<char*>(h + 2), 24)) return false;
    static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (std::memcmp(h, kPng, 8) == 0 && std::memcmp(h + 12, "IHDR", 4) == 0) {
        *width = Clamp(Be32(h + 16));
        *height = Clamp(Be32(h + 20));
        return true;
    }
    if (std::memcmp(h, "8BPS", 4) == 0) {
        *height = Clamp(Be32(h + 14));
        *width = Clamp(Be32(h + 18));
        return true;
    }
    if (h[0] == 'B' && h[1] == 'M') {
        const uint32_t infoSize = Le32(h + 14);
        // A 12-byte info header is the old core form, with unsigned 16-bit sides; the later forms
        // have signed 32-bit ones.
        if (infoSize == 12) {
            *width = h[18] | (h[19] << 8);
            *height = h[20] | (h[21] << 8);
        } else {
            // A negative height marks a top-down bitmap, so the magnitude counts. In 64 bits even
            // the lowest 32-bit value can be negated without overflow.
            const int64_t w = static_cast<int32_t>(Le32(h + 18));
            const int64_t hh = static_cast<int32_t>(Le32(h + 22));
            *width = Clamp(w < 0 ? -w : w);
            *height = Clamp(hh < 0 ? -hh : hh);
        }
        return true;
    }
    return false;
}

// The limit itself is still allowed: a side of 8192 passes, 8193 does not.
bool PatternTooLarge(const std::u16string& path) {
    int w = 0, h = 0;
    return PatternImageSize(path, &w, &h) && (w > kPatternMaxSide || h > kPatternMaxSide);
}

}  // namespace vuvo
