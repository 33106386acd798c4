/*
 * Forwards each engine request to a borrowed view, which must outlive this object; with a null
 * view the request is dropped.
 */
#include "view/view_engine_services.h"

#include "view/view.h"

namespace vuvo {

void CViewEngineServices::AddDirty() {
    if (view_ != nullptr) view_->AddDirty();
}

void CViewEngineServices::AddDirty(int x, int y, int w, int h) {
    if (view_ != nullptr) view_->AddDirty(x, y, w, h);
}

// Index 0 is passed on; any negative index is ignored.
void CViewEngineServices::UpdateCanvas(int layerIndex) {
    if (view_ != nullptr && layerIndex >= 0) view_->UpdateCanvas(layerIndex);  // -1 names no layer here
}

void CViewEngineServices::SetViewCenter() {
    if (view_ != nullptr) view_->SetViewCenter();
}

}  // namespace vuvo
