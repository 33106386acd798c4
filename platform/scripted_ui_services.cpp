/*
 * Plays back queued message-box answers in order while recording the requests, and keeps a
 * mutex-guarded set of held keys.
 */
#include "platform/scripted_ui_services.h"

namespace vuvo {

MessageResult ScriptedUiServices::ShowMessageBox(const MessageBoxRequest& request) {
    shown_.push_back(request);
    // The request is already recorded here, so a box beyond the script still shows up in Shown().
    if (answers_.empty()) return MessageResult::Closed;
    MessageResult answer = answers_.front();
    answers_.pop_front();
    return answer;
}

void ScriptedUiServices::SetKeyDown(uint16_t virtualKey, bool down) {
    std::lock_guard lock(keysMutex_);
    if (down)
        keysDown_.insert(virtualKey);
    else
        keysDown_.erase(virtualKey);
}

bool ScriptedUiServices::IsKeyDown(uint16_t virtualKey) {
    std::lock_guard lock(keysMutex_);
    return keysDown_.count(virtualKey) != 0;
}

}  // namespace vuvo
