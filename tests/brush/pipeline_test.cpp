// The stroke pipeline: stamp spacing, radius and opacity by size and pressure, the lag of the incremental
// call with and without Bezier interpolation, taps, the types a 1-bit layer refuses, restarts, clamping of
// hostile brush values, and two engines stroking in turn.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/brush/brush_fixture.h"

namespace vuvo {
namespace {

using test::BrushDoc;
using test::TPt;

// One stamp as the observer saw it. The whole part of t is the index of the segment being walked,
// and it is negative while the incremental call has too few points for a real segment.
struct Stamp {
    double x, y, r, t;
    int opacity;
    double distance;
};

// Records every stamp the loop offers.
struct Recorder {
    std::vector<Stamp> stamps;
    // The callback captures this, so a recorder must stay at its address, neither copied nor
    // moved, for as long as the engine may still stamp.
    explicit Recorder(CDidudBrush& engine) {
        engine.SetStampObserver([this](const CDidudBrushParam& p, double t) {
            stamps.push_back({p.x, p.y, p.radius, t, p.opacity, p.distance});
        });
    }
};

// Replaces the stroke with two points without drawing anything, so the caller can attach an
// observer first and then choose the range to walk itself.
void Segment(BrushDoc& doc, TPt a, TPt b) {
    doc.stroke.Clear();
    for (TPt p : {a, b}) {
        TStrokePoint s;
        s.x = p.x;
        s.y = p.y;
        s.pressure = p.p;
        doc.stroke.points.push_back(s);
    }
}

TEST(BrushPipeline, StampSpacingFollowsTheRadiusAndType) {
    struct Case {
        TBrushType type;
        double size;
        bool unitStep;
        double radius;
        // The step follows the final radius, not the size. A 20 px pen has radius 10 and steps 0.2
        // * 10 = 2 px, while a 30 px pen has radius 15 and steps 0.02 * 15 = 0.3 px. The airbrush
        // gets 100 / 7 / 2 * 1.4 = 10 and steps 0.2 px.
        double stepPx;
    } cases[] = {
        {btPen, 20.0, false, 10.0, 2.0},       // 20 % of the radius below 15
        {btPen, 30.0, false, 15.0, 0.3},       // 2 % from 15 on
        {btPen, 200.0, false, 100.0, 2.0},
        {btAir, 100.0 / 7.0, false, 10.0, 0.2},  // the airbrush's 1.4 and its 2 %
        {btPen, 20.0, true, 10.0, 0.1},        // unit step: 1 %
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " size " << c.size);
        BrushDoc doc(400, 100);
        doc.Begin(c.type, c.size);
        doc.info.unitStep = c.unitStep;
        Segment(doc, {50, 50}, {350, 50});
        Recorder rec(doc.engine);
        doc.Bind();
        NRECT rect;
        doc.engine.Update(&doc.stroke, rect, doc.info, 0, 1);
        // Guards the loop below, which indexes the first ten stamps.
        ASSERT_GT(rec.stamps.size(), 10u);
        EXPECT_NEAR(rec.stamps[0].r, c.radius, 1e-9);
        EXPECT_NEAR(rec.stamps[0].x, 50.0, 1e-9);
        for (size_t i = 1; i < 10; ++i) EXPECT_NEAR(rec.stamps[i].x - rec.stamps[i - 1].x, c.stepPx, 1e-9);
        // The segment is walked to its end and no further.
        EXPECT_LT(rec.stamps.back().x, 350.0);
        // The last stamp lies at most one step before the end. With a 2 px step the stamps run 50,
        // 52, .. 348, exactly one step short, so the strict comparison needs the small tolerance
        // to pass.
        EXPECT_GT(rec.stamps.back().x, 350.0 - c.stepPx - 1e-9);
    }
}

TEST(BrushPipeline, ShapeModeRestartsTheSpacingAtEveryPoint) {
    for (bool shape : {false, true}) {
        BrushDoc doc(200, 100);
        doc.Begin(btPen, 20.0);  // stamps 2 px apart
        // The 11 px gaps are deliberately no multiple of the 2 px step. Stamps counted from 10
        // stay on even positions and stamps counted from 21 fall on odd ones; with 10 px gaps both
        // modes would give the same picture.
        for (double x : {10.0, 21.0, 32.0}) {
            TStrokePoint p;
            p.x = x;
            p.y = 50;
            p.pressure = 1;
            doc.stroke.points.push_back(p);
        }
        Recorder rec(doc.engine);
        doc.Bind();
        NRECT rect;
        if (shape)
            doc.engine.UpdateShape(&doc.stroke, rect, doc.info, 0, 2);
        else
            doc.engine.Update(&doc.stroke, rect, doc.info, 0, 2);
        // Both place the stamp that crosses point 21 at 22; shape mode then steps on from the point
        // (23, 25, ..), the plain walk from that stamp (24, 26, ..).
        bool fromPoint = false;
        for (const Stamp& st : rec.stamps) fromPoint = fromPoint || std::fabs(st.x - 23.0) < 1e-9;
        EXPECT_EQ(fromPoint, shape);
    }
}

TEST(BrushPipeline, TheFirstStampReportsTheFullSizeBoxWhenTheSizeIsShown) {
    BrushDoc doc(300, 300);
    doc.Begin(btPen, 40.0);
    // With width by pressure, 0.1 shrinks the stamp far below the brush size, so a box taken from
    // the stamp's own radius would fail the check.
    doc.brush.pressWidth = true;
    doc.info.showBrushSize = true;
    NRECT rect;
    doc.Add({150, 150, 0.1}, &rect);
    // half = 20 + 8; the box starts 2 further out and is int(2 * 28 + 4) wide.
    EXPECT_EQ(rect, NRECT(120, 120, 60, 60));
}

TEST(BrushPipeline, RadiusAndOpacityByPressure) {
    struct Case {
        TBrushType type;
        double alpha;
        bool pressTrans;
        bool antialias;
        double pressure;
        double radius;
        // Alpha and pressure do not go through one rounding: 255 * 0.5 * 0.5 + 0.45 = 64.2 would
        // give 64, whereas halving the already truncated 127 gives 63.5 and so 63. The airbrush
        // floors are the pen's times 1.4 (0.1 to 0.14, 0.5 to 0.7), so the floor applies before
        // that factor.
        int opacity;
    } cases[] = {
        {btPen, 1.0, false, true, 1.0, 10.0, 255},
        {btPen, 0.5, false, true, 1.0, 10.0, 127},   // int(127.5 + 0.45)
        {btPen, 1.0, true, true, 0.5, 5.0, 127},
        {btPen, 0.5, true, true, 0.5, 5.0, 63},
        {btPen, 1.0, false, true, 0.0, 0.1, 255},    // radius floor with anti-aliasing
        {btPen, 1.0, false, false, 0.0, 0.5, 255},   // and without
        {btAir, 1.0, false, true, 0.0, 0.14, 255},
        {btAir, 1.0, false, false, 0.0, 0.7, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "alpha " << c.alpha << " pressure " << c.pressure);
        BrushDoc doc;
        doc.Begin(c.type, 20.0);
        doc.brush.pressWidth = true;
        doc.brush.alpha = c.alpha;
        doc.brush.pressTrans = c.pressTrans;
        doc.info.antialias = c.antialias;
        // Attached before the point is added, because the very first point already stamps.
        Recorder rec(doc.engine);
        doc.Add({40, 40, c.pressure});
        ASSERT_FALSE(rec.stamps.empty());
        EXPECT_NEAR(rec.stamps[0].r, c.radius, 1e-9);
        EXPECT_EQ(rec.stamps[0].opacity, c.opacity);
    }
}

TEST(BrushPipeline, SegmentsLagTwoPointsOrThreeWithBezier) {
    for (bool bezier : {false, true}) {
        SCOPED_TRACE(bezier ? "bezier" : "linear");
        BrushDoc doc(300, 100);
        doc.Begin(btPen, 4.0);
        doc.stroke.bezier = bezier;
        Recorder rec(doc.engine);
        for (int n = 1; n <= 8; ++n) {
            // Cleared for every point, so the checks below see just the stamps that this one call
            // produced.
            rec.stamps.clear();
            // Points 30 px apart are 75 steps of 0.4 px (20 % of radius 2), so a walk that carries
            // its spacing across points still begins each segment exactly on its point. Another
            // size or gap could break the check on the front stamp.
            doc.Add({20.0 + 30.0 * (n - 1), 50});
            ASSERT_FALSE(rec.stamps.empty());
            // Zero-based index of the segment drawn after n points. Linear strokes reach segment 0
            // at the third point and Bezier strokes at the fourth; after one point the values are
            // -2 and -3.
            const int segment = n - (bezier ? 4 : 3);
            for (const Stamp& s : rec.stamps) {
                // floor matters for the negative positions: a plain cast truncates towards zero
                // and would turn -0.5 into segment 0.
                EXPECT_EQ(static_cast<int>(std::floor(s.t)), segment) << "after point " << n;
                // Before the first real segment every stamp sits on the first point.
                if (segment < 0) {
                    EXPECT_DOUBLE_EQ(s.x, 20.0);
                }
            }
            if (segment >= 0) {
                EXPECT_DOUBLE_EQ(rec.stamps.front().x, 20.0 + 30.0 * segment);
            }
        }
    }
}

TEST(BrushPipeline, TheIncrementalCallSmoothsThePointItIsAboutToUse) {
    for (bool bezier : {false, true}) {
        BrushDoc doc;
        doc.Begin(btPen, 4.0);
        doc.stroke.bezier = bezier;
        doc.stroke.smooth = true;
        const double ys[] = {10, 40, 10, 40, 10};
        for (double y : ys) {
            TStrokePoint p;
            p.x = 10;
            p.y = y;
            p.pressure = 1;
            // Pushed directly instead of through Add, so the single Update below is the one call
            // that can smooth anything.
            doc.stroke.points.push_back(p);
        }
        doc.Bind();
        NRECT rect;
        doc.engine.Update(&doc.stroke, rect, doc.info, true);
        const int smoothed = bezier ? 2 : 3;  // n - 3 or n - 2
        // The mean uses the raw neighbours. Linear smooths index 3 to (10 + 40 + 10) / 3 = 20,
        // Bezier index 2 to (40 + 10 + 40) / 3 = 30.
        EXPECT_DOUBLE_EQ(doc.stroke.points[smoothed].y, (ys[smoothed - 1] + ys[smoothed] + ys[smoothed + 1]) / 3.0);
        // The point that the other mode would have smoothed must keep its raw value, which catches
        // an index that is off by one.
        EXPECT_DOUBLE_EQ(doc.stroke.points[bezier ? 3 : 2].y, ys[bezier ? 3 : 2]);
    }
}

TEST(BrushPipeline, ATapDrawsOneStampAtThePoint) {
    BrushDoc doc;
    doc.Begin(btPen, 10.0);
    Recorder rec(doc.engine);
    NRECT rect;
    EXPECT_TRUE(doc.Add({70.5, 40.5}, &rect));
    ASSERT_EQ(rec.stamps.size(), 1u);
    EXPECT_DOUBLE_EQ(rec.stamps[0].x, 70.5);
    EXPECT_EQ(doc.layer32.PixelGet(70, 40).c, 0xFF000000u);
    // Nearly 10 px below the centre, well outside the radius of 5.
    EXPECT_EQ(doc.layer32.PixelGet(70, 50).c, 0u);
    EXPECT_TRUE(rect.Inside(70, 40));
    EXPECT_EQ(doc.stroke.rect, rect);
}

TEST(BrushPipeline, TipBrushesStartOnlyWithARealSegment) {
    for (TBrushType type : {btProgram, btBitmap, btBitmapWC}) {
        for (bool bezier : {false, true}) {
            BrushDoc doc;
            doc.Begin(type, 10.0);
            doc.stroke.bezier = bezier;
            Recorder rec(doc.engine);
            // The same lag as for the pen, but these tips draw nothing during the negative
            // segments, where the pen stamps on the first point. The engine must go on reporting a
            // pending first stamp until then.
            const int first = bezier ? 4 : 3;
            for (int n = 1; n < first; ++n) {
                EXPECT_FALSE(doc.Add({10.0 * n, 10}));
                EXPECT_TRUE(rec.stamps.empty());
                EXPECT_TRUE(doc.engine.FirstStamp());
            }
            doc.Add({10.0 * first, 10});
            EXPECT_FALSE(rec.stamps.empty());
        }
    }
}

TEST(BrushPipeline, EmptyRangesAndRestarts) {
    BrushDoc doc;
    doc.Stroke(btPen, 6.0, test::Line({10, 10}, {100, 80}, 8));
    NRECT rect;
    doc.Bind();
    EXPECT_FALSE(doc.engine.Update(&doc.stroke, rect, doc.info, 5, 5));
    EXPECT_TRUE(rect.IsNull());

    // A redraw from the start restarts the stroke: the first stamp sits on the first point again.
    Recorder rec(doc.engine);
    EXPECT_TRUE(doc.engine.Update(&doc.stroke, rect, doc.info, 0, doc.stroke.Count()));
    ASSERT_FALSE(rec.stamps.empty());
    EXPECT_DOUBLE_EQ(rec.stamps[0].x, 10.0);
    // A distance of zero shows that nothing is carried over from the full stroke drawn above with
    // the same engine.
    EXPECT_DOUBLE_EQ(rec.stamps[0].distance, 0.0);
}

TEST(BrushPipeline, TypesRefusedOnlyByOneBitLayers) {
    for (int type = 0; type <= 17; ++type) {
        // These are raw enumeration values, so inserting or reordering brush types changes which
        // tools the list refers to.
        const bool refused = type == 2 || type == 5 || type == 14 || type == 15 || type == 16;
        EXPECT_EQ(CDidudBrush::Enabled(type, 1), !refused) << type;
        EXPECT_TRUE(CDidudBrush::Enabled(type, 8)) << type;
        EXPECT_TRUE(CDidudBrush::Enabled(type, 32)) << type;
    }
}

TEST(BrushPipeline, HostileBrushValuesAreClamped) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    {  // a giant size: no disc beyond the fill limit
        BrushDoc doc;
        doc.Begin(btAir, 1e300);
        doc.info.width = 1e300;
        Recorder rec(doc.engine);
        doc.Add({50, 50});
        // The size is clamped, not refused: the tap still gives its one stamp.
        ASSERT_EQ(rec.stamps.size(), 1u);
        EXPECT_LE(rec.stamps[0].r, CDidudBrush::kMaxRadius);
    }
    {  // sizes that are not numbers
        BrushDoc doc;
        doc.Begin(btPen, 10.0);
        doc.info.width = nan;
        doc.brush.pressWidth = true;
        doc.brush.minR = nan;
        doc.brush.control = nan;
        doc.brush.alpha = inf;
        Recorder rec(doc.engine);
        doc.Add({50, 50});
        ASSERT_FALSE(rec.stamps.empty());
        // Any comparison with NaN is false, so the two radius checks also prove that the result is
        // a number.
        EXPECT_GE(rec.stamps[0].r, CDidudBrush::kMinRadius);
        EXPECT_LE(rec.stamps[0].r, CDidudBrush::kMaxRadius);
        // Converting an infinite double to int is undefined in C++, so the opacity has to be
        // limited before the conversion, not after it.
        EXPECT_GE(rec.stamps[0].opacity, 0);
        EXPECT_LE(rec.stamps[0].opacity, 255);
    }
    {  // a segment a billion pixels long at the finest spacing ends after a bounded number of stamps
        BrushDoc doc;
        doc.Begin(btPen, 0.2);
        doc.info.unitStep = true;
        // At 1 % of radius 0.1 the step is 0.001 px, so without a bound this segment would ask for
        // about 1e12 stamps.
        Segment(doc, {10, 10}, {1e9, 10});
        int stamps = 0;
        doc.engine.SetStampObserver([&](const CDidudBrushParam&, double) { ++stamps; });
        doc.Bind();
        NRECT rect;
        doc.engine.Update(&doc.stroke, rect, doc.info, 0, 1);
        EXPECT_LE(stamps, CDidudBrush::kMaxStampsPerSegment + 1);
    }
    {  // positions that are not numbers end the call without drawing
        BrushDoc doc;
        doc.Begin(btPen, 10.0);
        Segment(doc, {nan, 10}, {inf, 10});
        doc.Bind();
        NRECT rect;
        EXPECT_FALSE(doc.engine.Update(&doc.stroke, rect, doc.info, 0, 2));
        // The false result alone would not rule out a stray write, so the stroke buffer must have
        // no allocated area either.
        EXPECT_TRUE(doc.strokeA.AllocatedRect().IsNull());
    }
    {  // an edge width beyond 100 leaves the inner disc empty; a dot size beyond 3 paints 3 x 3 blocks
        BrushDoc doc;
        doc.Begin(btEdge, 20.0);
        doc.brush.prop.value[0] = 1000;
        doc.Add({50, 50});
        EXPECT_EQ(doc.strokeA.PixelGet(50, 50).c, 255);
        EXPECT_TRUE(doc.strokeB.AllocatedRect().IsNull());

        BrushDoc dots(40, 40, 8);
        dots.Begin(btDot, 1.0);
        dots.engine.SetType(btDot);
        dots.brush.dotSize = 50;
        // Three points in one place are what a linear stroke needs to reach its first real
        // segment. The block capped at 3 covers 10 to 12, hence the checks at 12 and 13.
        dots.Add({10, 10});
        dots.Add({10, 10});
        dots.Add({10, 10});
        EXPECT_EQ(dots.layer8.PixelGet(12, 12).c, 255);
        EXPECT_EQ(dots.layer8.PixelGet(13, 12).c, 0);
    }
}

