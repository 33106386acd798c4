/*
 * Presents a QToolButton as a control whose OnClick is driven by Qt's clicked signal. The caption
 * and flat state are stored here first and then passed on, so they hold even without a widget.
 */
#include "toolkit/speedbutton.h"

#include <QToolButton>

#include "toolkit/qt/control_impl.h"

namespace vuvo {

TSpeedButton::TSpeedButton(TComponent* owner) : TControl(owner) {
    auto* button = new QToolButton;
    button->setFocusPolicy(Qt::NoFocus);
    BindWidget(*this, button);
    // OnClick comes from the clicked signal connected below.
    Impl().clickOnMouse = false;
    button->resize(23, 22);
    QObject::connect(button, &QToolButton::clicked, button, [this] {
        if (OnClick) OnClick(this);
    });
}

void TSpeedButton::SetCaption(const UnicodeString& caption) {
    if (caption == caption_) return;
    caption_ = caption;
    if (auto* button = static_cast<QToolButton*>(WidgetOf(*this))) button->setText(ToQString(caption));
}

void TSpeedButton::SetFlat(bool flat) {
    flat_ = flat;
    if (auto* button = static_cast<QToolButton*>(WidgetOf(*this))) button->setAutoRaise(flat);
}

}  // namespace vuvo
