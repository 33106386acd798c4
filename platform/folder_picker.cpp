#include "platform/folder_picker.h"

#include <utility>

namespace vuvo {
namespace {

FolderPicker& InstalledPicker() {
    static FolderPicker picker;
    return picker;
}

}  // namespace

void SetFolderPicker(FolderPicker picker) { InstalledPicker() = std::move(picker); }

std::string PickFolder(void* owner, const std::string& prompt) {
    const FolderPicker& picker = InstalledPicker();
    if (!picker) return {};
    return picker(owner, prompt);
}

}  // namespace vuvo
