/*
 * Resolves the owner handle to its top-level window, runs a blocking directory dialog over it and
 * returns the choice as UTF-8.
 */
#include "toolkit/qt/qt_folder_picker.h"

#include <QApplication>
#include <QFileDialog>

#include "toolkit/qt/control_impl.h"

namespace vuvo {

std::string QtFolderPickerImpl::Pick(void* owner, const std::string& prompt) {
    // Widgets need a QApplication; without one the answer is empty, just like a cancel.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return {};
    QWidget* parent = WidgetOfHandle(static_cast<HWND>(owner));
    parent = parent ? parent->window() : QApplication::activeWindow();
    QFileDialog dialog(parent, QString::fromUtf8(prompt.data(), static_cast<qsizetype>(prompt.size())));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    QString folder = dialog.selectedFiles().front();
    // A root such as "/" already ends with the slash and does not get a second one.
    if (!folder.endsWith('/')) folder += '/';
    return folder.toStdString();
}

}  // namespace vuvo
