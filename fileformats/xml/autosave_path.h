// The record of which document the last auto-save belongs to ("auto_save_path.xml"):
//   <Pimola path="/home/me/page1.pmp"/>
#pragma once

#include <string>

namespace vuvo {

// Records documentPath; false when the file cannot be written.
bool ProcessDone(const std::u16string& xmlPath, const std::u16string& documentPath);
// The recorded path, or "Untitled" when the file is unreadable, has no root "Pimola", or the path is
// missing or empty.
std::u16string Fullpath(const std::u16string& xmlPath);

}  // namespace vuvo
