// Paths between the program's UTF-16 form and the operating system's bytes.
//
// The file system takes any bytes, not only UTF-8. A byte that is not part of valid UTF-8 becomes the lone
// surrogate U+DC00 + byte on the way in and that byte again on the way out, so a file whose name is not
// UTF-8 can still be listed and then opened.
#pragma once

#include <string>
#include <string_view>

namespace vuvo {

// The bytes the operating system gets for path. False when path holds a zero unit, which the system
// would take as its end: such a path must never reach a file call.
bool NativePath(std::u16string_view path, std::string& out);

// The wide form of bytes that come from the system.
std::u16string WidePath(std::string_view native);

}  // namespace vuvo
