/*
 * Returns the picked folder as UTF-16 text; an empty pick leaves early, before a delimiter could
 * be added to it.
 */
#include "core/dialog/folder_dialog.h"

#include "core/files/file_system.h"
#include "core/files/native_path.h"
#include "platform/folder_picker.h"

namespace vuvo {

std::u16string CFolderDialog::GetPath(void* owner) {
    std::string chosen = PickFolder(owner, "フォルダを選択してください");
    if (chosen.empty()) return {};
    return AddFolderDelimiter(WidePath(chosen));
}

}  // namespace vuvo
