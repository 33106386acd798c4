// The user-interface calls long work makes on the user-interface thread: pumping the waiting messages so
// the windows stay alive, the wait cursor around a long command, and the key state. They go to the
// installed user-interface services (platform/ui_services.h); headless, they do nothing and every key is up.
#pragma once

#include <cstdint>

#include "platform/window_handle.h"

namespace vuvo {

// Handles every message waiting for the calling thread, then returns; never waits.
void ProcessMessages();
// Shows the wait cursor and answers the cursor it replaced, for EndWaitCursor.
HCURSOR BeginWaitCursor();
void EndWaitCursor(HCURSOR cursor);
// Whether a key (Windows virtual-key number: Shift 16, Ctrl 17, Alt 18, Space 32) is held down now. Any
// thread may ask.
bool IsKeydown(uint16_t virtualKey);

}  // namespace vuvo
