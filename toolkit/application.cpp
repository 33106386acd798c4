#include "toolkit/application.h"

#include <QApplication>
#include <QFont>
#include <QFileInfo>
#include <QIcon>
#include <QPointer>

#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>

#include "platform/folders.h"
#include "toolkit/action.h"
#include "toolkit/button.h"
#include "toolkit/form.h"
#include "toolkit/qt/test_hooks.h"
#include "toolkit/qt/control_impl.h"
#include "toolkit/qt/key_map.h"
#include "toolkit/qt/qt_ui_services.h"
#include "toolkit/qt/tablet_record.h"

namespace vuvo {

TApplication* Application = nullptr;

namespace {

// The program's drawing on every window, one picture per size from the data folder's "icons".
void ApplicationSetWindowIcon() {
    const QString folder = QString::fromStdString(DataFolder()) + "icons/";
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString path = folder + QString("pimola-%1.png").arg(size);
        if (QFileInfo::exists(path)) icon.addFile(path, QSize(size, size));
    }
    if (!icon.isNull()) QApplication::setWindowIcon(icon);
}

TForm* FormOfReceiver(QObject* receiver) {
    for (TControl* c = ControlOfWidget(receiver); c; c = c->Parent()) {
        if (auto* form = dynamic_cast<TForm*>(c)) return form;
    }
    return nullptr;
}

// A field the user types into: its own keys win over shortcuts without Ctrl or Alt.
bool IsTextEntry(QObject* receiver) {
    if (auto* line = qobject_cast<QLineEdit*>(receiver)) return !line->isReadOnly();
    if (auto* text = qobject_cast<QPlainTextEdit*>(receiver)) return !text->isReadOnly();
    if (auto* text = qobject_cast<QTextEdit*>(receiver)) return !text->isReadOnly();
    return false;
}

bool EditsText(uint16_t key) {
    return key == 0x08 || key == 0x20 || (key >= 0x23 && key <= 0x28) || key == 0x2D || key == 0x2E ||
           (key >= 0x30 && key <= 0x39) || (key >= 0x41 && key <= 0x5A) || (key >= 0x60 && key <= 0x6F) ||
           (key >= 0xBA && key <= 0xE2);
}

// Runs the action the key press stands for; true when one ran and the key is taken.
bool DispatchShortCutKey(QObject* receiver, QKeyEvent* key) {
    if (QApplication::activePopupWidget()) return false;
    const uint16_t vk = VirtualKeyOf(*key);
    if (vk == 0 || vk == 0x10 || vk == 0x11 || vk == 0x12) return false;
    const TShiftState shift = ShiftStateOf(key->modifiers());
    if (!shift.Contains(ssCtrl) && !shift.Contains(ssAlt) && IsTextEntry(receiver) && EditsText(vk)) return false;
    TForm* form = FormOfReceiver(receiver);
    if (!form) return false;
    // Under a modal form only its own keys count, and only for the modal form itself.
    if (QWidget* modal = QApplication::activeModalWidget()) {
        QWidget* widget = WidgetOf(*form);
        if (!form->IsModal() || !widget || widget->window() != modal) return false;
    }
    return DispatchShortCut(form, ShortCutOf(vk, shift));
}

// Enter presses the focused button or else the form's default button, Esc its Cancel button.
bool DispatchDialogKey(QObject* receiver, QKeyEvent* key) {
    const int k = key->key();
    const bool enter = k == Qt::Key_Return || k == Qt::Key_Enter;
    if (!enter && k != Qt::Key_Escape) return false;
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    if (qobject_cast<QPlainTextEdit*>(receiver) || qobject_cast<QTextEdit*>(receiver)) return false;
    TForm* form = FormOfReceiver(receiver);
    if (!form) return false;
    if (enter) {
        if (auto* focused = dynamic_cast<TButton*>(ControlOfWidget(receiver)); focused && focused->CanPress()) {
            focused->Click();
            return true;
        }
    }
    if (TButton* button = FindDialogButton(*form, enter)) {
        button->Click();
        return true;
    }
    return false;
}

// The key message of a key event for OnMessage; false for an auto-repeat release, which never counts.
bool KeyRecordOf(QObject* receiver, QKeyEvent* key, TMsg* msg) {
    const bool down = key->type() == QEvent::KeyPress;
    if (!down && key->isAutoRepeat()) return false;
    const uint16_t vk = VirtualKeyOf(*key);
    if (vk == 0) return false;
    const bool alt = key->modifiers().testFlag(Qt::AltModifier) || vk == 0x12;
    msg->hwnd = nullptr;
    for (TControl* c = ControlOfWidget(receiver); c; c = c->Parent()) {
        if (auto* win = dynamic_cast<TWinControl*>(c)) {
            msg->hwnd = win->Handle();
            break;
        }
    }
    msg->message = alt ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
    msg->wParam = vk;
    intptr_t flags = 1;
    if (alt) flags |= intptr_t{1} << 29;
    if (down && key->isAutoRepeat()) flags |= intptr_t{1} << 30;
    if (!down) flags |= (intptr_t{1} << 30) | (intptr_t{1} << 31);
    msg->lParam = flags;
    return true;
}

// The window handle of the nearest windowed control holding the widget, or null.
HWND HandleOfReceiver(QObject* receiver) {
    for (TControl* c = ControlOfWidget(receiver); c; c = c->Parent()) {
        if (auto* win = dynamic_cast<TWinControl*>(c)) return win->Handle();
    }
    return nullptr;
}

// Hands the record of a tablet event to OnMessage. Qt routes a press, move or release through the
// window before the widget, and a proximity change to the application: each is recorded once. False
// when the receiver went away meanwhile.
bool DeliverTabletRecord(QObject* receiver, const TTabletMessage& tablet) {
    const bool proximity = tablet.kind == TTabletMessage::Kind::Proximity;
    if (proximity ? receiver != QCoreApplication::instance() : !receiver->isWidgetType()) return true;
    // Qt sends a hovering pen's moves only to windows that track the tablet; the pen's values while it
    // hovers (the eraser end, the hint without a document) come from them.
    if (proximity && tablet.entering) {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!window->hasTabletTracking()) window->setTabletTracking(true);
        }
    }
    if (!Application || !Application->OnMessage) return true;
    TMsg msg;
    msg.message = proximity ? WT_PROXIMITY : WT_PACKET;
    msg.hwnd = proximity ? nullptr : HandleOfReceiver(receiver);
    msg.tablet = tablet;
    const QPointer<QObject> alive(receiver);
    bool handled = false;
    Application->OnMessage(msg, handled);
    return !alive.isNull();
}

