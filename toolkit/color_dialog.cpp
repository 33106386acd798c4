#include "toolkit/color_dialog.h"

#include <QApplication>
#include <QColorDialog>

#include <array>

#include "toolkit/qt/control_impl.h"

namespace vuvo {

namespace {

// Written on the user-interface thread only.
std::array<uint32_t, 16> gCustomColors{};

QColor FromColorref(uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

uint32_t ToColorref(const QColor& c) {
    return static_cast<uint32_t>(c.red()) | (static_cast<uint32_t>(c.green()) << 8) |
           (static_cast<uint32_t>(c.blue()) << 16);
}

}  // namespace

bool ColorDialog(HWND owner, uint32_t, uint32_t* colour) {
    if (!colour || !qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
    QWidget* parent = WidgetOfHandle(owner);
    // Qt keeps one set of custom colours for every chooser; ours is loaded before and read back after,
    // so that nothing else that uses Qt's chooser can change it.
    for (int i = 0; i < 16; ++i) QColorDialog::setCustomColor(i, FromColorref(gCustomColors[static_cast<size_t>(i)]));
    QColorDialog dialog(parent ? parent->window() : nullptr);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    dialog.setCurrentColor(FromColorref(*colour));
    const bool accepted = dialog.exec() == QDialog::Accepted;
    for (int i = 0; i < 16; ++i) gCustomColors[static_cast<size_t>(i)] = ToColorref(QColorDialog::customColor(i));
    if (!accepted) return false;
    *colour = ToColorref(dialog.selectedColor());
    return true;
}

}  // namespace vuvo
