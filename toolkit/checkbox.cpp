/*
 * Builds a QCheckBox and fires OnClick from its toggled signal.
 */
#include "toolkit/checkbox.h"

#include <QCheckBox>

#include "toolkit/qt/control_impl.h"

namespace vuvo {

TCheckBox::TCheckBox(TComponent* owner) : TButtonControl(owner) {
    auto* box = new QCheckBox;
    BindWidget(*this, box);
    // toggled already fires OnClick, so the mouse filter must not fire it again.
    Impl().clickOnMouse = false;
    // A click gives OnClick, then OnMouseUp.
    Impl().releaseBeforeMouseUp = true;
    box->resize(97, 17);
    QObject::connect(box, &QCheckBox::toggled, box, [this](bool) {
        if (OnClick) OnClick(this);
    });
}

}  // namespace vuvo
