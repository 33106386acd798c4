#include "toolkit/qt/surface_widget.h"

#include <QImage>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

#include "toolkit/qt/pixel_rows.h"

namespace vuvo {

namespace {

// The surface's rows written straight into the raster backing store the paint goes to, within the area
// the paint may touch: what drawImage does for an opaque 32-bit copy, without its one-thread row loop.
// False when the paint goes anywhere else (another engine, format or scale, a transformed painter); then
// drawImage does it.
bool PaintSurfaceRows(QPainter& painter, const QRegion& region, const CImageViewWin32& surface) {
    QPaintEngine* engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster) return false;
    QPaintDevice* device = engine->paintDevice();
    if (!device || device->devType() != QInternal::Image) return false;
    auto* target = static_cast<QImage*>(device);
    if (target->format() != QImage::Format_RGB32 || target->devicePixelRatio() != 1.0) return false;
    const QTransform transform = painter.deviceTransform();
    if (transform.type() > QTransform::TxTranslate) return false;
    const QPoint offset(qRound(transform.dx()), qRound(transform.dy()));
    QRegion area = (region & QRect(0, 0, surface.width, surface.height)).translated(offset) & target->rect();
    const QRegion clip = engine->systemClip();
    if (!clip.isEmpty()) area &= clip;
    // The painter has the image's memory already: constBits does not detach it.
    uchar* bits = const_cast<uchar*>(target->constBits());
    const qsizetype stride = target->bytesPerLine();
    for (const QRect& r : area) {
        const QPoint from = r.topLeft() - offset;
        const uint8_t* src = surface.Bits() + from.y() * surface.BytesPerLine() + from.x() * 4;
        CopyPixelRows(bits + r.y() * stride + r.x() * 4, stride, src, surface.BytesPerLine(),
                      static_cast<size_t>(r.width()) * 4, r.height());
    }
    return true;
}

// What the window system would erase a window with: the widget's own background colour, opaque, so that what
// the owner never draws over (a form's margins around its controls) does not show black.
TBpp32 BackgroundOf(const QWidget& widget) {
    return TBpp32{0xFF000000u | (widget.palette().color(widget.backgroundRole()).rgb() & 0xFFFFFFu)};
}

}  // namespace

CImageViewWin32& SurfaceWidget::Surface() {
    if (!surface_) {
        surface_ = std::make_unique<CImageViewWin32>(std::max(width(), 1), std::max(height(), 1));
        surface_->Fill(BackgroundOf(*this));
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
    surface_->Fill(BackgroundOf(*this));
    surface_->Blt(0, 0, &kept);
}

void SurfaceWidget::paintEvent(QPaintEvent* event) {
    inPaint_ = true;
    if (onPaint) onPaint();
    inPaint_ = false;
    if (!surface_) return;
    QPainter painter(this);
    if (PaintSurfaceRows(painter, event->region(), *surface_)) return;
    // A view of the surface's memory; RGB32 shows the colour channels and ignores alpha.
    const QImage image(surface_->Bits(), surface_->width, surface_->height, surface_->BytesPerLine(),
                       QImage::Format_RGB32);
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
