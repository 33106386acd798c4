/*
 * Ties controls to Qt widgets: it turns Qt's input events into handler calls and keeps the tree of
 * parents, children and their layout. BindWidget gives a control its widget, enters it in the
 * widget map and installs the filter that mouse events pass through; keys and the wheel come in by
 * DispatchInputEvent, which uses the map to find the control. Handles and canvases are looked up
 * in sets that constructors fill and destructors empty. A change of bounds, alignment, visibility
 * or parent leads to Realign in the parent. Until a widget is bound, positions read as 0, while
 * Enabled and Visible are remembered.
 */
#include "toolkit/control.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPalette>
#include <QPointer>
#include <QSlider>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>
#include <unordered_map>
#include <unordered_set>

#include "toolkit/form.h"
#include "toolkit/hook_message.h"
#include "toolkit/qt/control_impl.h"
#include "toolkit/qt/key_map.h"
#include "toolkit/qt/surface_widget.h"

namespace vuvo {

namespace {

// Both used on the user-interface thread only.
std::unordered_map<const QObject*, TControl*>& WidgetControls() {
    // Built at the first call, so a control made during static initialisation finds the map ready.
    // It holds bound widgets only; ControlOfWidget gets from an inner widget to one of them.
    static std::unordered_map<const QObject*, TControl*> map;
    return map;
}

// Addresses of the handles whose controls still stand, so that a handle can be tested without
// reading through it.
std::unordered_set<const TWindowHandle*>& LiveHandles() {
    static std::unordered_set<const TWindowHandle*> set;
    return set;
}

std::unordered_set<const TDeviceContext*>& LiveCanvases() {
    static std::unordered_set<const TDeviceContext*> set;
    return set;
}

// False for a button that has no TMouseButton; FilterMouse then leaves the event to Qt and fires
// nothing.
bool ButtonOf(Qt::MouseButton qt, TMouseButton* button) {
    switch (qt) {
        case Qt::LeftButton: *button = mbLeft; return true;
        case Qt::RightButton: *button = mbRight; return true;
        case Qt::MiddleButton: *button = mbMiddle; return true;
        default: return false;
    }
}

// The VCL mouse protocol: Down, Click, Up for a click; a double click adds OnDblClick (left button only),
// a second Down flagged ssDouble and an Up without a Click.
bool FilterMouse(TControl& control, QEvent* event) {
    ControlImpl& impl = ImplOf(control);
    // A disabled control gets no mouse events; Qt hands them to the parent.
    if (!impl.widget || !impl.widget->isEnabled()) return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint pos = mouse->position().toPoint();
    // On a release Qt no longer counts the released button among buttons(), so OnMouseUp for the
    // left button comes without ssLeft, while OnMouseDown has it.
    TShiftState shift = ShiftStateOf(mouse->modifiers(), mouse->buttons());
    TMouseButton button = mbLeft;
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            if (!ButtonOf(mouse->button(), &button)) return false;
            // Marks that a click has begun. The double-click case does not set it, which is why
            // the release that follows a double click gives no OnClick.
            if (button == mbLeft) impl.leftPressed = true;
            impl.pressScreen = mouse->globalPosition().toPoint();
            // The pressed callback may delete the control, and impl and control would dangle then.
            // The guard turns null with the widget, and true stops Qt from going on with an event
            // whose receiver is gone.
            const QPointer<QWidget> alive(impl.widget);
            if (impl.pressed) impl.pressed(button, pos);
            if (!alive) return true;
            if (control.OnMouseDown) control.OnMouseDown(&control, button, shift, pos.x(), pos.y());
            break;
        }
        case QEvent::MouseButtonDblClick:
            if (!ButtonOf(mouse->button(), &button)) return false;
            if (button == mbLeft && control.OnDblClick) control.OnDblClick(&control);
            shift << ssDouble;
            if (control.OnMouseDown) control.OnMouseDown(&control, button, shift, pos.x(), pos.y());
            break;
        case QEvent::MouseButtonRelease: {
            if (!ButtonOf(mouse->button(), &button)) return false;
            // Worked out before leftPressed is cleared below. A click needs a press that began on
            // this control and a release inside its rectangle, so dragging off before letting go
            // gives OnMouseUp without OnClick.
            const bool click = impl.clickOnMouse && button == mbLeft && impl.leftPressed && impl.widget &&
                               impl.widget->rect().contains(pos);
            if (button == mbLeft) impl.leftPressed = false;
            const QPointer<QWidget> alive(impl.widget);
            if (impl.released) impl.released(button);
            if (!alive) return true;
            // The cast to QObject is needed because QWidget declares event() protected. click is
            // not used on this path, as the widget's own signal fires OnClick.
            if (impl.releaseBeforeMouseUp) {
                // The widget's own release first (a check box toggles and fires OnClick), then OnMouseUp;
                // the event has been delivered then.
                static_cast<QObject*>(impl.widget.data())->event(event);
                if (alive && control.OnMouseUp) control.OnMouseUp(&control, button, shift, pos.x(), pos.y());
                // The widget has had its release already; false would make Qt deliver it a second
                // time.
                return true;
            }
            if (click && control.OnClick) control.OnClick(&control);
            if (control.OnMouseUp) control.OnMouseUp(&control, button, shift, pos.x(), pos.y());
            break;
        }
        case QEvent::MouseMove:
            if (control.OnMouseMove) control.OnMouseMove(&control, shift, pos.x(), pos.y());
            break;
        default: return false;
    }
    // With takesMouse the event ends here and the widget's own handling never sees it. Otherwise
    // false lets the widget go on, so that a button can still press or an edit field place its
    // caret after the handlers have run.
    if (!impl.takesMouse) return false;
    event->accept();
    return true;
}

