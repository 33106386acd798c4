/*
 * Checks that a list of points becomes one brush stroke, drawn by the real brush engine and
 * recorded as a single undo step. The points and their taper pressures travel through the
 * control's current stroke, which the engine reads while stamping and which must be empty again
 * afterwards. StartPen connects control, tool and engine to the command, so it has to run before a
 * test changes any of them.
 */
#include "operations/shape_brush/shape_brush.h"

#include "brush/didud_brush.h"
#include "brush/script/script_host.h"
#include "engine/tool/didud_control.h"
#include "engine/tool/didud_tool.h"
#include "tests/operations/operation_fixture.h"

namespace vuvo {
namespace {

// A pen of size 6 on the current stroke, the brush tool, and the document's brush engine.
class ShapeBrushTest : public OperationTest {
public:
    void StartPen(int32_t type = kLayer32) {
        Start(128, 128, type);
        control.normalBrush.size = 6;
        control.brushAA = false;
        control.stroke.SetInfo(&control.normalBrush);
        context.control = &control;
        context.tool = &tool;
        input.engine = &engine;
        doc.UpdateCopy();
    }
    uint32_t Pixel(int x, int y) { return doc.ActiveLayer()->image32.PixelGet(x, y).c; }
    // The pressures the stroke carried when the engine drew it.
    std::vector<double> DrawnPressures(const CPointList& points, bool taper, bool curve) {
        std::vector<double> seen;
        engine.SetStampObserver([&seen](const CDidudBrushParam& param, double) {
            // The observer runs for each stamp, but the stroke's points are wanted once, so calls
            // after the first return early.
            if (!seen.empty()) return;
            for (const TStrokePoint& p : param.stroke->points) seen.push_back(p.pressure);
        });
        EventFillBrush(context, input, points, taper, curve);
        // The observer holds a reference to the local list, so it must be removed before this
        // method returns.
        engine.SetStampObserver(nullptr);
        return seen;
    }

