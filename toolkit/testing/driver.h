// The form test driver: uses windows as a user would, headless. Mouse, wheel, keys, drops and choices in
// combo boxes are real Qt events sent through the application, so they take the user's path (the key
// map, shortcuts, hooks, KeyPreview, button results) and not the setters'. Modal forms and pop-up menus
// that would wait for the user are answered by scripts.
//
// Include it in tests only (it uses GoogleTest). While a driver::Session lives, a modal form or a pop-up
// menu that no script expects fails the test (naming it) and is dismissed, and a script that was never
// used fails the test when the session ends:
//
//   driver::Session session;
//   driver::ExpectModal(u"FormNew", [](TForm& form) { driver::Click(*form.FindComponent(u"BitBtnOk")); });
//   form->ShowModal();
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QTabBar>
#include <QTabletEvent>
#include <QTabWidget>
#include <QTreeWidget>
#include <QToolButton>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QRadioButton>
#include <QPointingDevice>
#include <QStyle>
#include <QSlider>
#include <QStyleOptionButton>
#include <QStyleOptionSlider>
#include <QTimer>
#include <QUrl>
#include <QWheelEvent>

#include <deque>
#include <optional>
#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/image/image_view.h"
#include "toolkit/application.h"
#include "toolkit/combobox.h"
#include "toolkit/dialogs.h"
#include "toolkit/edit.h"
#include "toolkit/form.h"
#include "toolkit/listbox.h"
#include "toolkit/listview.h"
#include "toolkit/menu.h"
#include "toolkit/pagecontrol.h"
#include "toolkit/screen.h"
#include "toolkit/qt/control_impl.h"
#include "toolkit/qt/menu_impl.h"
#include "toolkit/qt/test_hooks.h"
#include "toolkit/timer.h"
#include "toolkit/trackbar.h"
#include "toolkit/updown.h"

namespace vuvo {

struct TimerAccess {
    static void Tick(TTimer& timer) { timer.Tick(); }
};

namespace driver {

// The ordered log of fired handlers: Notify("OnClick") makes a handler that writes its entry.
class EventLog {
public:
    void Add(std::string entry) { entries_.push_back(std::move(entry)); }
    TNotifyEvent Notify(std::string entry) {
        return [this, entry](TObject*) { Add(entry); };
    }
    const std::vector<std::string>& Entries() const { return entries_; }
    // The entries so far, leaving the log empty.
    std::vector<std::string> Take() { return std::exchange(entries_, {}); }
    void Clear() { entries_.clear(); }

private:
    std::vector<std::string> entries_;
};

// Runs every pending event: queued handlers, repaints, timers that are due.
inline void ProcessMessages() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

inline std::string Utf8(const UnicodeString& text) { return ToQString(text).toStdString(); }

inline QWidget* WidgetFor(const TControl& control) {
    QWidget* widget = WidgetOf(control);
    EXPECT_NE(widget, nullptr) << "control " << Utf8(control.Name()) << " has no widget";
    return widget;
}

// What a user cannot reach: a window that a modal form blocks, a control hidden inside its window.
inline bool Unreachable(QWidget* widget) {
    if (!widget) return true;
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && widget->window() != modal && !modal->isAncestorOf(widget)) return true;
    return !widget->isVisibleTo(widget->window());
}

// The widget for user input to the control; null when a user could not reach it.
inline QWidget* InputWidget(const TControl& control) {
    QWidget* widget = WidgetFor(control);
    return Unreachable(widget) ? nullptr : widget;
}

inline Qt::MouseButton QtButton(TMouseButton button) {
    switch (button) {
        case mbRight: return Qt::RightButton;
        case mbMiddle: return Qt::MiddleButton;
        default: return Qt::LeftButton;
    }
}

inline Qt::KeyboardModifiers QtModifiers(TShiftState shift) {
    Qt::KeyboardModifiers m;
    if (shift.Contains(ssShift)) m |= Qt::ShiftModifier;
    if (shift.Contains(ssCtrl)) m |= Qt::ControlModifier;
    if (shift.Contains(ssAlt)) m |= Qt::AltModifier;
    return m;
}

inline Qt::MouseButtons QtButtons(TShiftState shift) {
    Qt::MouseButtons b;
    if (shift.Contains(ssLeft)) b |= Qt::LeftButton;
    if (shift.Contains(ssRight)) b |= Qt::RightButton;
    if (shift.Contains(ssMiddle)) b |= Qt::MiddleButton;
    return b;
}

inline void SendMouse(QWidget* widget, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held,
                      Qt::KeyboardModifiers modifiers, int x, int y) {
    const QPointF pos(x, y);
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), button, held, modifiers);
    QApplication::sendEvent(widget, &event);
}

