// TPaintBox: an area of a form that its owner draws. OnPaint runs on every repaint, then the box shows its
// surface, a CImageViewWin32 the size of the box, once anything has drawn into it; until then the form
// shows through. Pictures reach it through its canvas: view.DisplayDC(box->CanvasHandle(), x, y). The box
// takes the mouse presses on it.
#pragma once

#include "toolkit/control.h"

namespace vuvo {

class CImageViewWin32;

class TPaintBox : public TControl {
public:
    explicit TPaintBox(TComponent* owner);
    ~TPaintBox() override;

    // The pixels the box shows, the size of the box (at least 1 x 1); made on first use.
    CImageViewWin32& Surface();

    TNotifyEvent OnPaint;
};

}  // namespace vuvo
