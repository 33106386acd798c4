// Which input draws: mouse events, pen packets or the pen pointer, decided at the stroke's start.
#include "tests/input/input_fixture.h"

namespace vuvo::input_test {
namespace {

using S = TStep;
constexpr uint32_t kBlack = 0xFF000000u;

class StrokeSourcesTest : public InputTest {};

TEST_F(StrokeSourcesTest, PenNearPacketsDrawAndMouseMovesDoNot) {
    PenNear();
    // Each packet is followed by the mouse event the toolkit makes of it, as in the program.
    Run({{S::Packet, 20, 100, 1.0}, {S::Down, 20, 100}, {S::Packet, 40, 100, 1.0}, {S::Move, 40, 100},
         {S::Packet, 60, 100, 1.0}, {S::Move, 60, 100}, {S::Move, 60, 160}, {S::Packet, 80, 100, 1.0}});
    // No release has been sent yet, so the stroke is still open and its source can be read.
    ASSERT_TRUE(event.brush.Drawing());
    EXPECT_EQ(event.brush.Source(), TStrokeSource::Tablet);
    // A packet with zero pressure closes the stroke and reports it; the mouse release that follows
    // finds nothing open and returns 0.
    EXPECT_EQ(Run({{S::Packet, 80, 100, 0.0}}), 0x11);
    EXPECT_FALSE(event.brush.Drawing());
    EXPECT_EQ(Run({{S::Up, 80, 100}}), 0);
    ASSERT_EQ(undo.Count(), 1);
    EXPECT_EQ(LastLabel(), "Brush");
    EXPECT_EQ(Pixel(50, 100), kBlack);
    EXPECT_EQ(Pixel(60, 130), 0u);  // the mouse move off the pen's path drew nothing
}

TEST_F(StrokeSourcesTest, LeavingProximityOrReleasingClosesAPenStroke) {
    PenNear();
    Run({{S::Packet, 20, 100, 0.8}, {S::Packet, 60, 100, 0.8}});
    TTabletMessage leave;
    leave.kind = TTabletMessage::Kind::Proximity;
    // Leaving proximity has to close the stroke by itself, as neither a zero-pressure packet nor a
    // mouse release was sent.
    leave.entering = false;
    bool isTablet = false;
    EXPECT_EQ(event.OnAppMessage(nullptr, leave, 0, 0, &isTablet), 0x11);
    EXPECT_TRUE(isTablet);
    EXPECT_EQ(undo.Count(), 1);

    // The leave message ended proximity, so the pen is brought back before packets can draw again.
    PenNear();
    Run({{S::Packet, 20, 150, 0.8}, {S::Down, 20, 150}, {S::Packet, 60, 150, 0.8}});
    // This time the mouse release closes the pen stroke while the last packet still had pressure
    // 0.8.
    EXPECT_EQ(Run({{S::Up, 60, 150}}), 0x11);
    EXPECT_EQ(undo.Count(), 2);
}

TEST_F(StrokeSourcesTest, BigBrushDrawsFromMouseEventsWithThePensPressure) {
    control.BrushNormal()->size = 150.0;
    control.BrushNormal()->pressWidth = true;
    PenNear();
    // At size 150 packets alone start no stroke; they only supply the pressure for the mouse
    // events below.
    EXPECT_EQ(Run({{S::Packet, 100, 100, 0.2}, {S::Packet, 110, 100, 0.2}}), 0);
    EXPECT_FALSE(event.brush.Drawing());
    EXPECT_EQ(Pixel(100, 100), 0u);
    Run({{S::Packet, 100, 100, 0.2}, {S::Down, 100, 100}, {S::Move, 101, 100}, {S::Up, 101, 100}});
    EXPECT_EQ(undo.Count(), 1);
    // Drawn at the pen's pressure (about 30 px wide), not the mouse's full 150 px.
    EXPECT_EQ(Pixel(100, 100), kBlack);
    // Width is 0.2 * 150 = 30, a radius of 15, so a point 30 px away stays clear; at full pressure
    // the radius of 75 would cover it.
    EXPECT_EQ(Pixel(100, 130), 0u);
}

TEST_F(StrokeSourcesTest, MouseCoordinatesSwitchIgnoresPackets) {
    control.tabletAsMouse = true;
    PenNear();
    EXPECT_EQ(Run({{S::Packet, 20, 100, 1.0}, {S::Packet, 60, 100, 1.0}, {S::Packet, 60, 100, 0.0}}), 0);
    EXPECT_EQ(undo.Count(), 0);
    EXPECT_EQ(Pixel(40, 100), 0u);
    // The pen is still near, yet the mouse draws, because the switch takes packets out of the
    // choice.
    EXPECT_EQ(Run(LineStroke()), 0x11);
    EXPECT_EQ(Pixel(50, 100), kBlack);
}

TEST_F(StrokeSourcesTest, PenPointerDrawsAndClosesUnlessTheBrushIsBig) {
    bool isClose = false;
    for (double x : {20.0, 40.0, 60.0, 80.0})
        EXPECT_EQ(event.OnTabletPcMove(nullptr, x, 100, 1.0, 1.0, &isClose), 0);
    EXPECT_FALSE(isClose);
    EXPECT_EQ(event.OnTabletPcMove(nullptr, 80, 100, 0.0, 1.0, &isClose), 0x11);
    // isClose tells the caller that this call ended a stroke.
    EXPECT_TRUE(isClose);
    EXPECT_EQ(undo.Count(), 1);
    EXPECT_EQ(Pixel(50, 100), kBlack);

    control.BrushNormal()->size = 150.0;
    for (double x : {20.0, 80.0}) EXPECT_EQ(event.OnTabletPcMove(nullptr, x, 150, 1.0, 1.0, &isClose), 0);
    EXPECT_EQ(event.OnTabletPcMove(nullptr, 80, 150, 0.0, 1.0, &isClose), 0);
    // It was true after the first stroke and reads false now, so the call also writes it when
    // nothing closes.
    EXPECT_FALSE(isClose);
    EXPECT_EQ(undo.Count(), 1);
    EXPECT_EQ(Pixel(50, 150), 0u);
}

TEST_F(StrokeSourcesTest, PenPointerOverTheDocumentTakesTheStrokeFromTheMouse) {
    control.pointerPenActive = true;
    control.pointerPenOverDoc = true;
    EXPECT_EQ(Run(LineStroke()), 0);
    EXPECT_EQ(undo.Count(), 0);
    EXPECT_EQ(Pixel(50, 100), 0u);
    // Only the flag for being over the document changes. The pen pointer stays active, so the
    // mouse is held back only while both are set.
    control.pointerPenOverDoc = false;
    EXPECT_EQ(Run(LineStroke()), 0x11);
    EXPECT_EQ(Pixel(50, 100), kBlack);
}

TEST_F(StrokeSourcesTest, PacketsStartNoStrokeInAKeyMode) {
    PenNear();
    Run({{S::KeyDown, 0, 0, 1.0, kVkSpace}});
    // Space puts the dispatcher in hand mode, and packets with full pressure then draw nothing.
    EXPECT_EQ(event.keyMode, KeyHand);
    Run({{S::Packet, 20, 100, 1.0}, {S::Packet, 60, 100, 1.0}, {S::Packet, 60, 100, 0.0}});
    EXPECT_EQ(undo.Count(), 0);
    EXPECT_EQ(Pixel(40, 100), 0u);
}

}  // namespace
}  // namespace vuvo::input_test
