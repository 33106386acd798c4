#include "toolkit/qt/surface_widget.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>

namespace vuvo {

TSurface& SurfaceWidget::Surface() {
    if (!surface_) {
        surface_ = std::make_unique<TSurface>();
        surface_->Resize(width(), height());
    }
    return *surface_;
}

void SurfaceWidget::paintEvent(QPaintEvent* event) {
    inPaint_ = true;
    if (onPaint) onPaint();
    inPaint_ = false;
    if (!surface_ || surface_->Width() == 0 || surface_->Height() == 0) return;
    // A view of the surface's memory; RGB32 shows the colour channels and ignores alpha.
    const QImage image(reinterpret_cast<const uchar*>(surface_->Row(0)), surface_->Width(), surface_->Height(),
                       static_cast<qsizetype>(surface_->Width()) * 4, QImage::Format_RGB32);
    QPainter painter(this);
    const QRect area = event->rect() & image.rect();
    painter.drawImage(area.topLeft(), image, area);
}

void SurfaceWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (surface_) surface_->Resize(width(), height());
    if (onResize) onResize();
}

}  // namespace vuvo
