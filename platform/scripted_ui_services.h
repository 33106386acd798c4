// User-interface services for tests: message boxes answer from a script and are recorded, the pump and the
// wait cursor count their calls, keys are up unless a test holds them down.
#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <set>
#include <vector>

#include "platform/ui_services.h"

namespace vuvo {

class ScriptedUiServices : public UiServices {
public:
    // Queues the answer of the next box; boxes beyond the script are closed unanswered.
    void ScriptAnswer(MessageResult answer) { answers_.push_back(answer); }
    const std::vector<MessageBoxRequest>& Shown() const { return shown_; }
    void SetKeyDown(uint16_t virtualKey, bool down);
    int PumpCount() const { return pumps_; }
    HCURSOR RestoredCursor() const { return restored_; }
    // The handle ShowWaitCursor answers as the cursor it replaced.
    void SetCurrentCursor(HCURSOR cursor) { current_ = cursor; }

    MessageResult ShowMessageBox(const MessageBoxRequest& request) override;
    void ProcessMessages() override { ++pumps_; }
    HCURSOR ShowWaitCursor() override { return current_; }
    void RestoreCursor(HCURSOR cursor) override { restored_ = cursor; }
    bool IsKeyDown(uint16_t virtualKey) override;

private:
    std::deque<MessageResult> answers_;
    std::vector<MessageBoxRequest> shown_;
    std::mutex keysMutex_;
    std::set<uint16_t> keysDown_;
    int pumps_ = 0;
    HCURSOR current_ = nullptr;
    HCURSOR restored_ = nullptr;
};

}  // namespace vuvo