inline void MouseDown(TControl& control, TMouseButton button, TShiftState shift, int x, int y) {
    if (QWidget* w = InputWidget(control)) {
        const Qt::MouseButton b = QtButton(button);
        SendMouse(w, QEvent::MouseButtonPress, b, QtButtons(shift) | b, QtModifiers(shift), x, y);
    }
}

inline void MouseMove(TControl& control, TShiftState shift, int x, int y) {
    if (QWidget* w = InputWidget(control)) {
        SendMouse(w, QEvent::MouseMove, Qt::NoButton, QtButtons(shift), QtModifiers(shift), x, y);
    }
}

inline void MouseUp(TControl& control, TMouseButton button, TShiftState shift, int x, int y) {
    if (QWidget* w = InputWidget(control)) {
        const Qt::MouseButton b = QtButton(button);
        SendMouse(w, QEvent::MouseButtonRelease, b, QtButtons(shift) & ~Qt::MouseButtons(b), QtModifiers(shift), x,
                  y);
    }
}

// A left press and release in the middle of the control (on the mark of a check box).
inline void Click(TControl& control) {
    int x = std::max(control.Width() / 2, 0);
    int y = std::max(control.Height() / 2, 0);
    if (auto* box = qobject_cast<QCheckBox*>(WidgetOf(control))) {
        QStyleOptionButton option;
        option.initFrom(box);
        const QPoint mark = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box).center();
        x = mark.x();
        y = mark.y();
    }
    if (auto* radio = qobject_cast<QRadioButton*>(WidgetOf(control))) {
        QStyleOptionButton option;
        option.initFrom(radio);
        const QPoint mark = radio->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, radio).center();
        x = mark.x();
        y = mark.y();
    }
    MouseDown(control, mbLeft, TShiftState(), x, y);
    MouseUp(control, mbLeft, TShiftState(), x, y);
}

inline void Click(TComponent* component) {
    auto* control = dynamic_cast<TControl*>(component);
    ASSERT_NE(control, nullptr) << "not a control";
    Click(*control);
}

// Press, release, double-click press, release: the events of a double click.
inline void DblClick(TControl& control, int x, int y) {
    QWidget* w = InputWidget(control);
    if (!w) return;
    SendMouse(w, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, x, y);
    SendMouse(w, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, Qt::NoModifier, x, y);
    SendMouse(w, QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, x, y);
    SendMouse(w, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, Qt::NoModifier, x, y);
}

// The deepest widget of the form at a client point, as the pointer would find it.
inline QWidget* WidgetAt(TForm& form, int x, int y) {
    QWidget* base = WidgetFor(form);
    if (!base) return nullptr;
    QWidget* child = base->childAt(x, y);
    return child ? child : base;
}

