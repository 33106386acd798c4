// Conversions between the three encodings the program keeps text in.
//
// Wide strings are UTF-16 code units, the form of all text inside the program. Narrow strings are UTF-8
// (every XML file) unless the function's name says "sjis": then they are Shift_JIS (code page 932), the
// form of layer names in PSD files and of a few attributes that callers handle in that code page.
// No conversion fails: what a target cannot represent becomes '?' (the code page's default character),
// and malformed UTF-8 becomes U+FFFD.
#pragma once

#include <string>
#include <string_view>

namespace vuvo {

// UTF-16 to UTF-8 without a byte-order mark. A surrogate that is not half of a pair is written as the
// three-byte form of its own value, except a high surrogate that ends the text, which becomes '?'; every
// text converts and the conversion always ends.
std::string unicode_to_utf8(const std::u16string& text);

// UTF-8 to UTF-16. The three-byte forms of surrogates that unicode_to_utf8 writes decode back to the same
// code unit, so any wide string survives the round trip. Each byte of a malformed sequence gives U+FFFD.
std::u16string utf8_to_unicode(const std::string& text);

// Shift_JIS <-> UTF-8 and UTF-16.
std::string sjis_to_utf8(const std::string& text);
std::string utf8_to_sjis(const std::string& text);
std::u16string sjis_to_unicode(const std::string& text);
std::string unicode_to_sjis(const std::u16string& text);

// Returns its argument unchanged; file names pass through it before use.
std::u16string ConvertStr(const std::u16string& text);

// UTF-8 text as a wide string for display; the same as utf8_to_unicode.
std::u16string ToUnicodeString(const std::string& text);

// The console's multibyte encoding, which is UTF-8 here. The text is taken up to its first zero unit.
std::string utf16_to_mbs(const std::u16string& text);
std::u16string mbs_to_utf16(const std::string& text);

// The decoder behind utf8_to_unicode and the path conversions. With escapeInvalid, each byte of a
// malformed sequence becomes the lone surrogate U+DC00 + byte (so raw bytes survive a round trip through
// NativePath) and encoded surrogates count as malformed; without it, they become U+FFFD and encoded
// surrogates decode to their unit.
std::u16string DecodeUtf8(std::string_view bytes, bool escapeInvalid);

// Whether bytes are well-formed UTF-8 (no overlong forms, no encoded surrogates, nothing past U+10FFFF).
bool IsValidUtf8(std::string_view bytes);

}  // namespace vuvo