class ControlEventFilter : public QObject {
public:
    // Owned by the control's impl, not by the widget, and removed from the widget in ~TControl, so
    // the reference it holds does not outlive the control.
    explicit ControlEventFilter(TControl& control) : control_(control) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != WidgetOf(control_)) return false;
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseMove: return FilterMouse(control_, event);
            case QEvent::Enter:
                if (control_.OnMouseEnter) control_.OnMouseEnter(&control_);
                return false;
            case QEvent::Leave:
                if (control_.OnMouseLeave) control_.OnMouseLeave(&control_);
                return false;
            case QEvent::Resize:
                // Catches sizes that Qt changes by itself, such as a window dragged by its edge,
                // which do not pass through SetBounds.
                if (auto* win = dynamic_cast<TWinControl*>(&control_)) win->Realign();
                return false;
            default: return false;
        }
    }

private:
    TControl& control_;
};

// A control that is not a TWinControl cannot take keys or the wheel, so the search climbs to the
// nearest parent that can.
TWinControl* WinControlOf(QObject* object) {
    for (TControl* c = ControlOfWidget(object); c; c = c->Parent()) {
        if (auto* win = dynamic_cast<TWinControl*>(c)) return win;
    }
    return nullptr;
}

// Starts with the control itself, so a form answers itself; null for a control whose chain of
// parents holds no form.
TForm* FormOf(TControl* control) {
    for (TControl* c = control; c; c = c->Parent()) {
        if (auto* form = dynamic_cast<TForm*>(c)) return form;
    }
    return nullptr;
}

// The form a hook on this control diverts the messages of `bit` to, or null.
TForm* HookTarget(const TWinControl& control, int bit) {
    // The callers test bit 1 for the wheel, 2 for key-down and 4 for key-up; a mask of 6 diverts
    // both key events and leaves the wheel alone.
    const CHookMessage* hook = ImplOf(control).hook;
    if (!hook || (hook->Mask() & bit) == 0) return nullptr;
    return hook->Form();
}

bool DispatchKey(TWinControl& control, QKeyEvent* event) {
    const bool down = event->type() == QEvent::KeyPress;
    // X11 reports auto-repeat as release and press pairs; only the key-downs repeat.
    if (!down && event->isAutoRepeat()) return true;
    // A key without a virtual code gives 0, and 0 also stands for a key that a handler has used
    // up, so such a key goes back to Qt before any handler runs.
    uint16_t key = VirtualKeyOf(*event);
    if (key == 0) return false;
    const TShiftState shift = ShiftStateOf(event->modifiers());
    // A hook takes the key away from the control whether or not the form uses it, hence true
    // without a look at the result.
    if (TForm* form = HookTarget(control, down ? 2 : 4)) {
        if (down)
            form->DoKeyDown(key, shift);
        else
            form->DoKeyUp(key, shift);
        return true;
    }
    TForm* form = FormOf(&control);
    // The form must differ from the control, or a focused form would get the same key twice. key
    // is passed by reference, so a code the form's handler replaced is what the control sees next.
    if (form && form != &control && form->KeyPreview()) {
        if (down ? form->DoKeyDown(key, shift) : form->DoKeyUp(key, shift)) return true;
    }
    return down ? control.DoKeyDown(key, shift) : control.DoKeyUp(key, shift);
}

