/*
 * Serves message boxes, event pumping, the wait cursor and key queries on top of Qt. Calls that
 * touch widgets, cursors or the event loop first check for the user-interface thread and otherwise
 * return at once with an empty result. Key queries read a table of atomic flags instead, which
 * TrackInputEvent fills from the events passed to it. Wait cursors nest: each ShowWaitCursor
 * returns a token that RestoreCursor uses to unwind to the level before it.
 */
#include "toolkit/qt/qt_ui_services.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMessageBox>
#include <QThread>

#include <array>
#include <atomic>
#include <deque>

#include "toolkit/qt/control_impl.h"
#include "toolkit/qt/key_map.h"

namespace vuvo {

namespace {

constexpr uint16_t kVkShift = 0x10;
constexpr uint16_t kVkControl = 0x11;
constexpr uint16_t kVkAlt = 0x12;

// One flag per virtual key, false meaning up. Relaxed order is enough because each flag stands
// alone and no other data is published through it.
std::array<std::atomic<bool>, 256> gKeyDown{};

void SetKey(uint16_t vk, bool down) {
    if (vk < gKeyDown.size()) gKeyDown[vk].store(down, std::memory_order_relaxed);
}

// Overwrites all three flags, so a modifier whose release was missed is corrected by the next key,
// mouse or wheel event.
void SyncModifiers(Qt::KeyboardModifiers modifiers) {
    SetKey(kVkShift, modifiers.testFlag(Qt::ShiftModifier));
    SetKey(kVkControl, modifiers.testFlag(Qt::ControlModifier));
    SetKey(kVkAlt, modifiers.testFlag(Qt::AltModifier));
}

void ReleaseAllKeys() {
    for (auto& key : gKeyDown) key.store(false, std::memory_order_relaxed);
}

bool OnGuiThread() {
    QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

// A box with Yes and No alone has no way out but its buttons: Escape and the close box do nothing.
class NoEscapeFilter : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Close) {
            // Swallowing the event is not enough: a close event starts out accepted, and
            // QWidget::close would go ahead unless it is ignored.
            event->ignore();
            return true;
        }
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            return true;
        }
        return false;
    }
};

struct ButtonRow {
    QMessageBox::StandardButton button;
    MessageResult result;
};

// The rows give both the order of adding and the way back from button to result. The first row
// becomes the default button, so the list must never be empty; an unlisted value falls through to
// a single OK.
std::vector<ButtonRow> ButtonsOf(MessageButtons buttons) {
    switch (buttons) {
        case MessageButtons::OkCancel:
            return {{QMessageBox::Ok, MessageResult::Ok}, {QMessageBox::Cancel, MessageResult::Cancel}};
        case MessageButtons::YesNo:
            return {{QMessageBox::Yes, MessageResult::Yes}, {QMessageBox::No, MessageResult::No}};
        case MessageButtons::YesNoCancel:
            return {{QMessageBox::Yes, MessageResult::Yes},
                    {QMessageBox::No, MessageResult::No},
                    {QMessageBox::Cancel, MessageResult::Cancel}};
        case MessageButtons::RetryCancel:
            return {{QMessageBox::Retry, MessageResult::Retry}, {QMessageBox::Cancel, MessageResult::Cancel}};
        case MessageButtons::Ok: break;
    }
    return {{QMessageBox::Ok, MessageResult::Ok}};
}

QMessageBox::Icon IconOf(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Information: return QMessageBox::Information;
        case MessageIcon::Warning: return QMessageBox::Warning;
        case MessageIcon::Question: return QMessageBox::Question;
        case MessageIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

// The override-cursor stack as the wait cursor left it; user-interface thread only.
struct WaitCursorStack {
    // A deque, because callers hold pointers to its elements and push_back must not move them. The
    // token at index i carries depth i, the number of wait cursors shown before it.
    std::deque<TCursorHandle> tokens;
    int depth = 0;
};

WaitCursorStack& WaitCursors() {
    static WaitCursorStack stack;
    return stack;
}

}  // namespace

