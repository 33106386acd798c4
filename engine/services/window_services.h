// What the document asks of the windows above it: the progress window of long operations. The main window
// installs the real one; headless, progress is never shown and never cancelled.
#pragma once

#include "core/dialog/progress.h"
#include "platform/service_slot.h"

namespace vuvo {

class WindowServices {
public:
    virtual ~WindowServices() = default;
    // A long operation starts: the window records the time and clears its cancel button.
    virtual void BeginProgress() = 0;
    // A report: shows the figure and handles
    // waiting events. False once the user cancelled.
    virtual bool ReportProgress(const CProgressCallbackInfo& info) = 0;
    // The operation ended: the window hides.
    virtual void EndProgress() = 0;
    // Enables or disables the window's cancel button.
    virtual void SetCancelEnabled(bool) {}
    // Shows the window now.
    virtual void ShowProgress() {}
    virtual bool ProgressVisible() const { return false; }
};

class HeadlessWindowServices : public WindowServices {
public:
    void BeginProgress() override {}
    bool ReportProgress(const CProgressCallbackInfo&) override { return true; }
    void EndProgress() override {}
};

WindowServices* InstallWindowServices(WindowServices* services);
WindowServices& CurrentWindowServices();
using WindowServicesSlot = ServiceSlot<WindowServices, HeadlessWindowServices>;
using ScopedWindowServices = WindowServicesSlot::Scoped;

}  // namespace vuvo
