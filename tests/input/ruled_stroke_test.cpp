// Strokes through the dispatcher with a brush ruler set on the document: the drawn pixels follow the ruler,
// not the pointer.
#include "input/snap/event_ruler.h"

#include "input_fixture.h"

namespace vuvo::input_test {
namespace {

class RuledStrokeTest : public InputTest {};

TEST_F(RuledStrokeTest, ParallelRulerDrawsOnItsLineWhereverThePointerWanders) {
    align.SetBrush(kAlignBrushParallel);
    align.angle = 0.0;
    Run({{TStep::Down, 50, 50}, {TStep::Move, 60, 57}, {TStep::Move, 80, 43}, {TStep::Move, 120, 50},
         {TStep::Up, 120, 50}});
    EXPECT_EQ(undo.Count(), 1);
    EXPECT_EQ(LastLabel(), "Brush");
    for (int x : {55, 70, 90, 110}) EXPECT_EQ(Pixel(x, 50), 0xFF000000u) << x;
    // The 10-pixel pen on y = 50 reaches neither the pointer's detours nor a row 6 pixels off.
    EXPECT_EQ(Pixel(60, 57), 0u);
    EXPECT_EQ(Pixel(80, 43), 0u);
    for (int x = 45; x < 125; ++x) {
        EXPECT_EQ(Pixel(x, 56), 0u) << x;
        EXPECT_EQ(Pixel(x, 44), 0u) << x;
    }
}

TEST_F(RuledStrokeTest, CircleRulerKeepsTheStrokeOnItsRadius) {
    align.SetBrush(kAlignBrushCircle);
    align.centerX = 100;
    align.centerY = 100;
    Run({{TStep::Down, 150, 100}, {TStep::Move, 140, 130}, {TStep::Move, 110, 160}, {TStep::Move, 100, 180},
         {TStep::Up, 100, 180}});
    EXPECT_EQ(undo.Count(), 1);
    // The pointer ended 80 from the centre; the ink stays on the 50-pixel circle.
    EXPECT_EQ(Pixel(100, 150), 0xFF000000u);
    EXPECT_EQ(Pixel(100, 180), 0u);
    EXPECT_EQ(Pixel(110, 160), 0u);
}

TEST_F(RuledStrokeTest, ARulerBeingPlacedTakesThePressAndADetachedRulerLetsStrokesFree) {
    align.SetBrush(kAlignBrushParallel);
    align.editing = true;
    Run({{TStep::Down, 50, 50}, {TStep::Move, 50, 80}, {TStep::Move, 50, 110}, {TStep::Up, 50, 110}});
    EXPECT_EQ(Pixel(50, 100), 0u);
    EXPECT_EQ(undo.Count(), 0);

    align.editing = false;
    event.SetStrokeRuler(nullptr);
    Run({{TStep::Down, 150, 50}, {TStep::Move, 150, 80}, {TStep::Move, 150, 110}, {TStep::Up, 150, 110}});
    EXPECT_EQ(Pixel(150, 100), 0xFF000000u);
    EXPECT_EQ(undo.Count(), 1);
}

}  // namespace
}  // namespace vuvo::input_test