// A lone Alt would put the menu bar into its keyboard mode (it watches for the shortcut override of Alt);
// in our windows Alt belongs to the canvas (the eyedropper, the zoom-out), as the key events still bring.
bool IsLoneAltOverride(QObject* receiver, QEvent* event) {
    if (event->type() != QEvent::ShortcutOverride || !receiver->isWidgetType()) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    return key->key() == Qt::Key_Alt && FormOfReceiver(receiver) != nullptr;
}

// Keys and the wheel reach the VCL handlers here, once per event, before Qt hands them to the widget and
// its parents: OnMessage first, then the shortcuts, the form's and control's handlers, the dialog keys.
class ToolkitQApplication : public QApplication {
public:
    ToolkitQApplication(int& argc, char** argv) : QApplication(argc, argv) {
        deferReleases_ = platformName() == "xcb";
        releaseTimer_.setSingleShot(true);
        releaseTimer_.setInterval(30);
        QObject::connect(&releaseTimer_, &QTimer::timeout, &releaseTimer_, [this] {
            // A busy thread may see the timer before the press that came with the release: the waiting
            // input goes first.
            const QKeyEvent* waiting = pending_.get();
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            if (pending_.get() == waiting) FlushRelease();
        });
    }

    bool notify(QObject* receiver, QEvent* event) override {
        if (QWindow* main = KeysGoneAstray(receiver, event)) {
            FormAccess::ActivateMainForm(nullptr);
            const std::unique_ptr<QEvent> moved(event->clone());
            return notify(main, moved.get());
        }
        if (deferReleases_ && event->spontaneous() &&
            (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
            if (HoldRepeat(receiver, static_cast<QKeyEvent*>(event))) return true;
        }
        if (TTabletMessage tablet; TabletRecordOf(*event, &tablet)) {
            if (!DeliverTabletRecord(receiver, tablet)) return true;
            return QApplication::notify(receiver, event);
        }
        TrackInputEvent(event);
        if (event->type() == QEvent::ApplicationStateChange && receiver == this) ApplicationStateChanged(event);
        if (IsLoneAltOverride(receiver, event)) return true;
        // A handler may delete the receiver (a control closing its window); Qt must not deliver to it then.
        const QPointer<QObject> alive(receiver);
        const bool isKey = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
        if (isKey && receiver->isWidgetType()) {
            auto* key = static_cast<QKeyEvent*>(event);
            TMsg msg;
            if (Application && Application->OnMessage && KeyRecordOf(receiver, key, &msg)) {
                bool handled = false;
                Application->OnMessage(msg, handled);
                if (handled || !alive) return true;
            }
            if (event->type() == QEvent::KeyPress && DispatchShortCutKey(receiver, key)) return true;
            if (!alive) return true;
        }
        if (DispatchInputEvent(receiver, event) || !alive) return true;
        if (event->type() == QEvent::KeyPress && receiver->isWidgetType() &&
            DispatchDialogKey(receiver, static_cast<QKeyEvent*>(event))) {
            return true;
        }
        return QApplication::notify(receiver, event);
    }

private:
    // A window manager may leave Qt's keyboard focus on a window that has gone again (a progress form
    // shown and hidden within a moment, whose activation came late): its keys go to the main form, which
    // the user sees. The main form's window, or null when the keys go where they were sent.
    static QWindow* KeysGoneAstray(QObject* receiver, QEvent* event) {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return nullptr;
        if (receiver->isWidgetType()) return nullptr;
        auto* window = qobject_cast<QWindow*>(receiver);
        if (!window || window->isVisible() || !Application || !Application->MainForm()) return nullptr;
        QWidget* mainWidget = FormAccess::Frame(*Application->MainForm());
        QWindow* main = mainWidget ? mainWidget->window()->windowHandle() : nullptr;
        if (!main || main == window || !main->isVisible()) return nullptr;
        return main;
    }

    // Leaving for another program (OnDeactivate) and coming back (OnActivate), once each way.
    void ApplicationStateChanged(QEvent* event) {
        const bool active =
            static_cast<QApplicationStateChangeEvent*>(event)->applicationState() == Qt::ApplicationActive;
        const bool wasInactive = inactive_;
        inactive_ = !active;
        if (!Application) return;
        if (!active && !wasInactive && Application->OnDeactivate) Application->OnDeactivate(Application);
        if (active && wasInactive && Application->OnActivate) Application->OnActivate(Application);
    }

    bool inactive_ = false;

    // X11 auto-repeat comes as release and press pairs with one time stamp, and Qt does not always flag
    // them (they may reach Qt after the release is handled). A release waits up to 30 ms: a press of the
    // same key with its time stamp makes both a repeat.
    bool HoldRepeat(QObject* receiver, QKeyEvent* key) {
        if (key->type() == QEvent::KeyRelease) {
            if (key->isAutoRepeat()) return false;
            FlushRelease();
            pending_ = std::make_unique<QKeyEvent>(QEvent::KeyRelease, key->key(), key->modifiers(),
                                                   key->nativeScanCode(), key->nativeVirtualKey(),
                                                   key->nativeModifiers(), key->text(), false, key->count());
            pending_->setTimestamp(key->timestamp());
            pendingReceiver_ = receiver;
            releaseTimer_.start();
            return true;
        }
        if (!pending_) return false;
        if (key->nativeScanCode() == pending_->nativeScanCode() && key->timestamp() == pending_->timestamp()) {
            pending_.reset();
            releaseTimer_.stop();
            QKeyEvent repeat(QEvent::KeyPress, key->key(), key->modifiers(), key->nativeScanCode(),
                             key->nativeVirtualKey(), key->nativeModifiers(), key->text(), true, key->count());
            repeat.setTimestamp(key->timestamp());
            QApplication::sendEvent(receiver, &repeat);
            key->setAccepted(repeat.isAccepted());
            return true;
        }
        FlushRelease();
        return false;
    }

    void FlushRelease() {
        releaseTimer_.stop();
        if (!pending_) return;
        std::unique_ptr<QKeyEvent> release = std::move(pending_);
        if (pendingReceiver_) QApplication::sendEvent(pendingReceiver_, release.get());
    }

    bool deferReleases_ = false;
    QTimer releaseTimer_;
    std::unique_ptr<QKeyEvent> pending_;
    QPointer<QObject> pendingReceiver_;
};

}  // namespace

