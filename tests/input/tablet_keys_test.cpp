// The pen reader's reading of pen messages, and the key history.
#include "tests/input/input_fixture.h"

#include <cmath>

namespace vuvo::input_test {
namespace {

TEST(TabletTest, PacketsAndProximityGiveThePensState) {
    struct Case {
        const char* name;
        TTabletMessage m;
        double pressure;
        int raw;
        double altitude;
        double azimuth;
    };
    // Builds a message without setting its kind, so the default kind is a packet.
    auto packet = [](double p, double xTilt, double yTilt, bool eraser) {
        TTabletMessage m;
        m.pressure = p;
        m.xTilt = xTilt;
        m.yTilt = yTilt;
        m.eraser = eraser;
        return m;
    };
    // Raw pressure is the clamped pressure times 1024, so 0.5 gives 512 and 3.0 gives 1024.
    // Altitude falls evenly with tilt: 60 degrees gives 1 - 60 / 90 = 1/3, and the eraser end
    // flips its sign. Azimuth is a fraction of a turn, so a tilt along -y gives 0.75.
    const Case cases[] = {
        {"pen upright", packet(0.5, 0, 0, false), 0.5, 512, 1.0, 0.0},
        {"eraser end", packet(0.5, 0, 0, true), 0.5, 512, -1.0, 0.0},
        {"tilted along x", packet(1.0, 60, 0, false), 1.0, 1024, 1.0 / 3.0, 0.0},
        {"tilted along -y", packet(1.0, 0, -45, false), 1.0, 1024, 0.5, 0.75},
        {"hover", packet(0.0, 0, 0, false), 0.0, 0, 1.0, 0.0},
        {"pressure past the range", packet(3.0, 0, 0, false), 1.0, 1024, 1.0, 0.0},
        {"pressure not a number", packet(std::nan(""), 0, 0, false), 0.0, 0, 1.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new reader for each row, so open and proximity can only come from the one message.
        CTablet t;
        EXPECT_TRUE(t.OnMessage(c.m));
        EXPECT_TRUE(t.open);  // a packet opens a reader that found no pen at start-up
        EXPECT_TRUE(t.proximity);
        EXPECT_DOUBLE_EQ(t.pressure, c.pressure);
        EXPECT_EQ(t.rawPressure, c.raw);
        EXPECT_EQ(t.pressureMax, 1024);
        EXPECT_NEAR(t.altitude, c.altitude, 1e-4);
        EXPECT_NEAR(t.azimuth, c.azimuth, 1e-9);
    }
}

TEST(TabletTest, ProximityResetAndPrecision) {
    CTablet t;
    EXPECT_FALSE(t.open);
    EXPECT_FALSE(t.proximity);
    EXPECT_FALSE(t.Initialize(nullptr, 0, false));  // headless: no pen service
    SetPenServiceInstalled(true);
    EXPECT_TRUE(t.Initialize(nullptr, 0, false));
    // The service switch is not part of the reader, so it is put back at once for the tests that
    // run afterwards.
    SetPenServiceInstalled(false);
    TTabletMessage near;
    near.kind = TTabletMessage::Kind::Proximity;
    near.entering = true;
    t.OnMessage(near);
    EXPECT_TRUE(t.proximity);
    TTabletMessage p;
    p.screenX = 10.6;
    p.screenY = 20.4;
    p.pressure = 0.3;
    p.rotation = -90.0;
    t.OnMessage(p);
    // Positions are rounded to whole pixels here: 10.6 becomes 11 and 20.4 becomes 20.
    EXPECT_EQ(t.x, 11.0);
    EXPECT_EQ(t.y, 20.0);
    // A rotation of -90 degrees wraps to 270, which is 0.75 of a turn.
    EXPECT_DOUBLE_EQ(t.twist, 0.75);
    t.Reset(nullptr, 0, true);
    EXPECT_FALSE(t.proximity);
    t.OnMessage(p);
    // After Reset with true as its last argument the same packet keeps its fraction. Reset also
    // cleared proximity, and this packet sets it again, which gives the leave message below
    // something to end.
    EXPECT_EQ(t.x, 10.6);
    near.entering = false;
    t.OnMessage(near);
    EXPECT_FALSE(t.proximity);
}

class KeyHistoryTest : public InputTest {};

TEST_F(KeyHistoryTest, AutoRepeatChangesNothingAndLostKeyUpsAreDropped) {
    Run({{TStep::KeyDown, 0, 0, 1.0, kVkShift}, {TStep::KeyDown, 0, 0, 1.0, kVkSpace}});
    EXPECT_EQ(event.keyMode, KeyHandRot);
    // The count is taken after both presses, so a repeated press that added an event would show.
    const int events = event.keyState.HistoryCount();
    event.OnKeyDown(nullptr, kVkSpace);  // auto-repeat
    EXPECT_EQ(event.keyState.HistoryCount(), events);
    EXPECT_EQ(event.keyMode, KeyHandRot);
    // Shift goes up in another window: the next press no longer sees it.
    keys.SetKeyDown(kVkShift, false);
    event.OnMouseDown(nullptr, ButtonLeft, 50, 50, 1.0);
    // The press compares the history with the real key state and drops Shift. Space alone remains,
    // so the latched mode is KeyHand instead of KeyHandRot.
    EXPECT_EQ(event.mouse.latchedMode, KeyHand);
    event.OnMouseUp(nullptr, ButtonLeft, 50, 50, 1.0);
    EXPECT_EQ(undo.Count(), 0);
    event.ClearKeyState(nullptr);
    EXPECT_TRUE(event.NoKeydown());
    EXPECT_EQ(event.keyMode, KeyNone);
}

TEST_F(KeyHistoryTest, RingKeepsTheLastEventsInOrder) {
    CDidudKeyState k;
    // Each round records a press and its release over 20 different keys, which is more events than
    // the ring can hold.
    for (int i = 0; i < 40; ++i) {
        k.OnKeyDown(static_cast<uint16_t>(0x41 + i % 20));
        k.OnKeyUp(static_cast<uint16_t>(0x41 + i % 20));
    }
    ASSERT_EQ(k.HistoryCount(), CDidudKeyState::kHistory);
    // 80 events were recorded; the oldest kept is event 48, the down of key (24 % 20).
    EXPECT_EQ(k.History(0).vk, 0x41 + 4);
    EXPECT_TRUE(k.History(0).down);
    // Index 31 is the newest event, the release from round 39, and 39 % 20 = 19.
    EXPECT_EQ(k.History(31).vk, 0x41 + 19);
    EXPECT_FALSE(k.History(31).down);
    // Which keys are down must not depend on events that have dropped out of the ring; each press
    // had its release.
    EXPECT_TRUE(k.NoKeydown());
}

TEST_F(KeyHistoryTest, SelectionCombinationFromKeysAndTheToolsOperation) {
    struct Case {
        bool shift, ctrl, alt;
        int selectOp;
        bool add, sub, selectable;
    };
    // Shift adds and Ctrl subtracts, but both at once make selecting impossible. Alt alone also
    // blocks it, yet with the tool's operation 2 the selection subtracts and stays possible.
    // Operation 1 adds with no key held.
    const Case cases[] = {
        {false, false, false, 0, false, false, true}, {true, false, false, 0, true, false, true},
        {false, true, false, 0, false, true, true},   {true, true, false, 0, true, true, false},
        {false, false, true, 0, false, false, false}, {false, false, false, 1, true, false, true},
        {false, false, true, 2, false, true, true},
    };
    for (const Case& c : cases) {
        // Key state and tool are built anew, so no key stays down from the row before.
        CDidudKeyState k;
        CDidudTool tool;
        tool.selectOp = c.selectOp;
        if (c.shift) k.OnKeyDown(kVkShift);
        if (c.ctrl) k.OnKeyDown(kVkControl);
        if (c.alt) k.OnKeyDown(kVkMenu);
        SCOPED_TRACE(testing::Message() << c.shift << c.ctrl << c.alt << c.selectOp);
        EXPECT_EQ(k.OnSelectAdd(tool), c.add);
        EXPECT_EQ(k.OnSelectSub(tool), c.sub);
        EXPECT_EQ(k.OnSelectable(tool), c.selectable);
    }
}

TEST_F(KeyHistoryTest, CtrlShowsTheBasePointMark) {
    EXPECT_EQ(Run({{TStep::KeyDown, 0, 0, 1.0, kVkControl}}), 0);  // no base point yet
    // The mark is switched on even without a base point; only the returned flag differs, as there
    // is nothing to show yet.
    EXPECT_TRUE(view.brushSnapMark);
    Run({{TStep::KeyUp, 0, 0, 1.0, kVkControl}});
    EXPECT_FALSE(view.brushSnapMark);
    align.marks[0] = TAlignPoint{30, 30};
    // With a base point set, both pressing and letting go return the flag, since the mark has to
    // appear and then vanish.
    EXPECT_EQ(Run({{TStep::KeyDown, 0, 0, 1.0, kVkControl}}), 0x100);
    EXPECT_EQ(Run({{TStep::KeyUp, 0, 0, 1.0, kVkControl}}), 0x100);
}

}  // namespace
}  // namespace vuvo::input_test
