// The preview pane of the picture-open dialog: beside the file list, it shows the file the user stops on
// through the picture registry, scaled to the pane, with the picture's size below.
#pragma once

#include <QLabel>
#include <QString>

class QFileDialog;

namespace vuvo {

struct TPicturePreview;

class CPreviewPane : public QLabel {
public:
    static constexpr int kSide = 200;
    explicit CPreviewPane(QWidget* parent);
    void ShowFile(const QString& path);
    // What the pane shows of a loaded preview (tests).
    static QImage ImageOf(const TPicturePreview& preview);
};

// Adds the pane to a non-native file dialog and follows its current file.
CPreviewPane* AttachPreviewPane(QFileDialog& dialog);

}  // namespace vuvo