struct ApplicationImpl {
    std::unique_ptr<QApplication> app;
};

TApplication::TApplication(int& argc, char** argv) : TComponent(nullptr), impl_(std::make_unique<ApplicationImpl>()) {
    if (qEnvironmentVariableIsEmpty("QT_ENABLE_HIGHDPI_SCALING")) qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    if (!QCoreApplication::instance()) {
        impl_->app = std::make_unique<ToolkitQApplication>(argc, argv);
        ApplicationSetWindowIcon();
    }
    // The main form's close ends the program, not the last window closed.
    QApplication::setQuitOnLastWindowClosed(false);
    Application = this;
}

TApplication::~TApplication() {
    // The forms go while Qt is still there.
    DestroyComponents();
    mainForm_ = nullptr;
    if (Application == this) Application = nullptr;
    impl_->app.reset();
}

void TApplication::SetTitle(const UnicodeString& title) {
    title_ = title;
    QGuiApplication::setApplicationDisplayName(ToQString(title));
}

void TApplication::FormCreated(TForm* form) {
    if (!mainForm_) mainForm_ = form;
    form->DoCreate();
}

void TApplication::FormDestroyed(TForm* form) {
    if (mainForm_ == form) mainForm_ = nullptr;
}

void TApplication::DoRestore() {
    if (OnRestore) OnRestore(this);
}

void TApplication::Run() {
    if (terminated_) return;
    if (mainForm_) mainForm_->Show();
    // Terminate may come from a handler that ran inside Show.
    if (terminated_) return;
    QApplication::exec();
}

void TApplication::Terminate() {
    terminated_ = true;
    // Not quit(): under Qt 6 it asks every window to close first, and each document window would put its
    // close question a second time after the main form's close protocol has asked it.
    QCoreApplication::exit(0);
}

void TApplication::ProcessMessages() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void SetInterfaceFontFamily(const std::string& family) {
    if (family.empty() || !qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    QFont font = QApplication::font();
    font.setFamily(QString::fromStdString(family));
    QApplication::setFont(font);
    // The widgets hear of the new face through posted events; deliver them now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::ApplicationFontChange);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::FontChange);
}

}  // namespace vuvo
