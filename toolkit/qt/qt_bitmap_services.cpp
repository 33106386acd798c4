/*
 * Fills a caller's 32-bit pixel buffer either from a numbered picture or from what a control
 * shows. Both ways end in CopyRows, which clips to the requested size and clears the rest, so on
 * success every requested pixel has been written. When a call returns false the buffer has not
 * been touched.
 */
#include "toolkit/qt/qt_bitmap_services.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

#include <algorithm>
#include <cstring>

#include "platform/folders.h"
#include "toolkit/qt/control_impl.h"

namespace vuvo {

namespace {

QImage LoadPicture(uint16_t id) {
    const QString name = QString::number(id);
    // The compiled-in folder wins over the data folder, and .png over .bmp within each. A file
    // that exists but does not decode is passed over for the next candidate. DataFolder() must end
    // in a separator, since "bitmaps" is appended directly.
    for (const QString& folder : {QString(":/bitmaps"), QString::fromStdString(DataFolder()) + "bitmaps"}) {
        for (const char* ext : {".png", ".bmp"}) {
            const QString path = folder + "/" + name + ext;
            if (!QFileInfo::exists(path)) continue;
            QImage image(path);
            if (!image.isNull()) return image;
        }
    }
    return QImage();
}

// The rows of image (Format_ARGB32) into the width x height rows at pixels; 0 where image ends first.
void CopyRows(const QImage& image, int width, int height, uint8_t* pixels, int stride) {
    const int w = std::min(width, image.width());
    for (int y = 0; y < height; ++y) {
        uint8_t* row = pixels + static_cast<ptrdiff_t>(y) * stride;
        // The whole row is cleared first, so the part the image does not reach stays 0: an image
        // 100 wide in a row of 120 leaves the last 20 pixels, 80 bytes, at 0.
        std::memset(row, 0, static_cast<size_t>(width) * 4);
        if (y < image.height()) std::memcpy(row, image.constScanLine(y), static_cast<size_t>(std::max(w, 0)) * 4);
    }
}

}  // namespace

bool QtBitmapServicesImpl::LoadBitmapResource(HINSTANCE, uint16_t id, int width, int height, uint8_t* pixels,
                                              int stride) {
    if (width < 1 || height < 1 || !pixels) return false;
    const QImage picture = LoadPicture(id);
    if (picture.isNull()) return false;
    // The aspect ratio is ignored so the picture fills the requested size exactly, and
    // nearest-pixel scaling brings in no blended colours.
    const QImage scaled = picture.scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                              .convertToFormat(QImage::Format_ARGB32);
    if (scaled.isNull()) return false;
    CopyRows(scaled, width, height, pixels, stride);
    return true;
}

bool QtBitmapServicesImpl::CaptureSurface(HDC dc, int width, int height, uint8_t* pixels, int stride) {
    TControl* control = FindCanvasControl(dc);
    QWidget* widget = control ? WidgetOf(*control) : nullptr;
    if (!widget || width < 1 || height < 1 || !pixels) return false;
    if (SurfaceWidget* surfaceWidget = ImplOf(*control).surfaceWidget) {
        const CImageViewWin32& surface = surfaceWidget->Surface();
        // This QImage only wraps the surface's memory and copies nothing, so it must not outlive
        // this call or a change of the surface's size.
        const QImage view(surface.Bits(), surface.width, surface.height, surface.BytesPerLine(),
                          QImage::Format_ARGB32);
        CopyRows(view, width, height, pixels, stride);
        return true;
    }
    // Grabbing makes the widget paint itself, which is why controls with a surface have returned
    // above.
    const QImage shot = widget->grab(QRect(0, 0, width, height)).toImage().convertToFormat(QImage::Format_ARGB32);
    CopyRows(shot, width, height, pixels, stride);
    return true;
}

}  // namespace vuvo
