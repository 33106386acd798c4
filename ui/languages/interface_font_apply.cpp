#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFont>
#include <QString>

#include "ui/languages/interface_font.h"

namespace vuvo {

void ApplyInterfaceFont(int language) {
    const InterfaceFont face = InterfaceFontOf(language);
    if (face.family.empty() || !qApp) return;
    QFont font = QApplication::font();
    font.setFamily(QString::fromStdString(face.family));
    QApplication::setFont(font);
    // The widgets hear of the new face through posted events; deliver them now, so that what is laid out
    // next measures with it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::ApplicationFontChange);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::FontChange);
}

}  // namespace vuvo
