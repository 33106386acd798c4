// The three sliders: value mappings, arrow order and ties, what each draws, and the divisions that a
// zero-width or too-narrow bar used to make.
#include <gtest/gtest.h>

#include <cmath>

#include "core/pixel/ui_colors.h"
#include "ui/panels/multi_track_bar.h"
#include "ui/panels/panel_draw.h"
#include "ui/panels/single_track_bar.h"
#include "ui/panels/step_track_bar.h"

namespace vuvo {
namespace {

constexpr TBpp32 kTrackWhite{0xFFFFFFFFu};
// The colour of a disabled bar, which is flat throughout: no frame, gradient or separators remain.
constexpr TBpp32 kTrackGrey{0xFFC0C0C0u};

// One pixel stands for one unit here, so a bar-relative x and a value are the same number; pointer
// events still need `rect.x` added, because the bar starts at x 10. The range is set before the
// values because AddPos clamps each value to the limits in force when it is added.
CMultiTrackBar* NewPercentBar(CMultiTrackBar& bar, std::initializer_list<double> values) {
    bar.InitPos(10, 20, 100, 15);
    bar.InitRange(0, 100, 100);
    for (double v : values) bar.AddPos(v);
    return &bar;
}

TEST(MultiTrackBar, RangeAndLimitsClampStoredValues) {
    CMultiTrackBar bar;
    bar.InitRange(5, 5, 5);  // an empty range changes nothing
    EXPECT_EQ(bar.rangeMin, 0.0);
    EXPECT_EQ(bar.rangeMax, 100.0);
    EXPECT_EQ(bar.upperLimit, 100.0);

    // The third argument caps values below the end of the range, so 95 is stored as 80.
    bar.InitRange(0, 100, 80);
    bar.AddPos(95);
    EXPECT_EQ(bar.Pos(0), 80.0);
    bar.SetMinOp(90);  // lower limit above the upper: the lower wins
    bar.AddPos(50);
    EXPECT_EQ(bar.Pos(1), 90.0);
    // The forced setter skips no limits: -5 is stored as 90, the lower limit.
    bar.SetPosForce(0, -5);
    EXPECT_EQ(bar.Pos(0), 90.0);
    // Reading a missing index yields 0.0, which a caller cannot tell from a stored zero.
    EXPECT_EQ(bar.Pos(7), 0.0);
    bar.SetPos(7, 3);  // out of range: ignored
    EXPECT_EQ(bar.values.size(), 2u);
}

// With arrows at 10, 50 and 90 the gap is 1, so the middle one can travel from 11 to 89 and the
// first can rise no further than 49.
TEST(MultiTrackBar, OrderingRuleKeepsTheGapUnlessCleared) {
    struct Case {
        bool keepOrder;
        int index;
        double to;
        double expected;
    } cases[] = {
        {true, 1, 95, 89},    // onto the upper neighbour: one gap below it
        {true, 1, 5, 11},     // onto the lower neighbour: one gap above it
        {true, 0, 200, 49},   // past the neighbour and the limit
        {false, 1, 95, 95},
        {false, 1, 150, 100},  // still limited
    };
    for (const Case& c : cases) {
        CMultiTrackBar bar;
        NewPercentBar(bar, {10, 50, 90});
        bar.keepOrder = c.keepOrder;
        // The same rule drives SetPos and a drag.
        bar.SetPos(c.index, c.to);
        EXPECT_EQ(bar.Pos(c.index), c.expected) << c.index << " to " << c.to;
        CMultiTrackBar dragged;
        NewPercentBar(dragged, {10, 50, 90});
        dragged.keepOrder = c.keepOrder;
        // The drag state is set by hand because a press would choose the arrow itself and move it:
        // at 95 it would take index 2, not the 1 under test.
        dragged.dragging = true;
        dragged.dragIndex = c.index;
        // The pointer may leave the bar during a drag: 200 is past the right edge, yet arrow 0
        // still follows it until stopped at 49.
        dragged.OnMouseMove(dragged.rect.x + static_cast<int>(c.to), 0);
        EXPECT_EQ(dragged.Pos(c.index), c.expected) << "drag " << c.index << " to " << c.to;
    }
}

TEST(MultiTrackBar, SetMiddleCentresBetweenNeighbours) {
    CMultiTrackBar bar;
    NewPercentBar(bar, {10, 20, 90});
    // Halfway between the neighbours 10 and 90; the arrow's own value, 20, plays no part.
    bar.SetMiddle(1);
    EXPECT_EQ(bar.Pos(1), 50.0);
    bar.SetMiddle(2);  // no right neighbour
    EXPECT_EQ(bar.Pos(2), 90.0);
}

TEST(MultiTrackBar, PressGrabsTheNearestArrowTiesToTheLowerIndex) {
    CMultiTrackBar bar;
    NewPercentBar(bar, {20, 40});
    EXPECT_EQ(bar.NearestIndex(30), 0);  // exactly halfway
    EXPECT_EQ(bar.NearestIndex(31), 1);
    // A position off the bar still has a nearest arrow; it is the press that checks the bounds.
    EXPECT_EQ(bar.NearestIndex(-50), 0);

    // The press alone moves the arrow, from 20 to 30, before any move event arrives.
    bar.OnMouseDown(bar.rect.x + 30, bar.rect.y + 2);
    EXPECT_TRUE(bar.dragging);
    EXPECT_EQ(bar.dragIndex, 0);
    EXPECT_EQ(bar.Pos(0), 30.0);
    bar.OnMouseUp(0, 0);
    EXPECT_FALSE(bar.dragging);
    // The index outlives the release, so only `dragging` tells whether a drag is under way.
    EXPECT_EQ(bar.dragIndex, 0);

    bar.OnMouseDown(bar.rect.x - 1, bar.rect.y + 2);  // left of the bar
    EXPECT_FALSE(bar.dragging);

    // With no arrows a press inside the bar starts nothing, and the index is -1, which must not be
    // used to subscript `values`.
    CMultiTrackBar empty;
    empty.InitPos(0, 0, 100, 10);
    empty.OnMouseDown(5, 5);
    EXPECT_FALSE(empty.dragging);
    EXPECT_EQ(empty.NearestIndex(5), -1);
}

TEST(MultiTrackBar, DrawsGradientForOneValueAndTrianglesForTwo) {
    CMultiTrackBar one;
    NewPercentBar(one, {40});
    one.UpdateView();
    EXPECT_EQ(one.view.PixelGet(40, 7), UIColorHighlight3());  // the marker column
    // The gradient is scaled to the bar's width, not to the value: column 20 of 100 gives 20 * 255
    // / 100 = 51.
    EXPECT_EQ(one.view.PixelGet(20, 7), PanelGradColour(20 * 255 / 100));
    EXPECT_EQ(one.view.PixelGet(60, 7), kTrackWhite);
    EXPECT_EQ(one.view.PixelGet(0, 0), TBpp32{0xFF606060u});  // frame

    CMultiTrackBar two;
    NewPercentBar(two, {30, 70});
    two.UpdateView();
    EXPECT_EQ(two.view.PixelGet(10, 7), kTrackWhite);  // no gradient
    // The mask drops alpha, so only the black of the triangle is compared.
    EXPECT_EQ(two.view.PixelGet(30, 5).c & 0xFFFFFF, 0u);  // inside the first triangle
    EXPECT_EQ(two.view.PixelGet(70, 5).c & 0xFFFFFF, 0u);
    EXPECT_EQ(two.view.PixelGet(50, 5), kTrackWhite);

    // An arrow picture keyed on opaque blue: the blue is left out, the rest drawn centred on the value.
    CImage32 arrow(5, 3);
    arrow.Fill(TBpp32{0xFF0000FFu});
    arrow.PixelSet(2, 1, TBpp32{0xFFFF0000u});
    two.AddArrow(&arrow, 2);
    two.UpdateView();
    // Centred on 30, the 5-pixel picture covers columns 28 to 32, so its red pixel in column 2
    // lands on 30. The blue one to its left falls on 29, where the track stays white.
    EXPECT_EQ(two.view.PixelGet(30, 3), TBpp32{0xFFFF0000u});
    EXPECT_EQ(two.view.PixelGet(29, 3), kTrackWhite);
}

TEST(MultiTrackBar, DisabledBarIsGreyAndDeaf) {
    CMultiTrackBar bar;
    NewPercentBar(bar, {40});
    bar.enabled = false;
    bar.UpdateView();
    EXPECT_TRUE(bar.view.IsFlat(kTrackGrey));
    bar.OnMouseDown(bar.rect.x + 80, bar.rect.y + 1);
    EXPECT_FALSE(bar.dragging);
    EXPECT_EQ(bar.Pos(0), 40.0);
}

TEST(MultiTrackBar, ZeroWidthBarMapsToFiniteValues) {
    CMultiTrackBar bar;
    bar.InitPos(0, 0, 0, 10);
    bar.InitRange(0, 1, 1);
    bar.AddPos(0.5);
    // The width is raised to 1 so that dividing by it stays finite.
    EXPECT_EQ(bar.rect.w, 1);
    bar.OnMouseDown(0, 5);
    EXPECT_TRUE(std::isfinite(bar.Pos(0)));
    EXPECT_EQ(bar.Pos(0), 0.0);
    double v = 0;
    bar.ViewToValue(3, &v);
    EXPECT_TRUE(std::isfinite(v));
    bar.UpdateView();
}

TEST(SingleTrackBar, BrushSizeTableMapsPositionsBothWays) {
    CSingleTrackBar bar;
    bar.InitPos(83, 4, 120, 15);
    // Positions count in bar widths: 0.5 is pixel 60 of 120, while 1.5 and 2.0 are pixels 180 and
    // 240, beyond the right edge, where only a continuing drag arrives.
    for (auto [p, v] : {std::pair{0.0, 0.0}, {0.5, 25.0}, {0.75, 50.0}, {1.0, 100.0}, {1.5, 500.0}, {2.0, 2000.0}})
        bar.AddPosValue(p, v);
    struct Case {
        int x;  // bar-relative pointer
        double value;
    } drags[] = {{60, 25}, {180, 500}, {240, 2000}, {400, 2000}, {-30, 0}, {90, 50}};
    bar.OnMouseDown(83 + 60, 5);
    ASSERT_TRUE(bar.dragging);
    // Pointers beyond the table's ends take its end values. The row for 90 comes last because the
    // knob and value checks after the loop rely on it.
    for (const Case& c : drags) {
        bar.OnMouseMove(83 + c.x, 100);
        EXPECT_DOUBLE_EQ(bar.GetValue(), c.value) << c.x;
    }
    EXPECT_EQ(bar.knobX, 90.0);
    bar.OnMouseUp(0, 0);
    bar.OnMouseMove(83 + 10, 5);
    EXPECT_DOUBLE_EQ(bar.GetValue(), 50.0);  // no drag, no change

    // The table read backwards: 100 is at position 1.0, so the knob goes to 1.0 * 120 = 120.
    bar.SetValue(100);
    EXPECT_DOUBLE_EQ(bar.knobX, 120.0);
    bar.SetValue(500);
    EXPECT_DOUBLE_EQ(bar.knobX, 180.0);
    bar.UpdateView();
    // Filled to the last column, and the marker column lies beyond it.
    EXPECT_EQ(bar.view.PixelGet(118, 7), PanelGradColour(118 * 255 / 120));
    EXPECT_NE(bar.view.PixelGet(118, 7), UIColorHighlight3());

    bar.OnMouseDown(82, 5);  // outside
    EXPECT_FALSE(bar.dragging);
}

TEST(SingleTrackBar, FirstSetValueKeepsItsValue) {
    CSingleTrackBar bar;
    bar.InitPos(0, 0, 120, 15);
    bar.AddPosValue(0, 0);
    bar.AddPosValue(1, 100);
    bar.SetValue(30);  // before any SetMinValue, as the brush panel's set-up does
    // No minimum applies until one is set; after that, 0.25 is raised to 1.
    EXPECT_EQ(bar.GetValue(), 30.0);
    bar.SetMinValue(1.0);
    bar.SetValue(0.25);
    EXPECT_EQ(bar.GetValue(), 1.0);
}

TEST(StepTrackBar, PointerPicksStepsWithinTheRange) {
    CStepTrackBar bar;
    bar.InitPos(5, 0, 100, 12);
    bar.InitRange(1, 10, 3);
    // Both ends count, so 1 to 10 makes ten steps, each 100 / 10 = 10 pixels wide.
    EXPECT_EQ(bar.Step(), 10);
    EXPECT_EQ(bar.CellWidth(), 10);
    // Pixel 35 is in cell 35 / 10 = 3, counted from zero, which is step 1 + 3 = 4. Pointers off
    // either side give the first or last step.
    struct Case {
        int x;
        double step;
    } cases[] = {{35, 4}, {0, 1}, {99, 10}, {-40, 1}, {400, 10}};
    bar.OnMouseDown(5 + 35, 3);
    ASSERT_TRUE(bar.dragging);
    for (const Case& c : cases) {
        bar.OnMouseMove(5 + c.x, 3);
        EXPECT_EQ(bar.value, c.step) << c.x;
    }
    bar.SetValue(0);
    EXPECT_EQ(bar.value, 1.0);
    bar.SetValue(12);
    EXPECT_EQ(bar.value, 10.0);

    bar.SetValue(4);
    bar.UpdateView();
    const TBpp32 on = PanelGradColour(128);
    EXPECT_EQ(bar.view.PixelGet(0, 5), TBpp32{0xFF808080u});  // separators
    // Step 4 fills columns 30 to 39 and step 5 columns 40 to 49, so 35 and 45 probe the middles,
    // clear of the separators.
    EXPECT_EQ(bar.view.PixelGet(35, 5), on);                   // cell of step 4
    EXPECT_EQ(bar.view.PixelGet(45, 5), kTrackWhite);          // cell of step 5
    EXPECT_EQ(bar.view.PixelGet(45, 0), TBpp32{0xFF808080u});

    bar.enabled = false;
    bar.UpdateView();
    EXPECT_TRUE(bar.view.IsFlat(kTrackGrey));
    // Ends the drag begun by the first press; otherwise `dragging` could still be set from it, and
    // the check below would say nothing about the disabled bar.
    bar.OnMouseUp(0, 0);
    bar.OnMouseDown(5 + 80, 3);
    EXPECT_FALSE(bar.dragging);
}

TEST(StepTrackBar, BarNarrowerThanItsStepsStillMapsThePointer) {
    CStepTrackBar bar;
    bar.InitPos(0, 0, 5, 12);
    bar.InitRange(1, 10, 1);
    // Five pixels over ten steps would give a cell width of 0 in whole pixels; it is held at 1, so
    // pixel 3 is step 4.
    EXPECT_EQ(bar.CellWidth(), 1);
    bar.OnMouseDown(3, 3);
    EXPECT_EQ(bar.value, 4.0);
    bar.UpdateView();
    CStepTrackBar zero;
    zero.InitPos(0, 0, 0, 0);
    zero.InitRange(1, 10, 1);
    zero.OnMouseDown(0, 0);
    EXPECT_EQ(zero.value, 1.0);
}

}  // namespace
}  // namespace vuvo