    CDidudControl control;
    CDidudTool tool;
    CDidudBrush engine;
    TShapeBrushInput input;
};

// The two ends are not mirror images. With 10 samples the rise takes four, 0 to 0.75, but the fall
// only three: 0.5, 0.25, 0. With 3 samples the rise takes one and the fall none, so the stroke
// ends at full pressure.
TEST(ShapeTaper, RiseAndFallAlongTheSamples) {
    struct Case {
        int n;
        bool taper;
        std::vector<double> pressures;
    };
    const Case cases[] = {
        {3, true, {0, 1, 1}},
        {10, true, {0, 0.25, 0.5, 0.75, 1, 1, 1, 0.5, 0.25, 0}},
        {10, false, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {2, true, {1, 1}},  // trunc(0.8) = 0: nothing to taper
        {5, true, {0, 0.5, 1, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        const std::vector<double> got = ShapeTaper(c.n, c.taper);
        ASSERT_EQ(got.size(), c.pressures.size());
        for (size_t i = 0; i < got.size(); ++i) EXPECT_DOUBLE_EQ(got[i], c.pressures[i]) << i;
    }
}

TEST_F(ShapeBrushTest, TheStrokeCarriesTheTaperAndTwoPointsStayAtFullPressure) {
    StartPen();
    CPointList polyline;
    for (int i = 0; i < 10; ++i) polyline.push_back({10.0 + 10 * i, 20.0 + (i % 2)});
    EXPECT_EQ(DrawnPressures(polyline, true, false),
              (std::vector<double>{0, 0.25, 0.5, 0.75, 1, 1, 1, 0.5, 0.25, 0}));
    // Asking for taper and curve changes nothing here: two points stay two samples, and two
    // samples are too few to taper.
    EXPECT_EQ(DrawnPressures({{10, 60}, {100, 60}}, true, true), (std::vector<double>{1, 1}));
    EXPECT_EQ(control.stroke.Count(), 0);  // emptied again
    EXPECT_EQ(control.stroke.correction, 0);
    EXPECT_FALSE(control.stroke.bezier);
}

TEST_F(ShapeBrushTest, ALineIsOneUndoStepAndALengthZeroShapeOneDab) {
    StartPen();
    EventFillBrush(context, input, {{20, 40}, {100, 40}}, false, true);
    ASSERT_EQ(undo.Count(), 1);
    EXPECT_EQ(LastLabel(), "Brush (Shape)");
    // The pen is 6 wide, so it reaches about 3 pixels from row 40; row 50 is well clear of it.
    EXPECT_EQ(Pixel(60, 40), 0xFF000000u);
    EXPECT_EQ(Pixel(60, 50), 0u);
    EXPECT_EQ(doc.copy32.PixelGet(60, 40).c, 0xFF000000u);  // the working copy caught up
    ASSERT_TRUE(undo.PopUndo(doc));
    EXPECT_EQ(Pixel(60, 40), 0u);

    // Length 0: one dab at the point.
    EventFillBrush(context, input, {{30, 90}, {30, 90}}, false, true);
    EXPECT_EQ(undo.Count(), 1);
    EXPECT_EQ(Pixel(30, 90), 0xFF000000u);
    EXPECT_EQ(Pixel(40, 90), 0u);
}

TEST_F(ShapeBrushTest, NothingIsDrawnOrRecordedWhereNoStrokeBelongs) {
    struct Case {
        const char* name;
        int32_t type;
        void (*set)(ShapeBrushTest&);
    };
    const Case cases[] = {
        {"vector layer", kLayerVector, [](ShapeBrushTest&) {}},
        {"text layer", kLayerText, [](ShapeBrushTest&) {}},
        {"locked", kLayer32, [](ShapeBrushTest& t) { t.doc.ActiveLayer()->locked = true; }},
        {"hidden", kLayer32, [](ShapeBrushTest& t) { t.doc.ActiveLayer()->visible = false; }},
        {"no brush record", kLayer32, [](ShapeBrushTest& t) { t.control.stroke.SetInfo(nullptr); }},
        {"fill tool", kLayer32, [](ShapeBrushTest& t) { t.tool.kind = tkFill; }},
        {"edit lock", kLayer32, [](ShapeBrushTest&) { SetEventLocked(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartPen(c.type);
        // StartPen leaves the tool's kind alone, so it is set here; otherwise the fill tool case
        // would leak into the edit lock case and hide what that one tests.
        tool.kind = tkBrush;
        // The change comes after StartPen, which renews the layer and the stroke's brush record
        // and would undo it.
        c.set(*this);
        EventFillBrush(context, input, {{20, 40}, {100, 40}, {100, 90}}, false, false);
        SetEventLocked(false);
        EXPECT_EQ(undo.Count(), 0);
        if (c.type == kLayer32) {
            EXPECT_EQ(Pixel(60, 40), 0u);
        }
        EXPECT_EQ(control.stroke.Count(), 0);
    }
    StartPen();
    // One point is no shape, unlike the same point given twice, which makes a dab.
    EventFillBrush(context, input, {{20, 40}}, false, false);
    EXPECT_EQ(undo.Count(), 0);
}

TEST_F(ShapeBrushTest, AScriptBrushRunsItsClosingPassIntoTheSameStep) {
    StartPen();
    control.normalBrush.SetType(btProgram);
    engine.ScriptHost().SetSourceText(
        "function main(x, y, p) return 1 end\n"
        "function last(x, y, p) bs_rect(100, 100, 6, 6, 0, 0, 255, 255) return 1 end\n");
    EventFillBrush(context, input, {{20, 20}, {40, 20}}, false, true);
    ASSERT_EQ(undo.Count(), 1);
    // The closing pass paints x and y 100 to 105 in opaque blue. The line runs along row 20, so
    // this pixel can only come from the last function.
    EXPECT_EQ(Pixel(102, 102), 0xFF0000FFu);
    ASSERT_TRUE(undo.PopUndo(doc));
    EXPECT_EQ(Pixel(102, 102), 0u);
}

}  // namespace
}  // namespace vuvo
