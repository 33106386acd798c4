/*
 * Backs the panel with a QFrame that paints a centred caption over its own frame and background.
 */
#include "toolkit/panel.h"

#include <QFrame>
#include <QPainter>

#include "toolkit/label.h"
#include "toolkit/qt/control_impl.h"

namespace vuvo {

namespace {

class PanelWidget : public QFrame {
public:
    QString caption;

protected:
    void paintEvent(QPaintEvent* event) override {
        QFrame::paintEvent(event);
        if (caption.isEmpty()) return;
        QPainter painter(this);
        // contentsRect leaves out the frame, so the text is centred inside the border.
        painter.drawText(contentsRect(), Qt::AlignCenter, caption);
    }
};

}  // namespace

TPanel::TPanel(TComponent* owner) : TWinControl(owner) {
    auto* panel = new PanelWidget;
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setAutoFillBackground(true);
    BindWidget(*this, panel);
    panel->resize(185, 41);
}

void TPanel::SetCaption(const UnicodeString& caption) {
    if (caption == caption_) return;
    caption_ = caption;
    if (auto* panel = static_cast<PanelWidget*>(WidgetOf(*this))) {
        // The widget gets the text without its accelerator mark, while caption_ keeps it for
        // Caption() and the comparison above.
        panel->caption = ToQString(StripAccelerator(caption));
        panel->update();
    }
}

}  // namespace vuvo