void TrackInputEvent(QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            auto* key = static_cast<QKeyEvent*>(event);
            const bool down = event->type() == QEvent::KeyPress;
            if (!down && key->isAutoRepeat()) return;
            const uint16_t vk = VirtualKeyOf(*key);
            // The flags in a modifier key's own event may not yet count that key, so syncing from
            // them could undo what was just stored.
            if (vk == kVkShift || vk == kVkControl || vk == kVkAlt) {
                SetKey(vk, down);
                return;
            }
            SetKey(vk, down);
            SyncModifiers(key->modifiers());
            return;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
            SyncModifiers(static_cast<QInputEvent*>(event)->modifiers());
            return;
        case QEvent::ApplicationStateChange:
            if (static_cast<QApplicationStateChangeEvent*>(event)->applicationState() != Qt::ApplicationActive) {
                ReleaseAllKeys();
            }
            return;
        default: return;
    }
}

// Blocks in a nested event loop until the box is answered, then maps the clicked button back
// through the same rows that built it. Closed is the answer off the user-interface thread, without
// a QApplication, or when no button was recorded.
MessageResult QtUiServicesImpl::ShowMessageBox(const MessageBoxRequest& request) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()) || !OnGuiThread()) return MessageResult::Closed;
    QWidget* parent = WidgetOfHandle(request.owner);
    parent = parent ? parent->window() : QApplication::activeWindow();
    QMessageBox box(parent);
    box.setWindowTitle(ToQString(request.caption));
    // Qt would otherwise guess the format, and a text with tags in it would be shown as rich text.
    box.setTextFormat(Qt::PlainText);
    box.setText(ToQString(request.text));
    box.setIcon(IconOf(request.icon));
    const std::vector<ButtonRow> rows = ButtonsOf(request.buttons);
    for (const ButtonRow& row : rows) box.addButton(row.button);
    box.setDefaultButton(rows.front().button);
    NoEscapeFilter noEscape;
    // Escape and the close box mean Cancel where there is one, and the only button where there is
    // one button. Yes and No alone has neither, so the filter blocks both ways out.
    if (QAbstractButton* cancel = box.button(QMessageBox::Cancel)) {
        box.setEscapeButton(cancel);
    } else if (rows.size() == 1) {
        box.setEscapeButton(box.button(rows.front().button));
    } else {
        box.setWindowFlag(Qt::WindowCloseButtonHint, false);
        box.installEventFilter(&noEscape);
    }
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    for (const ButtonRow& row : rows) {
        if (clicked && clicked == box.button(row.button)) return row.result;
    }
    return MessageResult::Closed;
}

void QtUiServicesImpl::ProcessMessages() {
    // Handlers run inside this call, user input included, so the caller can be entered again
    // before it returns.
    if (OnGuiThread()) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

HCURSOR QtUiServicesImpl::ShowWaitCursor() {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()) || !OnGuiThread()) return nullptr;
    WaitCursorStack& stack = WaitCursors();
    // Tokens are kept after a restore and reused, so the list grows only when the nesting gets
    // deeper than before.
    while (stack.tokens.size() <= static_cast<size_t>(stack.depth)) {
        stack.tokens.push_back(TCursorHandle{static_cast<int>(stack.tokens.size()), QCursor()});
    }
    HCURSOR token = &stack.tokens[static_cast<size_t>(stack.depth)];
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    ++stack.depth;
    return token;
}

void QtUiServicesImpl::RestoreCursor(HCURSOR cursor) {
    if (!cursor || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()) || !OnGuiThread()) return;
    WaitCursorStack& stack = WaitCursors();
    // Only a token this stack handed out says how far to unwind.
    bool ours = false;
    // Compares addresses only, so a foreign handle is never dereferenced before it is turned away.
    for (const TCursorHandle& token : stack.tokens) ours = ours || &token == cursor;
    if (!ours) return;
    // After two ShowWaitCursor calls the depth is 2 and the tokens carry 0 and 1. Restoring token
    // 1 removes one cursor, restoring token 0 removes both, and restoring either again finds
    // nothing left to remove.
    while (stack.depth > cursor->depth) {
        QGuiApplication::restoreOverrideCursor();
        --stack.depth;
    }
}

bool QtUiServicesImpl::IsKeyDown(uint16_t virtualKey) {
    return virtualKey < gKeyDown.size() && gKeyDown[virtualKey].load(std::memory_order_relaxed);
}

}  // namespace vuvo
