// CFolderDialog: asks the user for a folder through the installed folder picker.
#pragma once

#include <string>

namespace vuvo {

class CFolderDialog {
public:
    // The chosen folder ending with '/', or an empty string when the user cancelled (always, headless).
    std::u16string GetPath(void* owner);
};

}  // namespace vuvo
