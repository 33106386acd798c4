/*
 * Turns a trimmed text into a file, http or https URL for the desktop to open, and answers false
 * for the rest; a relative path has no scheme and is refused too.
 */
#include "toolkit/shell.h"

#include <QDesktopServices>
#include <QDir>
#include <QUrl>

#include "toolkit/qt/control_impl.h"

namespace vuvo {

bool ShellOpen(const UnicodeString& value) {
    const QString text = ToQString(value).trimmed();
    if (text.isEmpty() || text.contains(QChar(0))) return false;
    QUrl url;
    // Tested before URL parsing, so that the drive letter of a Windows path is not taken for a
    // scheme.
    if (QDir::isAbsolutePath(text)) {
        url = QUrl::fromLocalFile(text);
    } else {
        url = QUrl(text, QUrl::StrictMode);
        const QString scheme = url.scheme().toLower();
        if (!url.isValid()) return false;
        if (scheme == "file") {
            // A file address of this machine only, opened as its path.
            if (!url.isLocalFile() || !url.host().isEmpty()) return false;
            url = QUrl::fromLocalFile(url.toLocalFile());
        } else if (url.host().isEmpty() || (scheme != "http" && scheme != "https")) {
            return false;
        }
    }
    return QDesktopServices::openUrl(url);
}

}  // namespace vuvo
