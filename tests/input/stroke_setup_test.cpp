// What a stroke is set up with: the stroke filter and the brush engine's type, erase mode and pattern
// source for the tool.
#include "tests/input/input_fixture.h"

#include "engine/brush_info/stroke_material.h"

namespace vuvo::input_test {
namespace {

// A ruler that is on and leaves points where they are.
class CPassRuler : public IStrokeRuler {
public:
    // Reporting true is enough to make the stroke count as ruled; Map leaves both coordinates
    // alone, so only the filter settings can change.
    bool Applies() const override { return true; }
    void Begin(double, double) override {}
    bool Map(double*, double*) override { return true; }
};

class StrokeSetupTest : public InputTest {
public:
    void BeginAt(double x, double y) {
        TStrokeSample s;
        s.x = x;
        s.y = y;
        // ASSERT_TRUE returns from this helper only. If the start is refused, the failure is
        // recorded and the calling test still runs its own checks.
        ASSERT_TRUE(event.brush.BeginStroke(nullptr, TStrokeSource::Mouse, s));
    }
};

TEST_F(StrokeSetupTest, StrokeFilterFollowsToolBrushRulerAndLatency) {
    struct Case {
        const char* name;
        // Changes the fixture for one row; the fields after it are the filter settings expected
        // once the stroke has begun.
        void (*arrange)(StrokeSetupTest&);
        int correction;
        int64_t timeLimit;
        double distanceLimit;
        bool keepDuplicates;
        bool smooth;
    };
    // Static, so that a lambda without captures can name it and still convert to the function
    // pointer in Case.
    static CPassRuler ruler;
    const Case cases[] = {
        {"pen, panel correction 0", [](StrokeSetupTest&) {}, 0, 25, 1.0, true, true},
        {"dot pen", [](StrokeSetupTest&) { DidudTool().SetBrushDot(); }, 0, 0, 1.0, false, true},
        {"brush -1, panel 5",
         [](StrokeSetupTest& t) {
             // A brush correction of -1 defers to the panel, hence 5. In the next row the brush
             // has its own 3, which wins over the panel's 5.
             t.control.BrushNormal()->correction = -1;
             t.control.correction = 5;
         },
         5, 25, 1.0, true, true},
        {"brush 3, panel 5",
         [](StrokeSetupTest& t) {
             t.control.BrushNormal()->correction = 3;
             t.control.correction = 5;
         },
         3, 25, 1.0, true, true},
        {"brush ruler",
         [](StrokeSetupTest& t) {
             t.control.BrushNormal()->correction = 3;
             // With a ruler on, the brush's correction of 3 is ignored and smoothing is off, so
             // the points are left as the ruler gives them.
             t.event.SetStrokeRuler(&ruler);
         },
         0, 25, 1.0, true, false},
        {"low latency, pen near",
         [](StrokeSetupTest& t) {
             // Low latency drops both the time and the distance limit, but only with the pen near.
             // The last row merely opens the tablet and keeps 25 and 1.0.
             t.control.lowLatency = true;
             t.PenNear();
         },
         0, 0, 0.0, true, true},
        {"low latency, pen away",
         [](StrokeSetupTest& t) {
             t.control.lowLatency = true;
             t.tablet.open = true;
         },
         0, 25, 1.0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DidudTool() = CDidudTool{};
        Start(kLayer32);
        // A ruler still set from its own row would turn smoothing off in the low latency rows, so
        // it is cleared before each arrange.
        event.SetStrokeRuler(nullptr);
        tablet = CTablet{};
        control.lowLatency = false;
        c.arrange(*this);
        BeginAt(100, 100);
        // BeginStroke leaves the filter settings in the control's stroke, which is where the test
        // reads them.
        const CBrushStroke& s = control.stroke;
        EXPECT_EQ(s.correction, c.correction);
        EXPECT_EQ(s.timeLimit, c.timeLimit);
        EXPECT_EQ(s.distanceLimit, c.distanceLimit);
        EXPECT_EQ(s.keepDuplicates, c.keepDuplicates);
        EXPECT_EQ(s.smooth, c.smooth);
        EXPECT_FALSE(s.bezier);
        // Closes the row without a record, so the next BeginStroke does not meet an open stroke.
        event.brush.CancelStroke(nullptr);
    }
}

TEST_F(StrokeSetupTest, BrushMethodFollowsTheToolAndTheErasingSample) {
    static const CImage32 pattern;
    struct Case {
        const char* name;
        void (*arrange)(StrokeSetupTest&);
        // The sign marks the end of the pen: a negative altitude is the tail and asks for erasing.
        double altitude;
        bool result;
        TBrushType type;
        bool erase;
        bool stampPattern = false;  // the pattern brush reads the stamp tool's images, not the brush's tip
    };
    // The eraser tool gives btErase with the erase mode off. A pen tail turns the mode on and may
    // change the type as well: a pen stays btPen, a dot becomes btDotErase, and stamp and blur
    // fall back to btErase.
    const Case cases[] = {
        {"eraser", [](StrokeSetupTest&) { DidudTool().SetBrushEraser(); }, 1.0, true, btErase, false},
        {"dot", [](StrokeSetupTest&) { DidudTool().SetBrushDot(); }, 1.0, true, btDot, false},
        {"dot, pen tail", [](StrokeSetupTest&) { DidudTool().SetBrushDot(); }, -1.0, true, btDotErase, true},
        {"stamp", [](StrokeSetupTest&) { DidudTool().SetBrushStamp(); }, 1.0, true, btStamp, false},
        {"stamp with a pattern",
         [](StrokeSetupTest& t) {
             DidudTool().SetBrushStamp();
             // The stamp tool becomes a pattern brush when the mode is 1 and an image is set; the
             // plain stamp row has neither and stays btStamp.
             t.control.stampMode = 1;
             t.control.stampImage32 = &pattern;
         },
         1.0, true, btPattern, false, true},
        {"stamp, pen tail", [](StrokeSetupTest&) { DidudTool().SetBrushStamp(); }, -1.0, true, btErase, true},
        {"blur, pen tail", [](StrokeSetupTest& t) { t.control.BrushNormal()->SetBlur(); }, -1.0, true, btErase, true},
        {"finger, transparent colour",
         [](StrokeSetupTest& t) {
             t.control.BrushNormal()->SetFinger();
             // The transparent colour erases even with the pen's front end, since the altitude in
             // this row is positive.
             t.control.transparentColor = true;
         },
         1.0, true, btErase, true},
        {"watercolour", [](StrokeSetupTest& t) { t.control.BrushNormal()->SetWC(); }, 1.0, true, btWC, false},
        {"pen, pen tail", [](StrokeSetupTest&) {}, -1.0, true, btPen, true},
        {"selection pen", [](StrokeSetupTest&) { DidudTool().SetSelectPen(); }, 1.0, true, btPen, false},
        {"fill tool", [](StrokeSetupTest&) { DidudTool().SetFillRect(); }, 1.0, false, kBrushTypeNone, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DidudTool() = CDidudTool{};
        Start(kLayer32);
        // The blur, finger and watercolour rows change this same brush, so it goes back to a pen
        // first.
        control.BrushNormal()->SetPen();
        control.transparentColor = false;
        control.stampMode = 0;
        control.stampImage32 = nullptr;
        // Type and erase mode start from neutral values, so a result left over from the previous
        // row cannot pass. The fill tool row is refused and expects to find exactly these values.
        event.brush.engine.SetType(kBrushTypeNone);
        event.brush.engine.SetEraseMode(false);
        c.arrange(*this);
        TStrokePoint p;
        p.altitude = c.altitude;
        EXPECT_EQ(event.brush.SetBrushMethod(&p), c.result);
        EXPECT_EQ(event.brush.engine.Type(), c.type);
        EXPECT_EQ(event.brush.engine.EraseMode(), c.erase);
        // Set at every start: a stroke after a stamp pattern reads its tip again.
        if (c.result) {
            EXPECT_EQ(event.brush.engine.PatternSource(), c.stampPattern ? CDidudBrush::TPatternSource::kStampImage
                                                                         : CDidudBrush::TPatternSource::kTip);
        }
    }
}

TEST_F(StrokeSetupTest, StrokeBindsTheRecordOfTheTool) {
    struct Case {
        // Pointers to members let the table name a tool setter and a brush record without a lambda
        // for each row.
        void (CDidudTool::*set)();
        CBrushInfo CDidudControl::*record;  // null: the brush list's current brush
    };
    const Case cases[] = {
        {&CDidudTool::SetBrushNormal, nullptr},
        {&CDidudTool::SetBrushEraser, &CDidudControl::eraserBrush},
        {&CDidudTool::SetBrushStamp, &CDidudControl::patternBrush},
        {&CDidudTool::SetSelectPen, nullptr},
    };
    for (const Case& c : cases) {
        (DidudTool().*c.set)();
        const CBrushInfo* expected = c.record ? &(control.*c.record) : control.BrushNormal();
        // Addresses are compared, not contents: the stroke must use the control's own record
        // rather than a copy. The selection pen shares the normal brush's record.
        EXPECT_EQ(event.brush.BindStroke(), expected);
        EXPECT_EQ(control.stroke.Info(), expected);
    }
    DidudTool().SetBrushDot();
    control.dotSize = 3;
    // For the dot pen the size comes from the control, so a dotSize of 3 set there shows up in the
    // bound record.
    EXPECT_EQ(event.brush.BindStroke()->dotSize, 3);
}

// The engine stamps with the tips of the brush the stroke is bound to, the eraser's (none) included.
TEST_F(StrokeSetupTest, StrokeHandsTheBrushTipsToTheEngine) {
    CStrokeMaterialMulti tips;
    CBrushInfo bitmap;
    bitmap.SetBitmap();
    bitmap.tips = &tips;
    control.SetBrushNormal(&bitmap);
    BeginAt(10, 10);
    EXPECT_EQ(event.brush.engine.TipSet(), &tips);
    // The first stroke is ended before the tool changes, so the second half starts with none open.
    event.brush.CancelStroke(nullptr);
    DidudTool().SetBrushEraser();
    TStrokePoint p;
    ASSERT_TRUE(event.brush.SetBrushMethod(&p));
    // The tips set by the first stroke must be replaced by null here, not left for the eraser to
    // stamp with.
    EXPECT_EQ(event.brush.engine.TipSet(), nullptr) << "the eraser's record has no tips";
}

}  // namespace
}  // namespace vuvo::input_test
