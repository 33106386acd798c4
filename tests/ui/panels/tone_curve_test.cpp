// The tone curve editor in curve coordinates (y up), drawn on a 256 x 256 image.
#include <gtest/gtest.h>

#include <cmath>

#include "ui/panels/tone_curve.h"

namespace vuvo::panel_test {
namespace {

bool ToneTableIdentity(const CToneCurveData& c) {
    for (int i = 0; i < 256; ++i)
        if (c.Curve(i) != i) return false;
    return true;
}

TEST(ToneCurveTest, Tables) {
    struct Case {
        CPointList points;
        int from, to;  // table[from .. to] equal value
        double value;
    } const cases[] = {
        {{{40, 30}, {255, 255}}, 0, 39, 30},
        {{{0, 0}, {200, 255}}, 200, 255, 255},
        {{{0, 0}, {100, 200}, {255, 255}}, 100, 100, 200},
        // Flat between two equal ends.
        {{{0, 128}, {255, 128}}, 0, 255, 128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points.size() * 1000 + c.from);
        CToneCurveData d;
        d.points = c.points;
        d.UpdateCurve();
        for (int i = c.from; i <= c.to; ++i) EXPECT_NEAR(d.Curve(i), c.value, 0.5) << i;
        for (int i = 0; i < 256; ++i) {
            EXPECT_GE(d.Curve(i), 0.0);
            EXPECT_LE(d.Curve(i), 255.0);
        }
        // Between points the table follows the path and rises with these points.
        for (int i = 1; i < 256; ++i) EXPECT_GE(d.Curve(i) + 1e-9, d.Curve(i - 1)) << i;
    }
    // Points put back at the two corners give exactly the identity.
    CToneCurveData d;
    EXPECT_TRUE(ToneTableIdentity(d));
    d.points = {{0, 0}, {90, 10}, {255, 255}};
    d.UpdateCurve();
    EXPECT_FALSE(ToneTableIdentity(d));
    d.points = {{0, 0}, {255, 255}};
    d.UpdateCurve();
    EXPECT_TRUE(ToneTableIdentity(d));
    EXPECT_EQ(d.Curve(256), 0.0);
    EXPECT_EQ(d.Curve(-1), 0.0);
}

// Where the path overshoots, the table is clamped and the curve is drawn along the graph's edge.
TEST(ToneCurveTest, OvershootClamped) {
    CToneCurveData d;
    // The handles at the two inner points follow the steep chords at the ends, so the path rises above 255.
    d.points = {{0, 0}, {10, 250}, {245, 250}, {255, 0}};
    d.UpdateCurve();
    double top = 0.0;
    for (int i = 10; i < 245; ++i) top = std::max(top, d.Curve(i));
    EXPECT_EQ(top, 255.0);
    CToneCurve editor;
    editor.curves[0] = d;
    CImage32 image(256, 256);
    editor.Draw(&image);
    bool onEdge = false;
    for (int x = 10; x < 245; ++x) onEdge = onEdge || image.PixelGet(x, 0).c == 0xFF000000u;
    EXPECT_TRUE(onEdge);
}

TEST(ToneCurveTest, PressesInsertDragRemove) {
    struct Case {
        int x, y, button;
        size_t points;
        bool dragging;
    } const cases[] = {
        {100, 105, 1, 3, true},   // 5 px off the line, far from points: a new point, dragged
        {100, 105, 2, 2, false},  // the same with the right button: nothing
        {100, 120, 1, 2, false},  // too far from the path
        {2, 1, 1, 2, true},       // on the end point: its drag
        {2, 1, 2, 2, false},      // the end points cannot be removed
        // Just outside the graph along its edge: inserted, then removed by the press's own move.
        {-3, 60, 1, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x * 1000 + c.y * 10 + c.button);
        CToneCurve editor;
        CToneCurveData& m = editor.curves[0];
        if (c.x < 0) {
            m.points = {{0, 0}, {0, 255}, {255, 255}};
            m.UpdateCurve();
        }
        const size_t before = m.points.size();
        editor.OnMouseDown(c.x, c.y, c.button);
        EXPECT_EQ(m.points.size(), c.x < 0 ? before : c.points);
        EXPECT_EQ(editor.dragging, c.dragging);
        if (c.points == 3) {
            EXPECT_EQ(m.points[1].x, c.x);
            EXPECT_EQ(m.points[1].y, c.y);
        }
    }
}

TEST(ToneCurveTest, DragLimits) {
    struct Case {
        int x, y;
        double px, py;
        size_t points;
    } const cases[] = {
        {30, 80, 50, 80, 4},    // left past the left neighbour: stops on its x
        {250, 80, 199, 80, 4},  // right past the right neighbour: one short of it
        {120, 300, 0, 0, 3},    // out of the square: removed
        {120, 90, 120, 90, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x * 1000 + c.y);
        CToneCurve editor;
        CToneCurveData& m = editor.curves[0];
        m.points = {{0, 0}, {50, 60}, {100, 100}, {200, 220}};
        m.UpdateCurve();
        editor.OnMouseDown(100, 100, 1);
        ASSERT_TRUE(editor.dragging);
        ASSERT_EQ(editor.dragIndex, 2);
        editor.OnMouseMove(c.x, c.y, 1);
        ASSERT_EQ(m.points.size(), c.points);
        if (c.points == 4) {
            EXPECT_EQ(m.points[2].x, c.px);
            EXPECT_EQ(m.points[2].y, c.py);
        } else {
            EXPECT_FALSE(editor.dragging);
            editor.OnMouseMove(120, 90, 1);
            EXPECT_EQ(m.points.size(), 3u);
        }
    }
    // An end point dragged out is clamped, never removed.
    CToneCurve editor;
    editor.OnMouseDown(254, 254, 1);
    editor.OnMouseMove(300, 400, 1);
    ASSERT_EQ(editor.curves[0].points.size(), 2u);
    EXPECT_EQ(editor.curves[0].points[1].x, 255);
    EXPECT_EQ(editor.curves[0].points[1].y, 255);
    editor.OnMouseMove(300, 200, 1);
    EXPECT_EQ(editor.curves[0].points[1].y, 200);
    EXPECT_EQ(editor.curves[0].Curve(255), 200);
}

TEST(ToneCurveTest, DrawsActiveCurveAndPoints) {
    CToneCurve editor;
    editor.curves[1].points = {{0, 255}, {255, 0}};
    editor.curves[1].UpdateCurve();
    editor.channel = 1;
    CImage32 image(256, 256);
    editor.Draw(&image);
    // The red curve at full opacity, the master faint; the active curve's end points marked.
    const int row = static_cast<int>(255 - editor.curves[1].Curve(100));
    EXPECT_EQ(image.PixelGet(100, row).c, 0xFFFF0000u);
    // Master, green and blue all lie on the identity, each at opacity 32.
    const TBpp32 faint = image.PixelGet(50, 255 - 50);
    EXPECT_GT(faint.R(), 0x80);
    EXPECT_LT(faint.R(), 0xFF);
    EXPECT_EQ(image.PixelGet(0, 0).c, 0xFFFFFFFFu);  // inside the first point's white core
    EXPECT_EQ(image.PixelGet(2, 2).c, 0xFF000000u);  // its black square
    editor.Init();
    EXPECT_EQ(editor.channel, 0);
    EXPECT_TRUE(ToneTableIdentity(editor.curves[1]));
}

}  // namespace
}  // namespace vuvo::panel_test