TEST(BrushPipeline, TwoDocumentsStrokeInTurnWithoutDisturbingEachOther) {
    const auto pointsA = test::Line({10, 10, 0.3}, {150, 100, 1.0}, 12);
    const auto pointsB = test::Line({150, 10, 1.0}, {10, 110, 0.2}, 12);
    BrushDoc alone(160, 120);
    alone.brush.pressWidth = true;
    alone.Stroke(btPen, 12.0, pointsA);

    BrushDoc a(160, 120), b(160, 120);
    a.brush.pressWidth = b.brush.pressWidth = true;
    a.Begin(btPen, 12.0);
    // A different type, size and path, so any state shared between the engines would show up in
    // the first document's pixels.
    b.Begin(btBlur, 30.0);
    for (size_t i = 0; i < pointsA.size(); ++i) {
        a.Add(pointsA[i]);
        b.Add(pointsB[i]);
    }
    // Repeating the last point flushes the lagging segments: twelve points draw up to segment 9,
    // and the real ones end at 10. The result has to match what Stroke drew for the lone document.
    for (int i = 0; i < 3; ++i) {
        a.Add(pointsA.back());
        b.Add(pointsB.back());
    }
    // The blur document is there to interfere and is not compared itself. The assertion stops at
    // the first differing pixel instead of reporting up to 19200 of them.
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 160; ++x) ASSERT_EQ(a.layer32.PixelGet(x, y).c, alone.layer32.PixelGet(x, y).c) << x << "," << y;
}

}  // namespace
}  // namespace vuvo
