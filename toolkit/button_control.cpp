/*
 * Passes the caption and the checked state to the bound QAbstractButton; the checked state lives
 * in that widget alone, so without a widget Checked answers false and SetChecked does nothing,
 * while the caption is still kept.
 */
#include "toolkit/button_control.h"

#include <QAbstractButton>

#include "toolkit/qt/control_impl.h"

namespace vuvo {

void TButtonControl::SetCaption(const UnicodeString& caption) {
    if (caption == caption_) return;
    caption_ = caption;
    if (auto* button = static_cast<QAbstractButton*>(WidgetOf(*this))) button->setText(ToQString(caption));
}

bool TButtonControl::Checked() const {
    auto* button = static_cast<QAbstractButton*>(WidgetOf(*this));
    return button && button->isChecked();
}

void TButtonControl::SetChecked(bool checked) {
    auto* button = static_cast<QAbstractButton*>(WidgetOf(*this));
    if (button && button->isChecked() != checked) button->setChecked(checked);
}

}  // namespace vuvo
