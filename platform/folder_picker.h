// The folder picker as a replaceable service.
//
// The engine asks for a folder through PickFolder; headless (tests, tools) the answer is always
// "cancelled". The application installs a picker that shows a real window at start-up, and tests install
// scripted ones, as a FolderPickerService or as a plain function through SetFolderPicker. Folders travel
// as the operating system's bytes (UTF-8).
#pragma once

#include <functional>
#include <string>

#include "platform/service_slot.h"

namespace vuvo {

class FolderPickerService {
public:
    virtual ~FolderPickerService() = default;
    // Answers the chosen folder, or an empty string when the user cancelled. owner is the window the
    // picker belongs to (opaque here, may be null); prompt is UTF-8 text shown to the user.
    virtual std::string Pick(void* owner, const std::string& prompt) = 0;
};

class HeadlessFolderPicker : public FolderPickerService {
public:
    std::string Pick(void*, const std::string&) override { return {}; }
};

using FolderPickerSlot = ServiceSlot<FolderPickerService, HeadlessFolderPicker>;

// A picker as a function, with FolderPickerService::Pick's contract.
using FolderPicker = std::function<std::string(void* owner, const std::string& prompt)>;

// Installs picker; an empty function restores the headless default. Main thread only.
void SetFolderPicker(FolderPicker picker);

inline std::string PickFolder(void* owner, const std::string& prompt) {
    return FolderPickerSlot::Get().Pick(owner, prompt);
}

}  // namespace vuvo