// Notches of the wheel at a client point of the form (positive away from the user), sent to the widget
// under it.
inline void Wheel(TForm& form, int notches, TShiftState shift, int x, int y) {
    QWidget* target = WidgetAt(form, x, y);
    if (Unreachable(target)) return;
    const QPointF global = WidgetOf(form)->mapToGlobal(QPointF(x, y));
    const QPointF local = target->mapFromGlobal(global);
    QWheelEvent event(local, global, QPoint(), QPoint(0, 120 * notches), QtButtons(shift), QtModifiers(shift),
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

// The Qt key and text a virtual-key code stands for (the Japanese layout's unshifted punctuation).
struct QtKey {
    int key = 0;
    QString text;
    bool keypad = false;
};

inline QtKey QtKeyOf(uint16_t vk, bool shifted) {
    if (vk >= 0x41 && vk <= 0x5A) return {vk, QString(QChar(shifted ? vk : vk + 32)), false};
    if (vk >= 0x30 && vk <= 0x39) return {vk, QString(QChar(vk)), false};
    if (vk >= 0x60 && vk <= 0x69) return {Qt::Key_0 + (vk - 0x60), QString(QChar(u'0' + (vk - 0x60))), true};
    if (vk >= 0x70 && vk <= 0x87) return {Qt::Key_F1 + (vk - 0x70), QString(), false};
    // The numeric pad's decimal point.
    if (vk == 0x6E) return {Qt::Key_Period, QString("."), true};
    switch (vk) {
        case 0x08: return {Qt::Key_Backspace, QString(QChar(8)), false};
        case 0x09: return {Qt::Key_Tab, QString(QChar(9)), false};
        case 0x0D: return {Qt::Key_Return, QString(QChar(13)), false};
        case 0x10: return {Qt::Key_Shift, QString(), false};
        case 0x11: return {Qt::Key_Control, QString(), false};
        case 0x12: return {Qt::Key_Alt, QString(), false};
        case 0x1B: return {Qt::Key_Escape, QString(QChar(27)), false};
        case 0x20: return {Qt::Key_Space, QString(" "), false};
        case 0x21: return {Qt::Key_PageUp, QString(), false};
        case 0x22: return {Qt::Key_PageDown, QString(), false};
        case 0x23: return {Qt::Key_End, QString(), false};
        case 0x24: return {Qt::Key_Home, QString(), false};
        case 0x25: return {Qt::Key_Left, QString(), false};
        case 0x26: return {Qt::Key_Up, QString(), false};
        case 0x27: return {Qt::Key_Right, QString(), false};
        case 0x28: return {Qt::Key_Down, QString(), false};
        case 0x2D: return {Qt::Key_Insert, QString(), false};
        case 0x2E: return {Qt::Key_Delete, QString(), false};
        case 0xBA: return {Qt::Key_Colon, ":", false};
        case 0xBB: return {Qt::Key_Semicolon, ";", false};
        case 0xBC: return {Qt::Key_Comma, ",", false};
        case 0xBD: return {Qt::Key_Minus, "-", false};
        case 0xBE: return {Qt::Key_Period, ".", false};
        case 0xBF: return {Qt::Key_Slash, "/", false};
        case 0xC0: return {Qt::Key_At, "@", false};
        case 0xDB: return {Qt::Key_BracketLeft, "[", false};
        case 0xDC: return {Qt::Key_Backslash, "\\", false};
        case 0xDD: return {Qt::Key_BracketRight, "]", false};
        case 0xDE: return {Qt::Key_AsciiCircum, "^", false};
        case 0xE2: return {Qt::Key_Underscore, "_", false};
        default: return {};
    }
}

// Where the form's keys go: its focused control, or the form itself.
inline QWidget* KeyTarget(TForm& form) {
    QWidget* base = WidgetFor(form);
    if (!base) return nullptr;
    QWidget* focus = base->focusWidget();
    if (focus && (focus == base || base->isAncestorOf(focus))) return focus;
    return base;
}

inline void SendKeyEvent(TForm& form, QEvent::Type type, uint16_t vk, TShiftState shift, bool autoRepeat) {
    QWidget* target = KeyTarget(form);
    const QtKey k = QtKeyOf(vk, shift.Contains(ssShift));
    ASSERT_NE(k.key, 0) << "no Qt key for VK " << vk;
    if (!target || Unreachable(target)) return;
    Qt::KeyboardModifiers modifiers = QtModifiers(shift);
    if (k.keypad) modifiers |= Qt::KeypadModifier;
    const QString text = shift.Contains(ssCtrl) || shift.Contains(ssAlt) ? QString() : k.text;
    QKeyEvent event(type, k.key, modifiers, text, autoRepeat);
    QApplication::sendEvent(target, &event);
}

inline void KeyDown(TForm& form, uint16_t vk, TShiftState shift = TShiftState(), bool autoRepeat = false) {
    SendKeyEvent(form, QEvent::KeyPress, vk, shift, autoRepeat);
}

inline void KeyUp(TForm& form, uint16_t vk, TShiftState shift = TShiftState()) {
    SendKeyEvent(form, QEvent::KeyRelease, vk, shift, false);
}

inline void PressKey(TForm& form, uint16_t vk, TShiftState shift = TShiftState()) {
    KeyDown(form, vk, shift);
    KeyUp(form, vk, shift);
}

// The user choosing an item of the list: OnSelect, or OnChange without one.
inline void Select(TComboBox& combo, int index) {
    auto* box = static_cast<QComboBox*>(WidgetFor(combo));
    if (!box) return;
    ASSERT_TRUE(index >= 0 && index < box->count()) << "no item " << index << " in " << Utf8(combo.Name());
    box->setCurrentIndex(index);
    emit box->activated(index);
}

// The user choosing a row of the list: OnClick.
inline void Select(TListBox& list, int index) {
    auto* widget = static_cast<QListWidget*>(InputWidget(list));
    if (!widget) return;
    ASSERT_TRUE(index >= 0 && index < widget->count()) << "no item " << index << " in " << Utf8(list.Name());
    widget->setCurrentRow(index);
}

// The user clicking a row of the list view (scrolled into sight first): OnClick. -1 clicks below the rows.
inline void Select(TListView& view, int index) {
    auto* tree = static_cast<QTreeWidget*>(InputWidget(view));
    if (!tree) return;
    ASSERT_TRUE(index >= -1 && index < tree->topLevelItemCount()) << "no row " << index << " in " << Utf8(view.Name());
    QWidget* viewport = tree->viewport();
    QPoint at(viewport->width() / 2, viewport->height() - 2);
    if (index >= 0) {
        QTreeWidgetItem* row = tree->topLevelItem(index);
        tree->scrollToItem(row);
        at = tree->visualItemRect(row).center();
        at.setX(std::min(at.x(), viewport->width() / 2));
    } else if (tree->topLevelItemCount() > 0) {
        const QRect last = tree->visualItemRect(tree->topLevelItem(tree->topLevelItemCount() - 1));
        ASSERT_LT(last.bottom() + 2, viewport->height()) << "no room below the rows of " << Utf8(view.Name());
    }
    SendMouse(viewport, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, at.x(), at.y());
    SendMouse(viewport, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, Qt::NoModifier, at.x(), at.y());
}

// The user clicking the tab of a page: OnChange when the page changes.
inline void ClickTab(TPageControl& control, int index) {
    auto* tabs = static_cast<QTabWidget*>(InputWidget(control));
    if (!tabs) return;
    ASSERT_TRUE(index >= 0 && index < tabs->count()) << "no page " << index << " in " << Utf8(control.Name());
    ASSERT_TRUE(tabs->isTabVisible(index)) << "page " << index << " of " << Utf8(control.Name()) << " has no tab";
    tabs->tabBar()->setCurrentIndex(index);
}

// Where the up (+1) or down (-1) arrow of the up-down is, in its client pixels.
inline TPoint ArrowPoint(TUpDown& upDown, int direction) {
    return {upDown.Width() / 2, direction > 0 ? upDown.Height() / 4 : upDown.Height() * 3 / 4};
}

// A click on the up (+1) or down (-1) arrow: a press and a release on it.
inline void Step(TUpDown& upDown, int direction) {
    const TPoint at = ArrowPoint(upDown, direction);
    MouseDown(upDown, mbLeft, TShiftState(), at.x, at.y);
    MouseUp(upDown, mbLeft, TShiftState(), at.x, at.y);
}

// Typing into the edit, one key event a character.
inline void TypeText(TWinControl& edit, const UnicodeString& text) {
    QWidget* w = WidgetFor(edit);
    if (!w) return;
    w->setFocus(Qt::OtherFocusReason);
    for (char16_t c : text) {
        int key = 0;
        if (c >= u'a' && c <= u'z') key = Qt::Key_A + (c - u'a');
        if (c >= u'A' && c <= u'Z') key = Qt::Key_A + (c - u'A');
        if (c >= u'0' && c <= u'9') key = Qt::Key_0 + (c - u'0');
        const Qt::KeyboardModifiers m = (c >= u'A' && c <= u'Z') ? Qt::ShiftModifier : Qt::NoModifier;
        const QString s(QChar(static_cast<char16_t>(c)));
        QKeyEvent press(QEvent::KeyPress, key, m, s);
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, key, m, s);
        QApplication::sendEvent(w, &release);
    }
}

// Makes the form the active window (a document window the active one of its frame).
inline void Activate(TForm& form) {
    QWidget* window = FormAccess::Frame(form);
    if (!window) return;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window)) {
        if (QMdiArea* area = sub->mdiArea()) area->setActiveSubWindow(sub);
        return;
    }
    window->activateWindow();
    QApplication::setActiveWindow(window);
}

