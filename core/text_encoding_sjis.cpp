// Shift_JIS (code page 932) to and from UTF-16.
//
// A stand-in until the code page 932 tables are wired in: ASCII passes through, and every other character
// becomes '?' (one '?' for a double-byte character, one for a surrogate pair), as the code page's default
// character would. Everything else that handles Shift_JIS goes through these two functions.
#include "core/string_helpers.h"
#include "core/text_encoding.h"

namespace vuvo {

std::u16string sjis_to_unicode(const std::string& text) {
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            out.push_back(c);
            continue;
        }
        if (!IsSingleChar(text[i]) && i + 1 < text.size()) ++i;
        out.push_back(u'?');
    }
    return out;
}

std::string unicode_to_sjis(const std::u16string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t u = text[i];
        if (u < 0x80) {
            out.push_back(static_cast<char>(u));
            continue;
        }
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) ++i;
        out.push_back('?');
    }
    return out;
}

}  // namespace vuvo
