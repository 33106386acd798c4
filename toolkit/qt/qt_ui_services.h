// The Qt implementation of the engine's user-interface services, and the key tracking behind IsKeyDown.
//
// The key state is kept from the input events the application handles, as a thread's key state follows
// the messages it has taken: a key is down from its press to its release (auto-repeat releases do not
// count); Shift, Ctrl and Alt also follow the modifiers of every input event; everything is released when
// the application loses the focus, so a key let go elsewhere never stays down. Any thread may read it.
#pragma once

#include <QEvent>

#include "platform/ui_services.h"

namespace vuvo {

class QtUiServicesImpl : public UiServices {
public:
    MessageResult ShowMessageBox(const MessageBoxRequest& request) override;
    void ProcessMessages() override;
    HCURSOR ShowWaitCursor() override;
    void RestoreCursor(HCURSOR cursor) override;
    bool IsKeyDown(uint16_t virtualKey) override;
};

// Called by the application for every event before it is delivered.
void TrackInputEvent(QEvent* event);

}  // namespace vuvo
