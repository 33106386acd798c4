// Which file extensions the program opens and saves, and the file-type filters of the open dialog and of
// the image-import dialog. Extensions carry their dot and are compared exactly: callers lower-case them.
#pragma once

#include <string>

namespace vuvo {

bool IsLoadableExt(const std::u16string& ext);
bool IsSavableExt(const std::u16string& ext);
// Description and patterns alternate, joined by "|"; the first entry, every openable type, is the default.
std::u16string OpenImageFilter();
std::u16string ImportImageFilter();

}  // namespace vuvo
