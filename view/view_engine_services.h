// The document's redraw marks (the engine's ViewServices) answered by one view: the document window
// installs it for the view of the active document, so that engine code marking a change reaches that view.
#pragma once

#include "engine/services/view_services.h"

namespace vuvo {

class CDidudView;

class CViewEngineServices : public ViewServices {
public:
    explicit CViewEngineServices(CDidudView* view) : view_(view) {}
    void AddDirty() override;
    void AddDirty(int x, int y, int w, int h) override;
    void UpdateCanvas(int layerIndex) override;
    void SetViewCenter() override;

private:
    CDidudView* view_;
};

}  // namespace vuvo