// One tick of the timer, as its interval running out gives it; nothing when the timer is off.
inline bool FireTimer(TTimer& timer) {
    if (!timer.Enabled() || timer.Interval() == 0) return false;
    TimerAccess::Tick(timer);
    return true;
}

// Local files dropped at a client point of the form: the widget there, or its nearest container that
// takes drops, receives them.
inline void DropFiles(TForm& form, const std::vector<UnicodeString>& paths, int x, int y) {
    QWidget* target = WidgetAt(form, x, y);
    if (Unreachable(target)) return;
    while (target && !target->acceptDrops()) target = target->isWindow() ? nullptr : target->parentWidget();
    if (!target) return;
    QMimeData data;
    QList<QUrl> urls;
    for (const UnicodeString& p : paths) urls.push_back(QUrl::fromLocalFile(ToQString(p)));
    data.setUrls(urls);
    const QPointF global = WidgetOf(form)->mapToGlobal(QPointF(x, y));
    const QPoint local = target->mapFromGlobal(global).toPoint();
    QDragEnterEvent enter(local, Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted()) return;
    QDropEvent drop(QPointF(local), Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
}

// One event of the pen: entering or leaving the tablet's range, or a press, move (also hovering, at
// pressure 0) or release at a client point of the form.
struct TabletSample {
    enum class Kind { Enter, Leave, Press, Move, Release };
    Kind kind = Kind::Move;
    double x = 0, y = 0;
    double pressure = 0;
    bool eraser = false;
    double xTilt = 0, yTilt = 0;
};

// The pen's two ends; never destroyed, so that no event outlives its device.
inline const QPointingDevice* TabletDevice(bool eraser) {
    static const QPointingDevice* pen = new QPointingDevice(
        QStringLiteral("test pen"), 0x5001, QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Pen,
        QInputDevice::Capability::Position | QInputDevice::Capability::Pressure | QInputDevice::Capability::XTilt |
            QInputDevice::Capability::YTilt,
        1, 2);
    static const QPointingDevice* tail = new QPointingDevice(
        QStringLiteral("test pen"), 0x5001, QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Eraser,
        QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 2);
    return eraser ? tail : pen;
}

// The tablet event as Qt delivers it: proximity to the application, the rest to the widget under the
// point. A press, move or release that nothing accepted is followed by the mouse event Qt makes of it
// (Qt makes it only after events of the window system, which a test cannot send).
inline void Tablet(TForm& form, const TabletSample& s) {
    using Kind = TabletSample::Kind;
    const QPointingDevice* device = TabletDevice(s.eraser);
    QWidget* base = WidgetFor(form);
    if (!base) return;
    const QPointF global = base->mapToGlobal(QPointF(s.x, s.y));
    if (s.kind == Kind::Enter || s.kind == Kind::Leave) {
        QTabletEvent event(s.kind == Kind::Enter ? QEvent::TabletEnterProximity : QEvent::TabletLeaveProximity,
                           device, QPointF(), global, 0, 0, 0, 0, 0, 0, Qt::NoModifier, Qt::NoButton, Qt::NoButton);
        QApplication::sendEvent(QCoreApplication::instance(), &event);
        return;
    }
    QWidget* target = WidgetAt(form, static_cast<int>(s.x), static_cast<int>(s.y));
    if (Unreachable(target)) return;
    const QPointF local = target->mapFromGlobal(global);
    const QEvent::Type type = s.kind == Kind::Press     ? QEvent::TabletPress
                              : s.kind == Kind::Release ? QEvent::TabletRelease
                                                        : QEvent::TabletMove;
    const bool down = s.kind == Kind::Press || (s.kind == Kind::Move && s.pressure > 0);
    const Qt::MouseButton button = s.kind == Kind::Move ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = down ? Qt::MouseButtons(Qt::LeftButton) : Qt::MouseButtons(Qt::NoButton);
    QTabletEvent event(type, device, local, global, s.pressure, static_cast<float>(s.xTilt),
                       static_cast<float>(s.yTilt), 0, 0, 0, Qt::NoModifier, button, held);
    event.setAccepted(false);
    const QPointer<QWidget> alive(target);
    QApplication::sendEvent(target, &event);
    if (event.isAccepted() || !alive) return;
    const QEvent::Type mouse = s.kind == Kind::Press     ? QEvent::MouseButtonPress
                               : s.kind == Kind::Release ? QEvent::MouseButtonRelease
                                                         : QEvent::MouseMove;
    QMouseEvent synthesised(mouse, local, global, button, held, Qt::NoModifier, device);
    QApplication::sendEvent(target, &synthesised);
}

// What the surface of a form or paint box holds at a point (what Display drew), as 0xAARRGGBB.
inline uint32_t SurfacePixel(TControl& control, int x, int y) {
    ControlImpl& impl = ImplOf(control);
    if (!impl.surfaceWidget) {
        ADD_FAILURE() << Utf8(control.Name()) << " shows no surface";
        return 0;
    }
    return SurfaceOf(impl).PixelGet(x, y).c;
}

inline uint32_t SurfacePixel(HWND window, int x, int y) {
    TWinControl* control = FindControl(window);
    if (!control) {
        ADD_FAILURE() << "no window behind the handle";
        return 0;
    }
    return SurfacePixel(*control, x, y);
}

// Opens the menus above the item as the user does on the way to it (each parent's OnClick runs as its
// menu drops down), then clicks it; its OnClick runs from the loop once the menus have closed, which
// ProcessMessages lets happen. False when a parent or the item cannot be reached or chosen.
inline bool ChooseMenu(TMenuItem& item) {
    std::vector<TMenuItem*> path;
    for (TMenuItem* p = &item; p && p->Parent(); p = p->Parent()) path.insert(path.begin(), p);
    if (path.empty()) return false;
    TMenuItem* top = path.front()->Parent();
    QWidget* host = MenuItemAccess::Host(*top);
    QPoint at(0, 0);
    for (TMenuItem* p : path) {
        QAction* action = MenuItemAccess::Impl(*p).action.get();
        if (!action->isEnabled() || !action->isVisible() || !host) {
            if (auto* open = qobject_cast<QMenu*>(host)) open->close();
            return false;
        }
        if (p == &item) {
            // A click on the item: the menu chooses it and closes.
            QRect r;
            if (auto* bar = qobject_cast<QMenuBar*>(host)) r = bar->actionGeometry(action);
            if (auto* menu = qobject_cast<QMenu*>(host)) r = menu->actionGeometry(action);
            const QPointF centre = r.center();
            QMouseEvent press(QEvent::MouseButtonPress, centre, host->mapToGlobal(centre), Qt::LeftButton,
                              Qt::LeftButton, Qt::NoModifier);
            QMouseEvent release(QEvent::MouseButtonRelease, centre, host->mapToGlobal(centre), Qt::LeftButton,
                                Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(host, &press);
            QApplication::sendEvent(host, &release);
            if (auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget())) open->close();
            return true;
        }
        // Dropping the item's menu down runs its OnClick first.
        MenuItemAccess::EnsureMenu(*p);
        QMenu* menu = MenuItemAccess::Impl(*p).menu;
        menu->popup(at);
        at += QPoint(20, 20);
        host = menu;
    }
    return false;
}

// ---- The pointer: where it is, drags and hovering ------------------------------------------------------

// Makes Mouse->CursorPos report this screen point until ClearCursorPos (or a ScriptedPointer's end).
inline void SetCursorPos(TPoint screen) { TestHooks().cursorPos = screen; }
inline void ClearCursorPos() { TestHooks().cursorPos.reset(); }

// The widgets the pointer is in, innermost first; Hover keeps them between calls.
inline std::vector<QPointer<QWidget>>& HoveredWidgets() {
    static std::vector<QPointer<QWidget>> hovered;
    return hovered;
}

// Puts the pointer at a client point of the control (its middle by default): the widgets it leaves get
// Leave, innermost first, and those it comes into get Enter, outermost first, as Qt gives them. Null
// takes the pointer out of every window.
inline void Hover(TControl* control, std::optional<TPoint> at = std::nullopt) {
    std::vector<QWidget*> inside;
    if (control) {
        QWidget* widget = WidgetFor(*control);
        if (!widget) return;
        const TPoint p = at ? *at : TPoint{control->Width() / 2, control->Height() / 2};
        SetCursorPos(control->ClientToScreen(p));
        for (QWidget* w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget()) inside.push_back(w);
    }
    auto& hovered = HoveredWidgets();
    const auto contains = [](const auto& list, QWidget* w) { return std::find(list.begin(), list.end(), w) != list.end(); };
    for (const QPointer<QWidget>& w : std::vector<QPointer<QWidget>>(hovered)) {
        if (!w || contains(inside, w.data())) continue;
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(w, &leave);
    }
    std::vector<QPointer<QWidget>> now;
    for (auto it = inside.rbegin(); it != inside.rend(); ++it) {
        QWidget* w = *it;
        const QPointer<QWidget> alive(w);
        bool was = false;
        for (const QPointer<QWidget>& h : hovered) was = was || h.data() == w;
        if (!was) {
            const QPointF local = w->mapFromGlobal(QPointF(Mouse->CursorPos().x, Mouse->CursorPos().y));
            QEnterEvent enter(local, local, w->mapToGlobal(local));
            QApplication::sendEvent(w, &enter);
        }
        if (alive) now.insert(now.begin(), alive);
    }
    hovered = std::move(now);
}

// A press at `from` (client pixels of the control), moves to `to` and the release there. The moves and
// the release go to the pressed widget, as they do while a button is held, and the pointer follows.
inline void Drag(TControl& control, TPoint from, TPoint to, TMouseButton button = mbLeft, int steps = 4) {
    QWidget* widget = InputWidget(control);
    if (!widget) return;
    const QPointer<QWidget> alive(widget);
    const Qt::MouseButton b = QtButton(button);
    const QPoint start = widget->mapToGlobal(QPoint(from.x, from.y));
    const auto send = [&](QEvent::Type type, QPoint global, Qt::MouseButton which, Qt::MouseButtons held) {
        SetCursorPos({global.x(), global.y()});
        if (!alive) return;
        const QPointF local = widget->mapFromGlobal(QPointF(global));
        QMouseEvent event(type, local, QPointF(global), which, held, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    };
    send(QEvent::MouseButtonPress, start, b, b);
    steps = std::max(steps, 1);
    for (int i = 1; i <= steps; ++i) {
        const QPoint global = start + QPoint((to.x - from.x) * i / steps, (to.y - from.y) * i / steps);
        send(QEvent::MouseMove, global, Qt::NoButton, b);
    }
    send(QEvent::MouseButtonRelease, start + QPoint(to.x - from.x, to.y - from.y), b, Qt::NoButton);
}

// Keeps the pointer scripted while it lives: it starts at `screen`, and at the end Mouse->CursorPos
// follows the real pointer again and nothing is hovered.
class ScriptedPointer {
public:
    explicit ScriptedPointer(TPoint screen = {}) { SetCursorPos(screen); }
    ~ScriptedPointer() {
        HoveredWidgets().clear();
        ClearCursorPos();
    }
    ScriptedPointer(const ScriptedPointer&) = delete;
    ScriptedPointer& operator=(const ScriptedPointer&) = delete;
};

// ---- Scripted answers -----------------------------------------------------------------------------------

// Answers the modal forms and pop-up menus of a test. One at a time.
class Session {
public:
    using ModalScript = std::function<void(TForm&)>;

    Session() {
        ActiveSession() = this;
        TestHooks().modalStarted = [](TForm& form) { ActiveSession()->ModalStarted(form); };
        TestHooks().popup = [](TPopupMenu& menu, TMenuItem*& chosen) {
            return ActiveSession()->PopupAnswered(menu, chosen);
        };
    }
    ~Session() {
        TestHooks().modalStarted = nullptr;
        TestHooks().popup = nullptr;
        ActiveSession() = nullptr;
        for (const auto& m : modals_) ADD_FAILURE() << "the modal form " << Utf8(m.form) << " never opened";
        for (const auto& p : popups_) ADD_FAILURE() << "the pop-up menu " << Utf8(p.menu) << " never opened";
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    void ExpectModal(const UnicodeString& formName, ModalScript script) {
        modals_.push_back({formName, std::move(script)});
    }
    // An empty item name closes the menu without a choice.
    void ExpectPopup(const UnicodeString& menuName, const UnicodeString& itemName) {
        popups_.push_back({menuName, itemName});
    }

    static Session*& ActiveSession() {
        static Session* session = nullptr;
        return session;
    }

private:
    struct Modal {
        UnicodeString form;
        ModalScript script;
    };
    struct Popup {
        UnicodeString menu;
        UnicodeString item;
    };

    void ModalStarted(TForm& form) {
        if (modals_.empty() || !SameName(modals_.front().form, form.Name())) {
            ADD_FAILURE() << "the modal form " << Utf8(form.Name()) << " opened without a script";
            FormAccess::AbortModal(form, mrCancel);
            return;
        }
        ModalScript script = std::move(modals_.front().script);
        modals_.pop_front();
        // The script runs inside the form's loop. A form it leaves open without a result pending fails
        // the test and is ended, so that a wrong script cannot hang it.
        QPointer<QWidget> alive = WidgetOf(form);
        QTimer::singleShot(0, [&form, alive, script] {
            if (!alive) return;
            script(form);
            auto* watch = new QTimer;
            watch->setInterval(0);
            const int run = FormAccess::ModalRun(form);
            QObject::connect(watch, &QTimer::timeout, [watch, &form, alive, run] {
                const bool open = alive && form.IsModal() && FormAccess::ModalRun(form) == run;
                if (open && form.ModalResult() != mrNone) return;
                watch->stop();
                watch->deleteLater();
                if (!open) return;
                ADD_FAILURE() << "the script left the modal form " << Utf8(form.Name()) << " open";
                FormAccess::AbortModal(form, mrCancel);
            });
            watch->start();
        });
    }

    bool PopupAnswered(TPopupMenu& menu, TMenuItem*& chosen) {
        chosen = nullptr;
        if (popups_.empty() || !SameName(popups_.front().menu, menu.Name())) {
            ADD_FAILURE() << "the pop-up menu " << Utf8(menu.Name()) << " opened without a script";
            return true;
        }
        const UnicodeString itemName = popups_.front().item;
        popups_.pop_front();
        if (itemName.empty()) return true;
        chosen = FindItem(menu.Items(), itemName);
        if (!chosen) ADD_FAILURE() << "no item " << Utf8(itemName) << " in " << Utf8(menu.Name());
        return true;
    }

    static TMenuItem* FindItem(TMenuItem* parent, const UnicodeString& name) {
        for (int i = 0; i < parent->Count(); ++i) {
            TMenuItem* item = parent->Items(i);
            if (SameName(item->Name(), name)) return item;
            if (TMenuItem* found = FindItem(item, name)) return found;
        }
        return nullptr;
    }

    std::deque<Modal> modals_;
    std::deque<Popup> popups_;
};

// Answers the open and save dialogs while it lives, in order, each with its script: the script sees what
// the dialog was asked and gives the user's answer. A dialog without a script fails the test (naming its
// title) and is cancelled; a script never used fails the test when the object goes.
//
//   driver::FileDialogs dialogs;
//   dialogs.Expect([](const TFileDialogRequest& r) { return driver::Chosen({u"/tmp/a.pmp"}, 2); });
class FileDialogs : public DialogService {
public:
    using Script = std::function<TFileDialogAnswer(const TFileDialogRequest&)>;

    FileDialogs() : previous_(InstallDialogService(this)) {}
    ~FileDialogs() override {
        InstallDialogService(previous_);
        if (!scripts_.empty()) ADD_FAILURE() << scripts_.size() << " file dialog(s) never opened";
    }
    FileDialogs(const FileDialogs&) = delete;
    FileDialogs& operator=(const FileDialogs&) = delete;

    void Expect(Script script) { scripts_.push_back(std::move(script)); }
    // Every request the dialogs were given, in order.
    const std::vector<TFileDialogRequest>& Requests() const { return requests_; }

    TFileDialogAnswer RunFileDialog(const TFileDialogRequest& request) override {
        requests_.push_back(request);
        if (scripts_.empty()) {
            ADD_FAILURE() << "a file dialog \"" << Utf8(request.title) << "\" opened without a script";
            return {};
        }
        Script script = std::move(scripts_.front());
        scripts_.pop_front();
        return script(request);
    }

private:
    DialogService* previous_;
    std::deque<Script> scripts_;
    std::vector<TFileDialogRequest> requests_;
};

// The user choosing files, leaving the filter entry filterIndex (1-based; 0 keeps the one asked for).
inline TFileDialogAnswer Chosen(std::vector<UnicodeString> files, int filterIndex = 0) {
    return {true, std::move(files), filterIndex};
}

// The same through the live session.
inline void ExpectModal(const UnicodeString& formName, Session::ModalScript script) {
    Session* session = Session::ActiveSession();
    ASSERT_NE(session, nullptr) << "ExpectModal needs a driver::Session";
    session->ExpectModal(formName, std::move(script));
}

inline void ExpectPopup(const UnicodeString& menuName, const UnicodeString& itemName = UnicodeString()) {
    Session* session = Session::ActiveSession();
    ASSERT_NE(session, nullptr) << "ExpectPopup needs a driver::Session";
    session->ExpectPopup(menuName, itemName);
}

// ---- Track bars -------------------------------------------------------------------------------------------

// The middle of the track bar's thumb, in the bar's own coordinates: where a drag of it starts.
inline TPoint ThumbPoint(TTrackBar& bar) {
    auto* slider = qobject_cast<QSlider*>(WidgetFor(bar));
    if (!slider) {
        ADD_FAILURE() << Utf8(bar.Name()) << " is no track bar";
        return {};
    }
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.subControls = QStyle::SC_None;
    option.activeSubControls = QStyle::SC_None;
    option.orientation = slider->orientation();
    if (option.orientation == Qt::Horizontal) option.state |= QStyle::State_Horizontal;
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.tickPosition = slider->tickPosition();
    option.tickInterval = slider->tickInterval();
    option.upsideDown = option.orientation == Qt::Horizontal
                            ? slider->invertedAppearance() != (option.direction == Qt::RightToLeft)
                            : !slider->invertedAppearance();
    option.sliderPosition = slider->sliderPosition();
    option.sliderValue = slider->value();
    option.singleStep = slider->singleStep();
    option.pageStep = slider->pageStep();
    const QPoint centre =
        slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider).center();
    return {centre.x(), centre.y()};
}

}  // namespace driver
}  // namespace vuvo
