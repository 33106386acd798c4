// The application-wide filter: tablet events become tablet records for OnMessage and go on unaccepted; a
// lone Alt never reaches the menu bar of our windows; the application's focus leaving and coming back; the
// wheel goes to the focused control, then its form.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QTabletEvent>

#include <string>
#include <vector>

#include "toolkit/application.h"
#include "toolkit/combobox.h"
#include "toolkit/edit.h"
#include "toolkit/form.h"
#include "toolkit/hook_message.h"
#include "toolkit/qt/control_impl.h"
#include "toolkit/qt/tablet_record.h"
#include "toolkit/testing/driver.h"

namespace vuvo {
namespace {

// Puts OnMessage back when the test ends.
struct TabletFilterHook {
    // The initialiser takes the hook in place before the body replaces it, so previous holds what
    // was there before the test.
    explicit TabletFilterHook(TMessageEvent hook) : previous(Application->OnMessage) {
        Application->OnMessage = std::move(hook);
    }
    // Runs on the early return of a failed ASSERT too, so a lambda that captures a test's locals
    // does not stay in the application-wide slot after they are gone.
    ~TabletFilterHook() { Application->OnMessage = previous; }
    TMessageEvent previous;
};

// Calls TabletRecordOf on hand-built events without sending them, so the rows test the conversion
// alone, apart from the filter and OnMessage.
TEST(TabletRecords, QtTabletEventsGiveThePensValues) {
    struct Row {
        const char* what;
        QEvent::Type type;
        bool eraser;
        double pressure, xTilt, yTilt, rotation;
        TTabletMessage expected;
    };
    // Builds the packet a row expects. The screen position is the global point given to the events
    // below; its fractions are exact in binary, so rounding to whole pixels would show as 110
    // against 110.25.
    auto packet = [](double pressure, double xTilt, double yTilt, double rotation, bool eraser) {
        TTabletMessage m;
        m.kind = TTabletMessage::Kind::Packet;
        m.screenX = 110.25;
        m.screenY = 220.75;
        m.pressure = pressure;
        m.xTilt = xTilt;
        m.yTilt = yTilt;
        m.rotation = rotation;
        m.eraser = eraser;
        return m;
    };
    auto proximity = [](bool entering) {
        TTabletMessage m;
        m.kind = TTabletMessage::Kind::Proximity;
        m.entering = entering;
        return m;
    };
    // The numbers before the last column go into the event, the last column is the record that
    // must come out. They part in the release row: the event carries a pressure of 0.6, the record
    // must say 0.
    const Row rows[] = {
        {"press", QEvent::TabletPress, false, 0.75, 30, -20, 45, packet(0.75, 30, -20, 45, false)},
        {"move with the eraser end", QEvent::TabletMove, true, 0.5, 0, 0, 0, packet(0.5, 0, 0, 0, true)},
        {"hover", QEvent::TabletMove, false, 0, 0, 0, 0, packet(0, 0, 0, 0, false)},
        {"release has no pressure", QEvent::TabletRelease, false, 0.6, 0, 0, 0, packet(0, 0, 0, 0, false)},
        {"enter", QEvent::TabletEnterProximity, false, 0, 0, 0, 0, proximity(true)},
        {"leave", QEvent::TabletLeaveProximity, false, 0, 0, 0, 0, proximity(false)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The local point (5, 6) is far from the global one, so a record filled from the wrong
        // position fails. The eraser flag reaches the event through the device.
        QTabletEvent event(row.type, driver::TabletDevice(row.eraser), QPointF(5, 6), QPointF(110.25, 220.75),
                           row.pressure, static_cast<float>(row.xTilt), static_cast<float>(row.yTilt), 0,
                           row.rotation, 0, Qt::NoModifier, Qt::LeftButton, Qt::NoButton);
        // A new record for each row, so a field the conversion leaves unset cannot pass with the
        // value of the row before.
        TTabletMessage m;
        ASSERT_TRUE(TabletRecordOf(event, &m));
        EXPECT_EQ(m.kind, row.expected.kind);
        EXPECT_EQ(m.entering, row.expected.entering);
        EXPECT_EQ(m.eraser, row.expected.eraser);
        // Proximity records are compared by kind, entering and eraser; position, pressure, tilt
        // and rotation count for packets.
        if (m.kind != TTabletMessage::Kind::Packet) continue;
        EXPECT_DOUBLE_EQ(m.screenX, row.expected.screenX) << "sub-pixel positions stay";
        EXPECT_DOUBLE_EQ(m.screenY, row.expected.screenY);
        EXPECT_DOUBLE_EQ(m.pressure, row.expected.pressure);
        EXPECT_DOUBLE_EQ(m.xTilt, row.expected.xTilt);
        EXPECT_DOUBLE_EQ(m.yTilt, row.expected.yTilt);
        EXPECT_DOUBLE_EQ(m.rotation, row.expected.rotation);
    }
    // An event that is not a tablet event must be refused by the return value, which is how a
    // caller tells that there is no record.
    QMouseEvent mouse(QEvent::MouseMove, QPointF(1, 1), QPointF(1, 1), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    TTabletMessage untouched;
    EXPECT_FALSE(TabletRecordOf(mouse, &untouched));
}

// Each tablet event gives one record, with the window under the pen for packets; the event stays
// unaccepted, so Qt goes on to make the mouse events of it.
TEST(TabletRecords, OnMessageSeesEachTabletEventOnceAndQtKeepsIt) {
    TForm form(nullptr);
    form.SetClientWidth(100);
    form.SetClientHeight(80);
    form.Show();
    std::vector<TMsg> seen;
    TabletFilterHook hook([&](TMsg& msg, bool& handled) {
        seen.push_back(msg);
        handled = true;  // a tablet record goes on whatever the hook says
    });
    QWidget* widget = WidgetOf(form);
    QTabletEvent press(QEvent::TabletPress, driver::TabletDevice(false), QPointF(10, 10),
                       widget->mapToGlobal(QPointF(10, 10)), 0.5, 0, 0, 0, 0, 0, Qt::NoModifier, Qt::LeftButton,
                       Qt::LeftButton);
    // sendEvent delivers before it returns, so the hook has run and the accepted state can be read
    // on the next line.
    QApplication::sendEvent(widget, &press);
    EXPECT_FALSE(press.isAccepted());
    // Qt gives proximity events to the application object, not to a widget, so this one is sent
    // there.
    QTabletEvent enter(QEvent::TabletEnterProximity, driver::TabletDevice(false), QPointF(), QPointF(), 0, 0, 0, 0,
                       0, 0, Qt::NoModifier, Qt::NoButton, Qt::NoButton);
    QApplication::sendEvent(QCoreApplication::instance(), &enter);
    // An ordinary mouse move passes the same filter but adds no entry: the hook must have seen two
    // messages, not three.
    QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), widget->mapToGlobal(QPointF(3, 3)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(FormAccess::Frame(form)->hasTabletTracking()) << "a pen near the tablet: its hovering reaches us";
    EXPECT_EQ(seen[0].message, WT_PACKET);
    EXPECT_EQ(seen[0].hwnd, form.Handle());
    EXPECT_DOUBLE_EQ(seen[0].tablet.pressure, 0.5);
    EXPECT_EQ(seen[1].message, WT_PROXIMITY);
    EXPECT_TRUE(seen[1].tablet.entering);
}

// Counts the shortcut overrides of Alt that reach a widget's filters (where the menu bar looks for them).
class TabletFilterAltWatch : public QObject {
public:
    // The type is tested first because the cast to QKeyEvent holds for key events alone. Returning
    // false lets the event go on, so watching does not change what happens to it.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Alt) ++seen;
        return false;
    }
    int seen = 0;
};

// Qt runs the filters of the application object before those of the receiver. An Alt the
// application-wide filter swallows therefore never gets to the watch, and its count shows who was
// stopped.
TEST(TabletFilter, ALoneAltNeverReachesTheMenuBarOfOurWindows) {
    TForm form(nullptr);
    QWidget plain;
    struct Row {
        const char* what;
        QWidget* target;
        int seen;
    };
    for (const Row& row : {Row{"a form of ours", WidgetOf(form), 0}, Row{"a widget of Qt's own", &plain, 1}}) {
        TabletFilterAltWatch watch;
        row.target->installEventFilter(&watch);
        QKeyEvent alt(QEvent::ShortcutOverride, Qt::Key_Alt, Qt::AltModifier);
        QApplication::sendEvent(row.target, &alt);
        // Alt+F carries the Alt modifier but its key is F, so the watch does not count it: the
        // plain widget's count is 1, not 2.
        QKeyEvent altF(QEvent::ShortcutOverride, Qt::Key_F, Qt::AltModifier, "f");
        QApplication::sendEvent(row.target, &altF);
        row.target->removeEventFilter(&watch);
        EXPECT_EQ(watch.seen, row.seen) << row.what;
    }
}

// Feeds a series of state changes and counts the events. Inactive then Hidden are both "away" and
// give one OnDeactivate; Active twice gives one OnActivate.
TEST(TabletFilter, LeavingAndComingBackAreToldOnceEachWay) {
    int activations = 0, deactivations = 0, restores = 0;
    Application->OnActivate = [&](TObject*) { ++activations; };
    Application->OnDeactivate = [&](TObject*) { ++deactivations; };
    Application->OnRestore = [&](TObject*) { ++restores; };
    auto state = [](Qt::ApplicationState s) {
        QApplicationStateChangeEvent event(s);
        QCoreApplication::sendEvent(QCoreApplication::instance(), &event);
    };
    state(Qt::ApplicationInactive);
    state(Qt::ApplicationHidden);
    EXPECT_EQ(deactivations, 1);
    EXPECT_EQ(activations, 0);
    state(Qt::ApplicationActive);
    state(Qt::ApplicationActive);
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(deactivations, 1);
    EXPECT_EQ(restores, 0) << "the restore is the main form's coming back from minimised";
    // The handlers capture this test's counters by reference and Application outlives them, so
    // they must be cleared before the test returns.
    Application->OnActivate = nullptr;
    Application->OnDeactivate = nullptr;
    Application->OnRestore = nullptr;
}

// The VCL's wheel: the focused control takes it when it scrolls with the wheel, else its form, wherever the
// pointer is; a hook with mask 1 diverts it to the hook's form.
TEST(TabletFilter, TheWheelGoesToTheFocusedControlThenItsForm) {
    TForm form(nullptr);
    form.SetClientWidth(300);
    form.SetClientHeight(200);
    auto* combo = new TComboBox(&form);
    combo->SetParent(&form);
    combo->SetBounds(10, 10, 100, 24);
    auto* edit = new TEdit(&form);
    edit->SetParent(&form);
    edit->SetBounds(10, 60, 100, 24);
    TForm other(nullptr);
    auto* otherCombo = new TComboBox(&other);
    otherCombo->SetParent(&other);
    otherCombo->SetBounds(10, 10, 100, 24);
    // Five items with the third chosen leave room to move either way, so a wheel step that reaches
    // a combo shows in its index.
    for (TComboBox* c : {combo, otherCombo}) {
        c->SetStyle(csDropDownList);
        for (const char16_t* item : {u"a", u"b", u"c", u"d", u"e"}) c->Items()->Add(item);
    }
    int formWheels = 0;
    form.OnMouseWheelDown = [&](TObject*, TShiftState, TPoint, bool& handled) {
        ++formWheels;
        handled = true;
    };
    form.Show();
    other.Show();
    // Comes after both windows are shown, because Qt reports a focus widget for the active window
    // alone and the last one shown may have become active.
    driver::Activate(form);
    CHookMessage hook;
    struct Row {
        const char* what;
        TForm* over;
        int x, y;
        TWinControl* focus;
        int hookMask;
        bool formWheel;
        int comboIndex, otherIndex;
    };
    // Every row starts with both combos at 2 and turns the wheel by -1. A combo that takes it goes
    // to 3, as in the second row; where the form takes it, both stay at 2. The fourth row repeats
    // the third with mask 1, which moves the wheel from the combo to the form.
    const Row rows[] = {
        {"over the combo, the edit focused", &form, 20, 20, edit, 0, true, 2, 2},
        {"over the combo, the combo focused", &form, 20, 20, combo, 0, false, 3, 2},
        {"over the edit, the combo focused", &form, 20, 70, combo, 0, false, 3, 2},
        {"over the edit, the combo focused and hooked", &form, 20, 70, combo, 1, true, 2, 2},
        {"over the form, the edit focused", &form, 250, 150, edit, 0, true, 2, 2},
        {"over another window's combo, the edit focused", &other, 20, 20, edit, 0, true, 2, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Rows before this one may have moved the combo to 3, so both indexes and the counter are
        // put back first.
        combo->SetItemIndex(2);
        otherCombo->SetItemIndex(2);
        formWheels = 0;
        // A mask of 0 passes null for form and control, which also takes off the hook of the row
        // before: the fifth row needs that after the fourth.
        hook.Set(row.hookMask ? &form : nullptr, row.hookMask ? combo : nullptr, row.hookMask);
        WidgetOf(*row.focus)->setFocus(Qt::OtherFocusReason);
        // Without the wanted focus the row would test another case, so the test stops here instead
        // of giving a misleading result.
        ASSERT_EQ(QApplication::focusWidget(), WidgetOf(*row.focus));
        driver::Wheel(*row.over, -1, TShiftState(), row.x, row.y);
        // Asks whether the form got the wheel at all, not how often.
        EXPECT_EQ(formWheels > 0, row.formWheel);
        EXPECT_EQ(combo->ItemIndex(), row.comboIndex);
        EXPECT_EQ(otherCombo->ItemIndex(), row.otherIndex);
    }
    // Leaves no hook on the form and combo, which are destroyed when the test returns.
    hook.Set(nullptr, nullptr, 0);
}

}  // namespace
}  // namespace vuvo