// Widgets that scroll or step with the wheel themselves: lists, memos, combo boxes, scroll and track
// bars, spin boxes.
bool UsesWheel(const QWidget* widget) {
    return qobject_cast<const QComboBox*>(widget) || qobject_cast<const QAbstractSlider*>(widget) ||
           qobject_cast<const QAbstractSpinBox*>(widget) || qobject_cast<const QAbstractScrollArea*>(widget);
}

// The VCL gives the wheel to the control with the focus, wherever the pointer is: a control that uses the
// wheel takes it, any other hands it to its form; a hook with mask 1 diverts it to the hook's form. With
// nothing focused the control under the pointer keeps Qt's own handling (forms take it), but for a track
// bar, which hands it to its form.
bool DispatchWheel(TWinControl& under, QObject* receiver, QWheelEvent* event) {
    const int delta = event->angleDelta().y();
    // A purely horizontal movement has no vertical part and is left to Qt.
    if (delta == 0) return false;
    const QPoint global = event->globalPosition().toPoint();
    const TShiftState shift = ShiftStateOf(event->modifiers(), event->buttons());
    const TPoint pos{global.x(), global.y()};
    QWidget* focus = QApplication::focusWidget();
    // Null when nothing has the focus, or when the focused widget belongs to no control; the
    // control under the pointer stands in then.
    TWinControl* focused = focus ? WinControlOf(focus) : nullptr;
    TWinControl& control = focused ? *focused : under;
    if (TForm* form = HookTarget(control, 1)) {
        form->DoMouseWheel(shift, delta, pos);
        return true;
    }
    if (dynamic_cast<TForm*>(&control)) return control.DoMouseWheel(shift, delta, pos);
    // From here on the control is not a form. Without focus, false leaves the event to Qt's usual
    // delivery to the widget under the pointer.
    if (!focused) {
        // A track bar moves with the wheel only while it has the focus.
        if (!qobject_cast<const QSlider*>(WidgetOf(under))) return false;
        if (TForm* form = FormOf(&under)) form->DoMouseWheel(shift, delta, pos);
        return true;
    }
    if (UsesWheel(focus)) {
        auto* widget = static_cast<QWidget*>(receiver);
        // The event is already on its way to the focused widget or to a part of it, such as a
        // memo's viewport, so Qt can deliver it as it is.
        if (focus == widget || focus->isAncestorOf(widget)) return false;
        // The pointer is over another widget, so the event is sent on as a copy with its position
        // in the focused widget's coordinates. If the copy comes through here again, its receiver
        // is the focused widget and the check above lets it pass.
        QWheelEvent moved(focus->mapFromGlobal(event->globalPosition()), event->globalPosition(),
                          event->pixelDelta(), event->angleDelta(), event->buttons(), event->modifiers(),
                          event->phase(), event->inverted(), event->source());
        QApplication::sendEvent(focus, &moved);
        return true;
    }
    if (TForm* form = FormOf(&control)) {
        form->DoMouseWheel(shift, delta, pos);
        return true;
    }
    return false;
}

}  // namespace

TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
    TShiftState s;
    if (modifiers.testFlag(Qt::ShiftModifier)) s << ssShift;
    if (modifiers.testFlag(Qt::ControlModifier)) s << ssCtrl;
    if (modifiers.testFlag(Qt::AltModifier)) s << ssAlt;
    if (buttons.testFlag(Qt::LeftButton)) s << ssLeft;
    if (buttons.testFlag(Qt::RightButton)) s << ssRight;
    if (buttons.testFlag(Qt::MiddleButton)) s << ssMiddle;
    return s;
}

