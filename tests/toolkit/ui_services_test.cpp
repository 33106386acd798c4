// The Qt user-interface services: real message boxes answered by pressing their buttons, the pump, the
// wait cursor and the key state.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QGuiApplication>
#include <QMessageBox>

#include <thread>

#include "core/dialog/dialog.h"
#include "core/dialog/message_pump.h"
#include "tests/toolkit/qt_input.h"
#include "toolkit/edit.h"
#include "toolkit/form.h"
#include "toolkit/install.h"
#include "toolkit/qt/control_impl.h"

namespace vuvo {
namespace {

using testing_qt::OnNextModal;

// Runs the Qt user-interface services through the program's own calls, with the services installed
// for the life of each test by the fixture. ShowDialog does not return until its box is answered,
// so the message box tests first queue an action with OnNextModal. That action runs while the box
// is open, reads what it shows and presses a button, and the answer then comes back from
// ShowDialog. The later tests call the pump, the wait cursor and the key state directly and
// compare them with Qt's application-wide state.
class QtServices : public testing::Test {
protected:
    ScopedUiServices installed_{&QtUiServices()};
};

// Holds copies instead of a pointer to the box, so the values can still be compared after
// ShowDialog has returned.
struct Seen {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QString caption, text;
};

// Shows a box whose answer is given by act, and records what it showed.
int Answer(TDialogType type, TDialogButton buttons, std::function<void(QMessageBox*)> act, Seen* seen = nullptr) {
    // Must be queued before ShowDialog, which blocks until the action answers the box. seen is
    // captured as a plain pointer, so the caller's Seen has to outlive this call.
    OnNextModal<QMessageBox>([act, seen](QMessageBox* box) {
        if (seen) *seen = {box->icon(), box->standardButtons(), box->windowTitle(), box->text()};
        // Comes after the recording because act usually closes the box.
        act(box);
    });
    return ShowDialog(nullptr, u"Caption", u"<b>Text</b>", type, buttons);
}

std::function<void(QMessageBox*)> Press(QMessageBox::StandardButton button) {
    // QMessageBox::button gives null for a button the box does not have, so press only buttons
    // that the chosen button code shows.
    return [button](QMessageBox* box) { box->button(button)->click(); };
}

// The last rows cover codes outside the known ones: type 9 gives no icon, just like type 0, and
// button code 7 falls back to a single OK.
TEST_F(QtServices, MessageBoxShowsKindButtonsAndPlainText) {
    struct Case {
        TDialogType type;
        TDialogButton buttons;
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons shown;
    } cases[] = {
        {1, 0, QMessageBox::Information, QMessageBox::Ok},
        {2, 1, QMessageBox::Warning, QMessageBox::Ok | QMessageBox::Cancel},
        {3, 2, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No},
        {0, 3, QMessageBox::NoIcon, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel},
        {9, 4, QMessageBox::NoIcon, QMessageBox::Retry | QMessageBox::Cancel},
        {1, 7, QMessageBox::Information, QMessageBox::Ok},
    };
    for (const Case& c : cases) {
        Seen seen;
        // Any button will do to end the box here, since only its looks are checked; the answers
        // have their own test below.
        Answer(c.type, c.buttons, [](QMessageBox* box) { box->buttons().first()->click(); }, &seen);
        EXPECT_EQ(seen.icon, c.icon) << "type " << c.type;
        EXPECT_EQ(seen.buttons, c.shown) << "buttons " << c.buttons;
        EXPECT_EQ(seen.caption, "Caption");
        EXPECT_EQ(seen.text, "<b>Text</b>");
    }
}

TEST_F(QtServices, MessageBoxAnswerPerButton) {
    struct Case {
        TDialogButton buttons;
        QMessageBox::StandardButton pressed;
        int answer;
    } cases[] = {
        {0, QMessageBox::Ok, kAnswerOk},         {1, QMessageBox::Ok, kAnswerOk},
        {1, QMessageBox::Cancel, kAnswerCancel}, {2, QMessageBox::Yes, kAnswerYes},
        {2, QMessageBox::No, kAnswerNo},         {3, QMessageBox::No, kAnswerNo},
        {3, QMessageBox::Cancel, kAnswerCancel}, {4, QMessageBox::Retry, kAnswerRetry},
        {4, QMessageBox::Cancel, kAnswerCancel},
    };
    for (const Case& c : cases) {
        // The type stays the same in all rows, because the answer should depend on the button code
        // and the pressed button alone.
        EXPECT_EQ(Answer(kDialogWarning, c.buttons, Press(c.pressed)), c.answer)
            << "buttons " << c.buttons << " pressed " << c.pressed;
    }
}

TEST_F(QtServices, EscapeAndCloseBoxAnswerCancelOrOkAndNothingOnYesNo) {
    const auto escape = [](QMessageBox* box) { testing_qt::PressKey(box, Qt::Key_Escape); };
    const auto closeBox = [](QMessageBox* box) { box->close(); };
    // With button code 3 there is a Cancel button, so Escape and the close box both mean Cancel.
    // Code 0 has only OK, and there Escape answers OK.
    EXPECT_EQ(Answer(2, 3, escape), kAnswerCancel);
    EXPECT_EQ(Answer(2, 3, closeBox), kAnswerCancel);
    EXPECT_EQ(Answer(1, 1, escape), kAnswerCancel);
    EXPECT_EQ(Answer(1, 0, escape), kAnswerOk);
    // Yes/No can only be answered by its buttons.
    bool stillOpen = false;
    EXPECT_EQ(Answer(3, 2,
                     [&](QMessageBox* box) {
                         testing_qt::PressKey(box, Qt::Key_Escape);
                         box->close();
                         // Read before Yes is clicked, as that click closes the box. Without the
                         // click nothing would answer the box and ShowDialog would not return.
                         stillOpen = box->isVisible();
                         box->button(QMessageBox::Yes)->click();
                     }),
              kAnswerYes);
    EXPECT_TRUE(stillOpen);
}

TEST_F(QtServices, OwnerHandleParentsTheBox) {
    TForm owner(nullptr);
    owner.Show();
    QWidget* parent = nullptr;
    OnNextModal<QMessageBox>([&](QMessageBox* box) {
        // The parent is noted while the box is open; afterwards only the pointer value is
        // compared, with the form's own widget.
        parent = box->parentWidget();
        box->button(QMessageBox::Ok)->click();
    });
    EXPECT_EQ(ShowDialog(owner.Handle(), u"t", 1, 0), kAnswerOk);
    EXPECT_EQ(parent, WidgetOf(owner));
}

TEST_F(QtServices, PumpRunsWaitingEvents) {
    bool ran = false;
    // A zero timer fires only when events are processed, so ran stays false until ProcessMessages,
    // and one call has to be enough.
    QTimer::singleShot(0, [&] { ran = true; });
    ProcessMessages();
    EXPECT_TRUE(ran);
}

TEST_F(QtServices, WaitCursorUnwindsToTheCursorItReplaced) {
    // The override cursor belongs to the whole application. One left over from earlier code would
    // make the null checks below meaningless, so the test stops here.
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    HCURSOR outer = BeginWaitCursor();
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    HCURSOR inner = BeginWaitCursor();
    // Each bracket has its own handle, which lets EndWaitCursor tell a known bracket from a
    // foreign value.
    EXPECT_NE(inner, outer);
    // Someone else's handle, and a null one, change nothing.
    EndWaitCursor(reinterpret_cast<HCURSOR>(&outer));
    EndWaitCursor(nullptr);
    EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
    // Ending the outer bracket first still leaves no hourglass behind.
    EndWaitCursor(outer);
    // The inner bracket has not been ended yet, but ending the outer one restores the state from
    // before both.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // The late end of the inner bracket must find nothing left to undo.
    EndWaitCursor(inner);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(QtServices, KeyStateFollowsKeyEvents) {
    TForm form(nullptr);
    auto* edit = new TEdit(&form);
    edit->SetParent(&form);
    QWidget* target = WidgetOf(*edit);

    testing_qt::SendKey(target, QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
    EXPECT_TRUE(IsKeydown(32));
    bool seenByWorker = false;
    // The key state can be read off the GUI thread. join finishes the worker before seenByWorker
    // is read, so the plain bool needs no lock.
    std::thread([&] { seenByWorker = IsKeydown(32); }).join();
    EXPECT_TRUE(seenByWorker);
    // An auto-repeat release is not the key coming up.
    testing_qt::SendKey(target, QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " ", true);
    EXPECT_TRUE(IsKeydown(32));
    testing_qt::SendKey(target, QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " ");
    EXPECT_FALSE(IsKeydown(32));

    testing_qt::SendKey(target, QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
    EXPECT_TRUE(IsKeydown(16));
    // The release event still carries ShiftModifier, yet Shift must count as up: the event's own
    // key takes precedence over its modifiers.
    testing_qt::SendKey(target, QEvent::KeyRelease, Qt::Key_Shift, Qt::ShiftModifier);
    EXPECT_FALSE(IsKeydown(16));

    // Modifiers of any input event count; leaving the application releases everything.
    testing_qt::SendKey(target, QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier | Qt::AltModifier);
    // Only Z was pressed. Codes 17 and 18 are down purely because the event carried the Control
    // and Alt modifiers.
    EXPECT_TRUE(IsKeydown(17));
    EXPECT_TRUE(IsKeydown(18));
    EXPECT_TRUE(IsKeydown('Z'));
    // No release events are sent for the three keys, so the change of application state alone has
    // to clear them.
    QApplicationStateChangeEvent inactive(Qt::ApplicationInactive);
    QApplication::sendEvent(qApp, &inactive);
    EXPECT_FALSE(IsKeydown(17));
    EXPECT_FALSE(IsKeydown(18));
    EXPECT_FALSE(IsKeydown('Z'));
    EXPECT_FALSE(IsKeydown(0xFFFF));
}

}  // namespace
}  // namespace vuvo
