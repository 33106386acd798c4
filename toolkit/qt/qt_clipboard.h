// The desktop's clipboard behind the engine's clipboard service (platform/clipboard.h), through
// QClipboard:
//   Text     UTF-16 as a QString (text/plain);
//   Dib      a QImage (application/x-qt-image in the process, image/png and the other image types on the
//            desktop), converted from and to packed DIBs by toolkit/qt/dib_qimage.h;
//   Private  the bytes under "application/x-pimola-private" and under no other type: text or data of any
//            other type is never read as our block, whatever it holds.
//
// QClipboard has no exchange to open: an Open .. Close exchange gathers what is placed into one QMimeData
// (starting from the formats above that the clipboard holds, unless Empty comes first) and hands it to the
// clipboard on Close. Reads within an exchange see what it has placed so far. The clipboard lives on the
// user-interface thread: from any other thread, or without a Qt application, Open fails.
#pragma once

#include <QMimeData>
#include <QPointer>

#include <memory>

#include "platform/clipboard.h"

namespace vuvo {

class QtClipboardImpl : public ClipboardService {
public:
    bool Open() override;
    void Close() override;
    void Empty() override;
    bool Has(ClipboardFormat format) override;
    bool SetBytes(ClipboardFormat format, const void* data, size_t size) override;
    bool GetBytes(ClipboardFormat format, std::vector<uint8_t>* data) override;
    bool SetText(std::u16string_view text) override;
    bool GetText(std::u16string* text) override;
    bool OwnedHere() override;

private:
    // What the exchange reads: what it has placed, else the clipboard's own data (may be null).
    const QMimeData* Current() const;
    // What Close will place, made on the first change.
    QMimeData& Pending();

    std::unique_ptr<QMimeData> pending_;
    // The data the last exchange placed; null once the clipboard has let go of it.
    QPointer<QMimeData> placed_;
    bool open_ = false;
};

}  // namespace vuvo