// Meant to run once for a control, with a widget made for it: the control takes the widget over
// and deletes it in its destructor. The name and enabled state set so far are carried over here;
// visibility waits for SetParent.
void BindWidget(TControl& control, QWidget* widget) {
    ControlImpl& impl = ImplOf(control);
    impl.widget = widget;
    WidgetControls()[widget] = &control;
    // Qt may delete the widget with a parent window; its address must not lead to the control after that.
    QObject::connect(widget, &QObject::destroyed, [](QObject* object) { WidgetControls().erase(object); });
    widget->setObjectName(ToQString(control.Name()));
    impl.eventFilter = std::make_unique<ControlEventFilter>(control);
    widget->installEventFilter(impl.eventFilter.get());
    // OnMouseMove follows the pointer with no button held too, as hovering views need.
    widget->setMouseTracking(true);
    widget->setEnabled(impl.enabled);
}

TControl* ControlOfWidget(const QObject* object) {
    const auto& map = WidgetControls();
    // Events often reach an inner widget, such as a scroll area's viewport or a combo box's line
    // edit, so the search climbs until it meets a bound one. It stops at a window, so that a
    // dialog's widgets are not taken for parts of the control the dialog was opened from.
    for (; object; object = object->parent()) {
        auto it = map.find(object);
        if (it != map.end()) return it->second;
        if (object->isWidgetType() && static_cast<const QWidget*>(object)->isWindow()) break;
    }
    return nullptr;
}

QWidget* WidgetOfHandle(HWND handle) {
    TWinControl* control = FindControl(handle);
    return control ? WidgetOf(*control) : nullptr;
}

// True means that the event is used up and the caller should not let Qt deliver it; false leaves
// it to Qt.
bool DispatchInputEvent(QObject* receiver, QEvent* event) {
    if (!receiver->isWidgetType()) return false;
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            if (TWinControl* control = WinControlOf(receiver)) {
                return DispatchKey(*control, static_cast<QKeyEvent*>(event));
            }
            return false;
        case QEvent::Wheel:
            if (TWinControl* control = WinControlOf(receiver)) {
                return DispatchWheel(*control, receiver, static_cast<QWheelEvent*>(event));
            }
            return false;
        default: return false;
    }
}

TWinControl* FindControl(HWND handle) {
    // Membership is tested before the handle is read, so a handle whose control has been deleted
    // answers null instead of being followed.
    if (!handle || !LiveHandles().count(handle)) return nullptr;
    return handle->control;
}

TControl* FindCanvasControl(HDC canvas) {
    if (!canvas || !LiveCanvases().count(canvas)) return nullptr;
    return canvas->control;
}

// TControl

TControl::TControl(TComponent* owner) : TComponent(owner), impl_(std::make_unique<ControlImpl>()) {
    // The canvas is a member of the impl, so its address serves as the canvas handle and stays the
    // same as long as the control lives.
    impl_->control = this;
    impl_->canvas.control = this;
    LiveCanvases().insert(&impl_->canvas);
}

TControl::~TControl() {
    // Whoever points at this control drops the pointer while the control still stands.
    NotifyFree();
    // From here on FindCanvasControl answers null for this canvas, while partners told by
    // NotifyFree above could still look it up.
    LiveCanvases().erase(&impl_->canvas);
    // Owned controls go first, while the widgets they sit in still exist.
    DestroyComponents();
    // Leaving the parent's list is also what lets the loop in ~TWinControl come to its end.
    if (parent_) {
        auto& siblings = parent_->controls_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        parent_->ControlsChanged();
    }
    if (impl_->hook) impl_->hook->Set(nullptr, nullptr, 0);
    // Null when Qt has already deleted the widget along with its parent, so it is not deleted
    // twice. The map entry, the filter and the connections go first, because deleting a widget
    // still sends events and signals, and these would reach a control that is half gone. The entry
    // is erased by hand since the destroyed connection is cut too.
    if (QWidget* widget = impl_->widget.data()) {
        WidgetControls().erase(widget);
        widget->removeEventFilter(impl_->eventFilter.get());
        QObject::disconnect(widget, nullptr, nullptr, nullptr);
        delete widget;
    }
}

void TControl::NameChanged() {
    if (impl_->widget) impl_->widget->setObjectName(ToQString(Name()));
}

