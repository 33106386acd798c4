// What a document view asks of the windows above it: that a window be redrawn over an image rectangle, and
// that the main window refresh the tool windows named by update flags. The document window installs the
// real one; headless (and in tests until one is installed) the requests are dropped.
#pragma once

#include "core/geometry/rect.h"
#include "engine/update_flags.h"
#include "platform/service_slot.h"
#include "platform/window_handle.h"

namespace vuvo {


class ViewWindowServices {
public:
    virtual ~ViewWindowServices() = default;
    // Redraw the window over an image rectangle; the null rectangle means the whole window.
    virtual void RequestRedraw(HWND window, const NRECT& imageRect) = 0;
    // Refresh the windows the flags name (0 does nothing).
    virtual void PostUpdateFlags(int flags) = 0;
};

class HeadlessViewWindowServices : public ViewWindowServices {
public:
    void RequestRedraw(HWND, const NRECT&) override {}
    void PostUpdateFlags(int) override {}
};

using ViewWindowServicesSlot = ServiceSlot<ViewWindowServices, HeadlessViewWindowServices>;
using ScopedViewWindowServices = ViewWindowServicesSlot::Scoped;
inline ViewWindowServices& CurrentViewWindowServices() { return ViewWindowServicesSlot::Get(); }

}  // namespace vuvo
