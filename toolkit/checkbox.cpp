#include "toolkit/checkbox.h"

#include <QCheckBox>

#include "toolkit/qt/control_impl.h"

namespace vuvo {

TCheckBox::TCheckBox(TComponent* owner) : TWinControl(owner) {
    auto* box = new QCheckBox;
    BindWidget(*this, box);
    Impl().clickOnMouse = false;
    // A click gives OnClick, then OnMouseUp.
    Impl().releaseBeforeMouseUp = true;
    box->resize(97, 17);
    QObject::connect(box, &QCheckBox::toggled, box, [this](bool) {
        if (OnClick) OnClick(this);
    });
}

void TCheckBox::SetCaption(const UnicodeString& caption) {
    if (caption == caption_) return;
    caption_ = caption;
    if (auto* box = static_cast<QCheckBox*>(WidgetOf(*this))) box->setText(ToQString(caption));
}

bool TCheckBox::Checked() const {
    auto* box = static_cast<QCheckBox*>(WidgetOf(*this));
    return box && box->isChecked();
}

void TCheckBox::SetChecked(bool checked) {
    if (auto* box = static_cast<QCheckBox*>(WidgetOf(*this))) box->setChecked(checked);
}

}  // namespace vuvo
