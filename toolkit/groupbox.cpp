/*
 * Backs a container control with a QGroupBox and keeps the caption on both sides, so that reading
 * it back needs no widget.
 */
#include "toolkit/groupbox.h"

#include <QGroupBox>

#include "toolkit/qt/control_impl.h"

namespace vuvo {

TGroupBox::TGroupBox(TComponent* owner) : TWinControl(owner) {
    auto* box = new QGroupBox;
    BindWidget(*this, box);
    box->resize(185, 105);
}

void TGroupBox::SetCaption(const UnicodeString& caption) {
    if (caption == caption_) return;
    caption_ = caption;
    if (auto* box = static_cast<QGroupBox*>(WidgetOf(*this))) box->setTitle(ToQString(caption));
}

}  // namespace vuvo
