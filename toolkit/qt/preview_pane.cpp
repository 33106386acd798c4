/*
 * Shows a small picture of the dialog's current file with its dimensions underneath.
 * AttachPreviewPane puts the pane into the dialog's grid and connects the dialog's change signal
 * to ShowFile, which loads a preview, turns it into a QImage and draws picture and text into one
 * pixmap. A file that cannot be loaded clears the pane.
 */
#include "toolkit/qt/preview_pane.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <cstring>

#include "toolkit/picture_registry.h"

namespace vuvo {

CPreviewPane::CPreviewPane(QWidget* parent) : QLabel(parent) {
    setObjectName("PreviewPane");
    setAlignment(Qt::AlignCenter);
    // The pixmap drawn in ShowFile is 200 x 220, which leaves 8 pixels each way for the frame.
    setFixedSize(kSide + 8, kSide + 28);
    setFrameShape(QFrame::StyledPanel);
}

QImage CPreviewPane::ImageOf(const TPicturePreview& preview) {
    const CImage32& src = preview.image;
    if (!preview.hasImage || src.width < 1 || src.height < 1 || !src.PixelAddress(0, 0)) return {};
    QImage image(src.width, src.height, QImage::Format_ARGB32);
    for (int y = 0; y < src.height; ++y) {
        // Copied row by row because the two images may pad their rows differently; the result owns
        // its pixels and does not depend on the preview.
        std::memcpy(image.scanLine(y), src.PixelAddress(0, y), static_cast<size_t>(src.width) * 4);
    }
    return image;
}

void CPreviewPane::ShowFile(const QString& path) {
    TPicturePreview preview;
    if (path.isEmpty() || !TPicture::LoadPreview(path.toStdU16String(), kSide, &preview)) {
        clear();
        return;
    }
    const QImage image = ImageOf(preview);
    const QString size = preview.width > 0 ? QString("%1 x %2").arg(preview.width).arg(preview.height) : QString();
    // Dimensions can be known without pixels to show; then the text stands alone.
    if (image.isNull()) {
        clear();
        setText(size);
        return;
    }
    // The picture above, its size below, in one pixmap so the label keeps one content.
    QPixmap pixmap(kSide, kSide + 20);
    pixmap.fill(palette().color(QPalette::Window));
    {
        // The inner block ends the painter before the pixmap is given to the label.
        QPainter painter(&pixmap);
        // Centred in the square: a 120 x 80 picture is drawn at (40, 60).
        painter.drawImage((kSide - image.width()) / 2, (kSide - image.height()) / 2, image);
        painter.drawText(QRect(0, kSide, kSide, 20), Qt::AlignCenter, size);
    }
    setPixmap(pixmap);
}

CPreviewPane* AttachPreviewPane(QFileDialog& dialog) {
    auto* pane = new CPreviewPane(&dialog);
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
        // A new column to the right of the existing ones, spanning all their rows. The dialog is
        // the pane's parent and deletes it.
        grid->addWidget(pane, 0, grid->columnCount(), grid->rowCount(), 1);
    }
    QObject::connect(&dialog, &QFileDialog::currentChanged, pane, [pane](const QString& path) { pane->ShowFile(path); });
    return pane;
}

}  // namespace vuvo
