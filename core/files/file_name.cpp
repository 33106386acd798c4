/*
 * Takes paths apart as plain text, without touching the disk, by cutting them at the position
 * NameStart finds, so that GetFileFolder and GetFileName joined together give back the path.
 */
#include "core/files/file_name.h"

namespace vuvo {
namespace {

size_t NameStart(const std::u16string& path) {
    // A path ending in a separator gives its own length, hence an empty file name.
    size_t p = path.find_last_of(u"/\\");
    return p == std::u16string::npos ? 0 : p + 1;
}

// Position of the extension's dot within path, or npos.
size_t ExtensionDot(const std::u16string& path) {
    size_t start = NameStart(path);
    size_t dot = path.rfind(u'.');
    // A dot before the name belongs to a folder: in "a.b/c" the dot is at 1 and the name starts at
    // 4, so there is no extension.
    return dot != std::u16string::npos && dot >= start ? dot : std::u16string::npos;
}

}  // namespace

bool IsGoodFilename(const std::u16string& name) {
    if (name.empty() || name == u"." || name == u"..") return false;
    for (char16_t c : name) {
        if (c < 0x20 || c == 0x7F) return false;  // control characters, the zero unit among them
    }
    return name.find_first_of(std::u16string_view(u"\\/:*?<>|", 8)) == std::u16string::npos;
}

std::u16string GetFileName(const std::u16string& path) { return path.substr(NameStart(path)); }

std::u16string GetFileFolder(const std::u16string& path) { return path.substr(0, NameStart(path)); }

std::u16string GetFileExt(const std::u16string& path) {
    size_t dot = ExtensionDot(path);
    return dot == std::u16string::npos ? std::u16string() : path.substr(dot);
}

std::u16string ChangeFileExt(const std::u16string& path, const std::u16string& extension) {
    size_t dot = ExtensionDot(path);
    return dot == std::u16string::npos ? path : path.substr(0, dot) + extension;
}

}  // namespace vuvo
