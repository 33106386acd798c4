// What the document asks of the view that shows it: redraw marks. The view level installs the real one;
// the headless default ignores the requests.
#pragma once

#include "platform/service_slot.h"

namespace vuvo {

class ViewServices {
public:
    virtual ~ViewServices() = default;
    // Marks the whole document, or a canvas rectangle, for redrawing.
    virtual void AddDirty() = 0;
    virtual void AddDirty(int x, int y, int w, int h) = 0;
    // Re-renders the view's cached image of a vector layer's objects; -1 for none.
    virtual void UpdateCanvas(int layerIndex) = 0;
    // Centres the canvas in the window (after the canvas changed size); a view-less document ignores it.
    virtual void SetViewCenter() {}
};

class HeadlessViewServices : public ViewServices {
public:
    void AddDirty() override {}
    void AddDirty(int, int, int, int) override {}
    void UpdateCanvas(int) override {}
};

ViewServices* InstallViewServices(ViewServices* services);
ViewServices& CurrentViewServices();
using ViewServicesSlot = ServiceSlot<ViewServices, HeadlessViewServices>;
using ScopedViewServices = ViewServicesSlot::Scoped;

}  // namespace vuvo
