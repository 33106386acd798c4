/*
 * Puts a SurfaceWidget behind the control and passes its paint callback on to OnPaint.
 */
#include "toolkit/paintbox.h"

#include "toolkit/qt/control_impl.h"
#include "toolkit/qt/surface_widget.h"

namespace vuvo {

TPaintBox::TPaintBox(TComponent* owner) : TControl(owner) {
    auto* widget = new SurfaceWidget;
    Impl().surfaceWidget = widget;
    Impl().takesMouse = true;
    widget->onPaint = [this] {
        if (OnPaint) OnPaint(this);
    };
    BindWidget(*this, widget);
    widget->resize(105, 105);
}

TPaintBox::~TPaintBox() {
    // The callback captures this, so it is cleared in case the widget paints again after the box
    // is gone.
    if (SurfaceWidget* widget = Impl().surfaceWidget; widget && WidgetOf(*this)) widget->onPaint = nullptr;
}

CImageViewWin32& TPaintBox::Surface() { return SurfaceOf(Impl()); }

}  // namespace vuvo
