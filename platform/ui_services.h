// The user-interface services the engine reaches from below the toolkit: message boxes, pumping waiting
// messages, the wait cursor and the key state. The engine calls them through CurrentUiServices(); the
// application installs its Qt implementation at start-up with one InstallUiServices call, and tests
// install a ScriptedUiServices (platform/scripted_ui_services.h). Until then a headless default answers:
// boxes are closed unanswered, the pump and the cursor do nothing, every key is up.
#pragma once

#include <cstdint>
#include <string>

#include "platform/service_slot.h"
#include "platform/window_handle.h"

namespace vuvo {

enum class MessageIcon { None, Information, Warning, Question };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
// The button the user pressed; Closed when the box was dismissed without one (close button, Escape).
enum class MessageResult { Ok, Cancel, Yes, No, Retry, Closed };

struct MessageBoxRequest {
    HWND owner = nullptr;
    std::u16string caption;
    std::u16string text;
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
};

class UiServices {
public:
    virtual ~UiServices() = default;
    // Shows a modal message box and answers the button pressed.
    virtual MessageResult ShowMessageBox(const MessageBoxRequest& request) = 0;
    // Handles every event waiting for the calling thread, then returns; never waits.
    virtual void ProcessMessages() = 0;
    // Shows the wait cursor and answers the cursor it replaced.
    virtual HCURSOR ShowWaitCursor() = 0;
    virtual void RestoreCursor(HCURSOR cursor) = 0;
    // Whether a key, by its Windows virtual-key number (Shift 16, Ctrl 17, Alt 18, Space 32), is held down
    // now. Any thread may call it.
    virtual bool IsKeyDown(uint16_t virtualKey) = 0;
};

// Works without any display.
class HeadlessUiServices : public UiServices {
public:
    MessageResult ShowMessageBox(const MessageBoxRequest&) override { return MessageResult::Closed; }
    void ProcessMessages() override {}
    HCURSOR ShowWaitCursor() override { return nullptr; }
    void RestoreCursor(HCURSOR) override {}
    bool IsKeyDown(uint16_t) override { return false; }
};

using UiServicesSlot = ServiceSlot<UiServices, HeadlessUiServices>;

// Makes services (not owned; they must outlive their installation) the ones the engine calls, and answers
// the ones installed before (null for the headless default); null puts the headless default back.
inline UiServices* InstallUiServices(UiServices* services) { return UiServicesSlot::Install(services); }
inline UiServices& CurrentUiServices() { return UiServicesSlot::Get(); }

// Installs services for the life of a scope, then puts the previous ones back.
using ScopedUiServices = UiServicesSlot::Scoped;

}  // namespace vuvo
