#include "platform/folder_picker.h"

#include <utility>

namespace vuvo {
namespace {

class FunctionFolderPicker : public FolderPickerService {
public:
    std::string Pick(void* owner, const std::string& prompt) override { return function(owner, prompt); }

    FolderPicker function;
};

// Never destroyed, like the headless default, so that a call during the program's exit still finds it.
FunctionFolderPicker& InstalledFunction() {
    static FunctionFolderPicker* const picker = new FunctionFolderPicker;
    return *picker;
}

}  // namespace

void SetFolderPicker(FolderPicker picker) {
    FunctionFolderPicker& installed = InstalledFunction();
    installed.function = std::move(picker);
    FolderPickerSlot::Install(installed.function ? &installed : nullptr);
}

}  // namespace vuvo
