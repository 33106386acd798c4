/*
 * Hooks a slider to a paint box by replacing the box's mouse and paint handlers. The handlers hold
 * bar by reference, so it must outlive them; view is copied into each and must be callable, while
 * an empty released is skipped.
 */
#include "ui/objects/dialogs/opacity_box.h"

#include <utility>

#include "toolkit/paintbox.h"
#include "ui/panels/multi_track_bar.h"

namespace vuvo {

void HostOpacityBar(CMultiTrackBar& bar, TPaintBox& box, std::function<void()> view, std::function<void()> released) {
    bar.InitPos(0, 0, box.Width(), box.Height());
    bar.InitRange(0, 255, 255);
    bar.AddPos(0);
    box.OnMouseDown = [&bar, view](TObject*, TMouseButton, TShiftState, int x, int y) {
        bar.OnMouseDown(x, y);
        view();
    };
    box.OnMouseMove = [&bar, view](TObject*, TShiftState, int x, int y) {
        bar.OnMouseMove(x, y);
        view();
    };
    box.OnMouseUp = [&bar, view, released = std::move(released)](TObject*, TMouseButton, TShiftState, int x, int y) {
        bar.OnMouseUp(x, y);
        view();
        if (released) released();
    };
    box.OnPaint = [view](TObject*) { view(); };
}

}  // namespace vuvo
