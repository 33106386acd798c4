#include "toolkit/qt/surface_widget.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace vuvo {

CImageViewWin32& SurfaceWidget::Surface() {
    if (!surface_) {
        surface_ = std::make_unique<CImageViewWin32>(std::max(width(), 1), std::max(height(), 1));
        surface_->Fill(TBpp32{0});
        // The surface covers the widget from now on: no background fill before each paint.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    // A hidden widget hears of its new size only when it shows, so the size is checked here too.
    FitSurface();
    return *surface_;
}

void SurfaceWidget::FitSurface() {
    // A surface is at least 1 x 1, also for a widget without area.
    const int w = std::max(width(), 1);
    const int h = std::max(height(), 1);
    if (surface_->width == w && surface_->height == h) return;
    const CImage32 kept(*surface_);
    surface_->Resize(w, h);
    surface_->Fill(TBpp32{0});
    surface_->Blt(0, 0, &kept);
}

void SurfaceWidget::paintEvent(QPaintEvent* event) {
    inPaint_ = true;
    if (onPaint) onPaint();
    inPaint_ = false;
    if (!surface_) return;
    // A view of the surface's memory; RGB32 shows the colour channels and ignores alpha.
    const QImage image(surface_->Bits(), surface_->width, surface_->height, surface_->BytesPerLine(),
                       QImage::Format_RGB32);
    QPainter painter(this);
    // Opaque pixels: a plain copy, no blending.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const QRect area = event->rect() & image.rect();
    painter.drawImage(area.topLeft(), image, area);
}

void SurfaceWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (surface_) FitSurface();
    if (onResize) onResize();
}

}  // namespace vuvo
