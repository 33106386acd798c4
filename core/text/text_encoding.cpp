/*
 * Decodes and checks UTF-8, and builds the other narrow and wide conversions from that. DecodeUtf8
 * and IsValidUtf8 walk the bytes with the same DecodeOne, which reports a length or 0, and each
 * applies its own rule for encoded surrogates. Conversions between Shift_JIS and UTF-8 pass
 * through UTF-16.
 */
#include "core/text/text_encoding.h"

namespace vuvo {
namespace {

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Decodes the well-formed sequence at s[i] into cp and returns its length, or 0 when the bytes there are
// malformed (bad lead byte, cut short, overlong, beyond U+10FFFF). Encoded surrogates are decoded.
size_t DecodeOne(const unsigned char* s, size_t n, size_t i, uint32_t& cp) {
    unsigned char c = s[i];
    if (c < 0x80) {
        cp = c;
        return 1;
    }
    size_t len = 0;
    uint32_t least = 0;
    // 0xC0 and 0xC1 could only start overlong forms, so two-byte leads begin at 0xC2.
    if (c >= 0xC2 && c <= 0xDF) {
        len = 2, cp = c & 0x1F, least = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3, cp = c & 0x0F, least = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4, cp = c & 0x07, least = 0x10000;
    } else {
        return 0;
    }
    if (i + len > n) return 0;
    for (size_t k = 1; k < len; ++k) {
        if (!IsContinuation(s[i + k])) return 0;
        // Each continuation byte adds six bits: E3 81 82 goes from 3 to 0xC1 to 0x3042.
        cp = (cp << 6) | (s[i + k] & 0x3F);
    }
    // Catches what the lead byte alone cannot show: E0 80 80 gives 0, below 0x800, and F4 90 80 80
    // gives 0x110000.
    return cp < least || cp > 0x10FFFF ? 0 : len;
}

bool IsSurrogate(uint32_t cp) { return cp >= 0xD800 && cp <= 0xDFFF; }

}  // namespace

std::u16string DecodeUtf8(std::string_view bytes, bool escapeInvalid) {
    std::u16string out;
    // No sequence yields more units than it has bytes, so this is enough room.
    out.reserve(bytes.size());
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    for (size_t i = 0; i < n;) {
        uint32_t cp = 0;
        size_t len = DecodeOne(s, n, i, cp);
        if (len == 0 || (escapeInvalid && IsSurrogate(cp))) {
            out.push_back(escapeInvalid ? static_cast<char16_t>(0xDC00 + s[i]) : u'\uFFFD');
            // Only one byte is skipped, so a good character right after a bad byte survives: E3 41
            // gives one replacement and then "A". With escapeInvalid, ED A0 80 becomes three
            // units, one for each byte.
            ++i;
            continue;
        }
        if (cp >= 0x10000) {
            // U+1F600 leaves 0xF600, which splits into 0xD83D and 0xDE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i += len;
    }
    return out;
}

bool IsValidUtf8(std::string_view bytes) {
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    for (size_t i = 0; i < n;) {
        uint32_t cp = 0;
        size_t len = DecodeOne(s, n, i, cp);
        if (len == 0 || IsSurrogate(cp)) return false;
        i += len;
    }
    return true;
}

std::u16string utf8_to_unicode(const std::string& text) { return DecodeUtf8(text, false); }

std::string sjis_to_utf8(const std::string& text) { return unicode_to_utf8(sjis_to_unicode(text)); }

std::string utf8_to_sjis(const std::string& text) { return unicode_to_sjis(utf8_to_unicode(text)); }

std::u16string ConvertStr(const std::u16string& text) { return text; }

std::u16string ToUnicodeString(const std::string& text) { return utf8_to_unicode(text); }

std::string utf16_to_mbs(const std::u16string& text) {
    // Without a zero unit, find returns npos and substr keeps the whole text.
    return unicode_to_utf8(text.substr(0, text.find(u'\0')));
}

std::u16string mbs_to_utf16(const std::string& text) {
    return utf8_to_unicode(text.substr(0, text.find('\0')));
}

}  // namespace vuvo
