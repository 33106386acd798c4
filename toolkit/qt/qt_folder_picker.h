// The Qt folder picker behind PickFolder (platform/folder_picker.h): Qt's own folder dialog, modal to the
// owner's window. The answer ends with "/"; cancelled, it is empty.
#pragma once

#include "platform/folder_picker.h"

namespace vuvo {

class QtFolderPickerImpl : public FolderPickerService {
public:
    std::string Pick(void* owner, const std::string& prompt) override;
};

}  // namespace vuvo
