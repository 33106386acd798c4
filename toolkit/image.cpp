/*
 * Draws a compiled-in picture into the control's surface. Loading keeps the picture at its
 * original size, and a change of picture, stretch or bounds redraws the whole surface from that
 * copy, so repeated resizing loses no detail. The widget's resize callback leads to the same
 * redraw.
 */
#include "toolkit/image.h"

#include <QImage>

#include <algorithm>
#include <cstring>

#include "toolkit/qt/control_impl.h"
#include "toolkit/qt/pictures.h"
#include "toolkit/qt/surface_widget.h"

namespace vuvo {

struct TImage::Picture {
    QImage image;  // Format_ARGB32: straight alpha, the surface's own layout
};

TImage::TImage(TComponent* owner) : TControl(owner), picture_(new Picture) {
    auto* widget = new SurfaceWidget;
    Impl().surfaceWidget = widget;
    Impl().takesMouse = true;
    widget->onResize = [this] { ShowPicture(); };
    BindWidget(*this, widget);
    widget->resize(105, 105);
}

TImage::~TImage() {
    // The callback captures this, so it is cleared before the picture is deleted; a later resize
    // would otherwise redraw from freed memory.
    if (SurfaceWidget* widget = Impl().surfaceWidget; widget && WidgetOf(*this)) widget->onResize = nullptr;
    delete picture_;
}

bool TImage::LoadPicture() {
    const TComponent* owner = Owner();
    return LoadPicture((owner ? owner->Name() : UnicodeString()) + u"." + Name());
}

bool TImage::LoadPicture(const UnicodeString& name) {
    picture_->image = CompiledInPicture(name);
    // A null image has width 0, which is what HasPicture tests.
    pictureWidth_ = picture_->image.width();
    pictureHeight_ = picture_->image.height();
    ShowPicture();
    return HasPicture();
}

void TImage::SetStretch(bool stretch) {
    if (stretch == stretch_) return;
    stretch_ = stretch;
    ShowPicture();
}

void TImage::SetBounds(int left, int top, int width, int height) {
    TControl::SetBounds(left, top, width, height);
    // A hidden widget hears of its new size only when it shows; the picture follows now.
    ShowPicture();
}

void TImage::ShowPicture() {
    ControlImpl& impl = Impl();
    if (!impl.surfaceWidget) return;
    CImageViewWin32& surface = SurfaceOf(impl);
    surface.Fill(TBpp32{0});
    QImage shown = picture_->image;
    if (!shown.isNull() && stretch_) {
        shown = shown.scaled(surface.width, surface.height, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                    .convertToFormat(QImage::Format_ARGB32);
    }
    // Only the overlap is copied: a 200 x 50 picture, unstretched on a 105 x 105 surface, gives 50
    // rows of 105 pixels, 420 bytes each. A null image gives no rows, so the surface stays
    // cleared.
    const int w = std::min(shown.width(), surface.width);
    const int h = std::min(shown.height(), surface.height);
    for (int y = 0; y < h; ++y) {
        std::memcpy(surface.PixelAddressNC(0, y), shown.constScanLine(y), static_cast<size_t>(w) * 4);
    }
    Invalidate();
}

}  // namespace vuvo
