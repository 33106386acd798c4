// TPaintBox: an area of a form that its owner draws. OnPaint runs on every repaint, then the box shows its
// surface (toolkit/surface.h), if anything has drawn into it; without one the form shows through. The
// box takes the mouse presses on it.
#pragma once

#include "toolkit/control.h"

namespace vuvo {

class TSurface;

class TPaintBox : public TControl {
public:
    explicit TPaintBox(TComponent* owner);
    ~TPaintBox() override;

    // The pixels the box shows, the size of the box; made on first use.
    TSurface& Surface();

    TNotifyEvent OnPaint;
};

}  // namespace vuvo
