/*
 * Restores, shows, raises and activates the window that holds a form's widget.
 */
#include "toolkit/bring_to_front.h"

#include <QWidget>

#include "toolkit/form.h"
#include "toolkit/qt/control_impl.h"

namespace vuvo {

void BringToFront(TForm& form) {
    QWidget* widget = WidgetOf(form);
    if (!widget) return;
    QWidget* window = widget->window();
    // Clears just the minimised bit, so a maximised window comes back maximised.
    if (window->isMinimized()) window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    if (!window->isVisible()) window->show();
    window->raise();
    window->activateWindow();
}

}  // namespace vuvo
