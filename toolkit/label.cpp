/*
 * Shows a caption through a QLabel. The control keeps the caption as given, while the widget gets
 * it without accelerator marks. FitSize measures the text the widget holds, so SetCaption sets the
 * text before calling it.
 */
#include "toolkit/label.h"

#include <QLabel>
#include <QPalette>

#include "toolkit/qt/control_impl.h"

namespace vuvo {

UnicodeString StripAccelerator(const UnicodeString& caption) {
    UnicodeString shown;
    shown.reserve(caption.size());
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&') {
            // A pair is read as one unit, so "A&&&B" gives "A&B": the first two marks yield one,
            // the third is dropped.
            if (i + 1 < caption.size() && caption[i + 1] == u'&') {
                shown += u'&';
                ++i;
            }
            continue;
        }
        shown += caption[i];
    }
    return shown;
}

TLabel::TLabel(TComponent* owner) : TControl(owner) {
    auto* label = new QLabel;
    // Without this, QLabel would guess the format and render a caption that looks like HTML as
    // markup.
    label->setTextFormat(Qt::PlainText);
    BindWidget(*this, label);
    Impl().takesMouse = true;
    label->resize(0, 0);
    FitSize();
}

void TLabel::SetCaption(const UnicodeString& caption) {
    if (caption == caption_) return;
    caption_ = caption;
    if (auto* label = static_cast<QLabel*>(WidgetOf(*this))) label->setText(ToQString(StripAccelerator(caption)));
    FitSize();
}

void TLabel::SetAutoSize(bool autoSize) {
    autoSize_ = autoSize;
    FitSize();
}

void TLabel::FitSize() {
    if (!autoSize_) return;
    if (QWidget* label = WidgetOf(*this)) label->resize(label->sizeHint());
}

void TLabel::SetFontColor(TColor color) {
    fontColor_ = color;
    auto* label = static_cast<QLabel*>(WidgetOf(*this));
    if (!label) return;
    QPalette palette = label->palette();
    if (color < 0) {
        // A system colour: the theme's own text colour.
        palette.setColor(QPalette::WindowText, QPalette().color(QPalette::WindowText));
    } else {
        // Red sits in the low byte: 0xFF8000 gives red 0, green 128, blue 255.
        palette.setColor(QPalette::WindowText, QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF));
    }
    label->setPalette(palette);
}

}  // namespace vuvo
