// Taking file paths apart.
//
// '/' is the separator; '\' is accepted as one too, since documents and lists written on Windows hold
// such paths. Extensions keep their dot and their spelling; compare them after ToLower.
#pragma once

#include <string>

namespace vuvo {

// False for the empty name, for "." and "..", and for a name holding any of \ / : * ? < > | or a control
// character (below U+0020, or U+007F); such a name must never become a path component.
bool IsGoodFilename(const std::u16string& name);
// The part after the last separator; the whole path when there is none.
std::u16string GetFileName(const std::u16string& path);
// The part up to and including the last separator; empty when there is none.
std::u16string GetFileFolder(const std::u16string& path);
// The file name's part from its last '.' on ("b.png" gives ".png", ".lock" gives ".lock"); empty when the
// file name has no dot.
std::u16string GetFileExt(const std::u16string& path);
// path with the file name's extension replaced by extension ("a/b.pmp" with "_t.png" gives "a/b_t.png");
// unchanged when the file name is empty or has no dot.
std::u16string ChangeFileExt(const std::u16string& path, const std::u16string& extension);

}  // namespace vuvo
