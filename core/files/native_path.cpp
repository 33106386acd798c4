/*
 * Converts paths both ways between UTF-16 and the bytes the system calls take. NativePath encodes
 * UTF-8 by hand and turns the lone surrogates that stand for raw bytes back into single bytes;
 * WidePath leaves the way back to DecodeUtf8.
 */
#include "core/files/native_path.h"

#include "core/text/text_encoding.h"

namespace vuvo {

bool NativePath(std::u16string_view path, std::string& out) {
    out.clear();
    out.reserve(path.size());
    const size_t n = path.size();
    for (size_t i = 0; i < n; ++i) {
        uint32_t cp = path[i];
        if (cp == 0) return false;
        // Pairs are tested before escapes, since a unit such as 0xDC80 can also be the second half
        // of a pair. D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
        bool pair = cp >= 0xD800 && cp <= 0xDBFF && i + 1 < n && path[i + 1] >= 0xDC00 && path[i + 1] <= 0xDFFF;
        if (pair) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (path[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xDC80 && cp <= 0xDCFF) {
            out.push_back(static_cast<char>(cp - 0xDC00));  // an escaped raw byte
            continue;
        }
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            // An unpaired surrogate outside 0xDC80 to 0xDCFF also lands here and becomes three
            // bytes.
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return true;
}

std::u16string WidePath(std::string_view native) { return DecodeUtf8(native, true); }

}  // namespace vuvo
