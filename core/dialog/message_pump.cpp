/*
 * Forwards each call to the user-interface services current at that moment; nothing is remembered
 * here between calls.
 */
#include "core/dialog/message_pump.h"

#include "platform/ui_services.h"

namespace vuvo {

void ProcessMessages() { CurrentUiServices().ProcessMessages(); }

HCURSOR BeginWaitCursor() { return CurrentUiServices().ShowWaitCursor(); }

void EndWaitCursor(HCURSOR cursor) { CurrentUiServices().RestoreCursor(cursor); }

bool IsKeydown(uint16_t virtualKey) { return CurrentUiServices().IsKeyDown(virtualKey); }

}  // namespace vuvo
