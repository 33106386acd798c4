/*
 * Gives QClipboard, which has no open or close of its own, the engine's exchange protocol. Open
 * starts an exchange, the setters gather data in pending_, and Close hands that over in one piece;
 * the getters and Has read pending_ when there is one and the desktop's data otherwise. Outside an
 * exchange, reads and writes fail, while OwnedHere can be asked at any time. Ownership of the
 * gathered data passes to Qt on Close, and placed_ only watches it from then on.
 */
#include "toolkit/qt/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QThread>

#include <cstdint>
#include <new>

#include "toolkit/qt/dib_qimage.h"

namespace vuvo {

namespace {

const QString& PrivateType() {
    static const QString type = QString::fromLatin1(kPrivateClipboardMimeType);
    return type;
}

// Null unless a GUI application exists and the caller is on its thread; callers must check on
// every use.
QClipboard* SystemClipboard() {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app || QThread::currentThread() != app->thread()) return nullptr;
    return QGuiApplication::clipboard();
}

}  // namespace

bool QtClipboardImpl::Open() {
    // Exchanges do not nest: a second Open before Close fails and leaves the first one as it was.
    if (open_ || !SystemClipboard()) return false;
    open_ = true;
    pending_.reset();
    return true;
}

void QtClipboardImpl::Close() {
    if (!open_) return;
    open_ = false;
    // An exchange that only read has nothing pending, so the clipboard keeps its contents and its
    // owner.
    if (!pending_) return;
    if (QClipboard* clipboard = SystemClipboard()) {
        // Noted before release() gives the object away. Being a QPointer, placed_ turns null by
        // itself when Qt deletes the data.
        placed_ = pending_.get();
        clipboard->setMimeData(pending_.release());
    } else {
        pending_.reset();
    }
}

// An empty object rather than null: it makes Current() see no formats and keeps Pending() from
// copying the old ones in. Closing straight after this places the empty data.
void QtClipboardImpl::Empty() { pending_ = std::make_unique<QMimeData>(); }

const QMimeData* QtClipboardImpl::Current() const {
    if (pending_) return pending_.get();
    QClipboard* clipboard = SystemClipboard();
    return clipboard ? clipboard->mimeData() : nullptr;
}

QMimeData& QtClipboardImpl::Pending() {
    if (!pending_) {
        // Only the three formats the engine knows carry over; another program's other types are dropped.
        auto copy = std::make_unique<QMimeData>();
        // pending_ is still null here, so Current() gives the clipboard's own data. Copying is
        // needed because setMimeData replaces everything: placing only a text would otherwise drop
        // the image and the private block beside it.
        if (const QMimeData* now = Current()) {
            if (now->hasImage()) copy->setImageData(now->imageData());
            if (now->hasText()) copy->setText(now->text());
            if (now->hasFormat(PrivateType())) copy->setData(PrivateType(), now->data(PrivateType()));
        }
        pending_ = std::move(copy);
    }
    return *pending_;
}

bool QtClipboardImpl::Has(ClipboardFormat format) {
    const QMimeData* data = open_ ? Current() : nullptr;
    if (!data) return false;
    switch (format) {
        case ClipboardFormat::Dib: return data->hasImage();
        case ClipboardFormat::Text: return data->hasText();
        case ClipboardFormat::Private: return data->hasFormat(PrivateType());
    }
    return false;
}

bool QtClipboardImpl::SetBytes(ClipboardFormat format, const void* data, size_t size) {
    // A null pointer is accepted with size 0, which places an empty private block.
    if (!open_ || (size != 0 && !data)) return false;
    const auto* bytes = static_cast<const uint8_t*>(data);
    switch (format) {
        case ClipboardFormat::Dib: {
            // Converted before Pending() is called, so an unreadable DIB fails without changing
            // what the exchange will place.
            const QImage image = QImageFromDib(bytes, size);
            if (image.isNull()) return false;
            Pending().setImageData(image);
            return true;
        }
        case ClipboardFormat::Private: {
            // A larger block is refused, not cut short.
            if (size > static_cast<size_t>(INT32_MAX)) return false;
            const QByteArray block(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(size));
            Pending().setData(PrivateType(), block);
            return true;
        }
        // Text goes through SetText and GetText only.
        case ClipboardFormat::Text: return false;
    }
    return false;
}

bool QtClipboardImpl::GetBytes(ClipboardFormat format, std::vector<uint8_t>* out) {
    // Emptied first, so a call that fails early does not leave old bytes behind.
    out->clear();
    const QMimeData* data = open_ ? Current() : nullptr;
    if (!data) return false;
    switch (format) {
        case ClipboardFormat::Dib:
            // If the data holds no usable QImage the cast gives a null one, which DibFromQImage
            // refuses.
            return data->hasImage() && DibFromQImage(qvariant_cast<QImage>(data->imageData()), out);
        case ClipboardFormat::Private: {
            if (!data->hasFormat(PrivateType())) return false;
            const QByteArray block = data->data(PrivateType());
            try {
                out->assign(block.begin(), block.end());
            } catch (const std::bad_alloc&) {
                return false;
            }
            return true;
        }
        case ClipboardFormat::Text: return false;
    }
    return false;
}

bool QtClipboardImpl::SetText(std::u16string_view text) {
    if (!open_ || text.size() > static_cast<size_t>(INT32_MAX)) return false;
    // The length is passed along, so the text needs no terminator and zeros inside it survive.
    Pending().setText(QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size())));
    return true;
}

bool QtClipboardImpl::OwnedHere() {
    QClipboard* clipboard = SystemClipboard();
    if (!clipboard) return false;
    if (clipboard->ownsClipboard()) return true;
    // Platforms without a notion of ownership (offscreen) answer false above; there the data this process
    // placed is still the clipboard's own object until something replaces it.
    return !placed_.isNull() && clipboard->mimeData() == placed_.data();
}

bool QtClipboardImpl::GetText(std::u16string* text) {
    text->clear();
    const QMimeData* data = open_ ? Current() : nullptr;
    if (!data || !data->hasText()) return false;
    const QString s = data->text();
    try {
        text->assign(reinterpret_cast<const char16_t*>(s.utf16()), static_cast<size_t>(s.size()));
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

}  // namespace vuvo
