#include "toolkit/custom_cursor.h"

#include <QImage>
#include <QPixmap>

#include <cstring>
#include <deque>

#include "core/image/image32.h"
#include "toolkit/qt/control_impl.h"

namespace vuvo {

HCURSOR MakeImageCursor(const CImage32& image, int hotX, int hotY) {
    if (image.width < 1 || image.height < 1) return nullptr;
    // Kept for the program's life: the table holds plain pointers to its entries.
    static std::deque<TCursorHandle> handles;
    QImage picture(image.width, image.height, QImage::Format_ARGB32);
    for (int y = 0; y < image.height; ++y) {
        std::memcpy(picture.scanLine(y), image.PixelAddress(0, y), static_cast<size_t>(image.width) * 4);
    }
    handles.push_back(TCursorHandle{0, QCursor(QPixmap::fromImage(picture), hotX, hotY)});
    return &handles.back();
}

}  // namespace vuvo