void TControl::SetParent(TWinControl* parent) {
    if (parent == this || parent == parent_) return;
    // A control cannot go inside one of its own children.
    for (TControl* p = parent; p; p = p->parent_) {
        if (p == this) return;
    }
    if (parent_) {
        auto& siblings = parent_->controls_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    // Both lists are brought up to date before either parent hears of the change, so
    // ControlsChanged sees the control in its new place only.
    TWinControl* old = parent_;
    parent_ = parent;
    if (parent_) parent_->controls_.push_back(this);
    if (old) old->ControlsChanged();
    if (parent_) parent_->ControlsChanged();
    QWidget* widget = impl_->widget.data();
    if (widget) {
        // Qt moves a widget to the new parent's corner and hides it when its parent changes, so
        // the geometry is put back and visibility is set again afterwards. Without a parent the
        // widget stays hidden, as Qt would otherwise show it as a window of its own.
        const QRect geometry = widget->geometry();
        widget->setParent(parent ? WidgetOf(*parent) : nullptr);
        widget->setGeometry(geometry);
        widget->setVisible(impl_->visible && parent != nullptr);
    }
    // The old parent closes the gap the control leaves; RealignParent then makes room in the new
    // one.
    if (align_ != alNone && old) old->Realign();
    RealignParent();
}

int TControl::Left() const { return impl_->widget ? impl_->widget->x() : 0; }
int TControl::Top() const { return impl_->widget ? impl_->widget->y() : 0; }
int TControl::Width() const { return impl_->widget ? impl_->widget->width() : 0; }
int TControl::Height() const { return impl_->widget ? impl_->widget->height() : 0; }
int TControl::ClientWidth() const { return Width(); }
int TControl::ClientHeight() const { return Height(); }

void TControl::SetBounds(int left, int top, int width, int height) {
    // A negative width or height counts as 0.
    if (impl_->widget) impl_->widget->setGeometry(left, top, std::max(width, 0), std::max(height, 0));
    // A hidden widget hears of its new size only when it shows; its aligned controls follow now.
    if (auto* win = dynamic_cast<TWinControl*>(this)) win->Realign();
    RealignParent();
}

void TControl::SetAlign(TAlign align) {
    if (align == align_) return;
    align_ = align;
    RealignParent();
}

void TControl::RealignParent() {
    // Moving a control with alNone does not disturb its siblings. When the parent's own Realign
    // caused the move, the call returns at once through realigning_.
    if (align_ != alNone && parent_) parent_->Realign();
}

void TControl::SetCursor(TCursor cursor) {
    cursor_ = cursor;
    if (QWidget* widget = impl_->widget.data()) ApplyCursor(widget, cursor);
}

bool TControl::Visible() const { return impl_->visible; }

void TControl::SetVisible(bool visible) {
    const bool changed = visible != impl_->visible;
    impl_->visible = visible;
    // Visible answers the wish, not what is on the screen: a control without a parent can be
    // Visible while its widget stays hidden until SetParent gives it a place.
    if (impl_->widget) impl_->widget->setVisible(visible && parent_ != nullptr);
    // Realign skips hidden controls, so showing or hiding an aligned one changes the room for its
    // siblings.
    if (changed) RealignParent();
    if (changed && parent_) parent_->ControlsChanged();
}

void TControl::SetColor(TColor color) {
    color_ = color;
    QWidget* widget = impl_->widget.data();
    if (!widget) return;
    // A negative colour means none of its own: the control goes back to the inherited palette and
    // lets its parent's background show.
    if (color < 0) {
        widget->setPalette(QPalette());
        widget->setAutoFillBackground(false);
        return;
    }
    QPalette palette = widget->palette();
    // Red sits in the low byte: 0x0000FF gives red and 0xFF0000 gives blue. The fill must be
    // switched on as well, since a plain child widget does not paint its Window colour by default.
    palette.setColor(QPalette::Window, QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

TPoint TControl::ScreenToClient(TPoint screen) const {
    QWidget* widget = impl_->widget.data();
    // Without a widget there is no position to subtract, so the point comes back unchanged; the
    // other two conversions do the same.
    if (!widget) return screen;
    const QPoint p = widget->mapFromGlobal(QPoint(screen.x, screen.y));
    return {p.x(), p.y()};
}

TPointF TControl::ScreenToClient(TPointF screen) const {
    QWidget* widget = impl_->widget.data();
    if (!widget) return screen;
    const QPointF p = widget->mapFromGlobal(QPointF(screen.x, screen.y));
    return {p.x(), p.y()};
}

TPoint TControl::ClientToScreen(TPoint client) const {
    QWidget* widget = impl_->widget.data();
    if (!widget) return client;
    const QPoint p = widget->mapToGlobal(QPoint(client.x, client.y));
    return {p.x(), p.y()};
}

bool TControl::Enabled() const { return impl_->enabled; }

void TControl::SetEnabled(bool enabled) {
    impl_->enabled = enabled;
    if (impl_->widget) impl_->widget->setEnabled(enabled);
}

void TControl::SetHint(const UnicodeString& hint) {
    if (hint == hint_) return;
    hint_ = hint;
    if (impl_->widget) impl_->widget->setToolTip(ToQString(hint));
}

HDC TControl::CanvasHandle() const { return &impl_->canvas; }

void TControl::Invalidate() {
    // Asking for an update from inside a paint would schedule the next paint each time, and the
    // control would never stop drawing.
    if (impl_->surfaceWidget && impl_->surfaceWidget->InPaint()) return;
    if (impl_->widget) impl_->widget->update();
}

void TControl::Repaint() {
    // Qt does not allow repaint() from within a paint, as it would recurse.
    if (impl_->surfaceWidget && impl_->surfaceWidget->InPaint()) return;
    if (impl_->widget) impl_->widget->repaint();
}

// TWinControl

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {
    // Handle() gives out the address of this member, and FindControl reads the control back from
    // it.
    Impl().handle.control = this;
    LiveHandles().insert(&Impl().handle);
}

TWinControl::~TWinControl() {
    // Owned controls first, then those that only sit inside this one; each leaves the list as it goes.
    DestroyComponents();
    while (!controls_.empty()) delete controls_.back();
    // Comes after the deletions, so handlers they run can still look this handle up; the impl that
    // holds it belongs to the base class and still exists.
    LiveHandles().erase(&Impl().handle);
}

TControl* TWinControl::Controls(int index) const {
    if (index < 0 || index >= ControlCount()) return nullptr;
    return controls_[static_cast<size_t>(index)];
}

HWND TWinControl::Handle() const { return &Impl().handle; }

void TWinControl::SetFocus() {
    if (QWidget* widget = WidgetOf(*this)) widget->setFocus(Qt::OtherFocusReason);
}

bool TWinControl::Focused() const {
    QWidget* widget = WidgetOf(*this);
    return widget && widget->hasFocus();
}

void TWinControl::SetTabStop(bool tabStop) {
    tabStop_ = tabStop;
    if (QWidget* widget = WidgetOf(*this)) {
        // Without a tab stop the control leaves the Tab order but can still be focused with a
        // click.
        widget->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus);
    }
}

void TWinControl::SetImeMode(TImeMode mode) {
    imeMode_ = mode;
    QWidget* widget = WidgetOf(*this);
    if (!widget) return;
    // The widget that takes the typing: the control's own, or an editable combo box's line edit.
    std::vector<QWidget*> editors{widget};
    for (QLineEdit* editor : widget->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly)) editors.push_back(editor);
    for (QWidget* editor : editors) {
        // Modes other than imDisable are treated alike here: they turn input methods on for line
        // edits and scroll areas, and widgets that take no text keep them off.
        const bool typesText = qobject_cast<QLineEdit*>(editor) || qobject_cast<QAbstractScrollArea*>(editor);
        editor->setAttribute(Qt::WA_InputMethodEnabled, mode != imDisable && typesText);
    }
}

void TWinControl::Realign() {
    // SetBounds on an aligned child calls back into this method through RealignParent; the flag
    // ends that recursion.
    if (realigning_) return;
    realigning_ = true;
    // The rectangle still free. Top and bottom controls take their strips over the full width
    // first, left and right ones share the height between them, and the client controls get what
    // remains.
    int left = 0, top = 0, right = ClientWidth(), bottom = ClientHeight();
    // Each edge in the order the controls already sit against it, so a realign keeps their order.
    auto sorted = [this](TAlign align, auto before) {
        // A list of its own, so that sorting does not touch the order of controls_. Controls at
        // equal positions keep their order there, as the sort is stable.
        std::vector<TControl*> list;
        for (TControl* c : controls_) {
            if (c->Align() == align && c->Visible()) list.push_back(c);
        }
        std::stable_sort(list.begin(), list.end(), before);
        return list;
    };
    for (TControl* c : sorted(alTop, [](TControl* a, TControl* b) { return a->Top() < b->Top(); })) {
        const int h = c->Height();
        // The qualified call runs this class's SetBounds even where a derived class has its own.
        // The control keeps its height and takes the free width, never less than 0.
        c->TControl::SetBounds(left, top, std::max(right - left, 0), h);
        top += h;
    }
    for (TControl* c : sorted(alBottom, [](TControl* a, TControl* b) {
             return a->Top() + a->Height() > b->Top() + b->Height();
         })) {
        const int h = c->Height();
        // The list runs from the lowest bottom edge upwards, so the control nearest the edge is
        // placed first and stays there. With bottom at 100 and heights 20 and 30, the tops become
        // 80 and 50.
        bottom -= h;
        c->TControl::SetBounds(left, bottom, std::max(right - left, 0), h);
    }
    for (TControl* c : sorted(alLeft, [](TControl* a, TControl* b) { return a->Left() < b->Left(); })) {
        const int w = c->Width();
        c->TControl::SetBounds(left, top, w, std::max(bottom - top, 0));
        left += w;
    }
    for (TControl* c : sorted(alRight, [](TControl* a, TControl* b) {
             return a->Left() + a->Width() > b->Left() + b->Width();
         })) {
        const int w = c->Width();
        right -= w;
        c->TControl::SetBounds(right, top, w, std::max(bottom - top, 0));
    }
    // Client controls all get the same rectangle and lie over one another. In a 200 by 100 area
    // with a top strip of 20, a bottom strip of 10, a left one of 50 and a right one of 30, it
    // starts at 50, 20 and measures 120 by 70.
    for (TControl* c : sorted(alClient, [](TControl*, TControl*) { return false; })) {
        c->TControl::SetBounds(left, top, std::max(right - left, 0), std::max(bottom - top, 0));
    }
    AlignedRemainder(left, top, std::max(right - left, 0), std::max(bottom - top, 0));
    realigning_ = false;
}

bool TWinControl::DoKeyDown(uint16_t& key, TShiftState shift) {
    if (OnKeyDown) OnKeyDown(this, key, shift);
    // A handler uses a key up by setting it to 0; callers read true as a sign to pass it no
    // further.
    return key == 0;
}

bool TWinControl::DoKeyUp(uint16_t& key, TShiftState shift) {
    if (OnKeyUp) OnKeyUp(this, key, shift);
    return key == 0;
}

bool TWinControl::DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) {
    bool handled = false;
    if (OnMouseWheel) OnMouseWheel(this, shift, wheelDelta, mousePos, handled);
    // A wheel movement that OnMouseWheel handled does not enter the accumulator, so it cannot add
    // to a later notch.
    if (handled) return true;
    // Bounded, so that a forged delta cannot keep the loop below busy.
    wheelDelta = std::clamp(wheelDelta, -120 * 64, 120 * 64);
    // Whole notches only; a touchpad's small steps add up until they make one.
    wheelAccumulator_ += wheelDelta;
    // One notch is 120. Three steps of 50 add up to 150, which fires OnMouseWheelUp once and
    // leaves 30 for the next event. The bound above allows 7680 for one event, and with a
    // remainder of at most 119 that makes no more than 64 rounds.
    while (std::abs(wheelAccumulator_) >= 120) {
        bool taken = false;
        if (wheelAccumulator_ < 0) {
            wheelAccumulator_ += 120;
            if (OnMouseWheelDown) OnMouseWheelDown(this, shift, mousePos, taken);
        } else {
            wheelAccumulator_ -= 120;
            if (OnMouseWheelUp) OnMouseWheelUp(this, shift, mousePos, taken);
        }
        // One notch taken is enough to count the whole movement as handled; the remaining notches
        // still fire.
        handled = handled || taken;
    }
    return handled;
}

}  // namespace vuvo
