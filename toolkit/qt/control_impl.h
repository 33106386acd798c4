// What stands behind a control: its Qt widget, its window handle, its own Visible and Enabled flags and
// the hook that diverts its keys. Private to the toolkit; only the toolkit's sources include Qt.
#pragma once

#include <QCursor>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

#include "toolkit/control.h"
#include "toolkit/qt/surface_widget.h"

class CHookMessage;
class QEvent;

namespace vuvo {

// The engine sees only a pointer to this; FindControl checks that it still belongs to a live control.
struct TWindowHandle {
    TWinControl* control = nullptr;
};

// A control's canvas: the handle that Display and capture reach it by (HDC), checked like a window handle.
struct TDeviceContext {
    TControl* control = nullptr;
};

// What BeginWaitCursor answers: the depth of the override-cursor stack to unwind to.
// Also the handle of an entry of the screen's cursor table, which holds the cursor itself.
struct TCursorHandle {
    int depth = 0;
    QCursor cursor;
};

struct ControlImpl {
    TControl* control = nullptr;
    QPointer<QWidget> widget;
    // Set for the controls that present a surface (forms, paint boxes).
    QPointer<SurfaceWidget> surfaceWidget;
    // What such a control draws into once Qt has deleted its widget with a parent window.
    CImageViewWin32 orphanSurface{1, 1};
    TWindowHandle handle;
    TDeviceContext canvas;
    bool visible = true;
    bool enabled = true;
    // Labels and paint boxes take every mouse press on them, so none reaches the form below.
    bool takesMouse = false;
    // Whether a left click fires OnClick; a combo box fires it for a choice instead.
    bool clickOnMouse = true;
    bool leftPressed = false;
    // Where the last press on the control was, in screen pixels.
    QPoint pressScreen;
    // Whether the widget acts on a release (a check box toggles) before OnMouseUp, as Windows' buttons do.
    bool releaseBeforeMouseUp = false;
    // The control's own response to a press and a release, before OnMouseDown and OnMouseUp.
    std::function<void(TMouseButton, QPoint)> pressed;
    std::function<void(TMouseButton)> released;
    CHookMessage* hook = nullptr;
    std::unique_ptr<QObject> eventFilter;
    // The window events of a form (close box, activation).
    std::unique_ptr<QObject> formFilter;
};

inline CImageViewWin32& SurfaceOf(ControlImpl& impl) {
    return impl.surfaceWidget ? impl.surfaceWidget->Surface() : impl.orphanSurface;
}

struct ControlAccess {
    static ControlImpl& Impl(const TControl& control) { return *control.impl_; }
};

inline ControlImpl& ImplOf(const TControl& control) { return ControlAccess::Impl(control); }
inline QWidget* WidgetOf(const TControl& control) { return ImplOf(control).widget.data(); }

// Makes widget the control's own: names it, marks it as the control's, watches its mouse events, and
// applies the control's flags. The control deletes the widget.
void BindWidget(TControl& control, QWidget* widget);
// The control whose widget is this one or the nearest ancestor of it that belongs to a control.
TControl* ControlOfWidget(const QObject* object);
QWidget* WidgetOfHandle(HWND handle);

// Keys and the wheel go to the VCL handlers once, before Qt delivers them to the widget and its parents;
// true when a handler took the event.
bool DispatchInputEvent(QObject* receiver, QEvent* event);

inline QString ToQString(const UnicodeString& text) {
    return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}
inline UnicodeString FromQString(const QString& text) {
    return UnicodeString(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size()));
}

// Shows the cursor of the screen's table with that index over the widget.
void ApplyCursor(QWidget* widget, TCursor cursor);

TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons = Qt::NoButton);

}  // namespace vuvo
