#include <QApplication>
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
}

}  // namespace vuvo
