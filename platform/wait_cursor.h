// CWaitCursor: the busy cursor for the life of a scope, through the installed user-interface services
// (headless, nothing is shown). Scopes nest: each puts back the cursor it replaced.
#pragma once

#include "platform/ui_services.h"

namespace vuvo {

class CWaitCursor {
public:
    CWaitCursor() : previous_(CurrentUiServices().ShowWaitCursor()) {}
    ~CWaitCursor() { CurrentUiServices().RestoreCursor(previous_); }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;

private:
    HCURSOR previous_;
};

}  // namespace vuvo
