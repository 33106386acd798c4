/*
 * Draws the six kinds of shape through their fill commands and checks both outcomes: pixels on a
 * bitmap layer, or a named object on a vector layer. Box shapes take a signed drag size plus its
 * absolute size, while polygons, lines and frames take a point list that the command may shorten
 * or empty. On vector layers the commands ask the installed vector services for an object; some
 * tests install a recorder and others the real implementation. Labels and object names are
 * compared in English, so vector tests that read names fix the language first.
 */
#include "operations/shape/shape_fill.h"

#include "engine/services/view_services.h"
#include "engine/text/engine_strings.h"
#include "engine/tool/didud_control.h"
#include "operation_fixture.h"
#include "engine/services/vector_services.h"
#include "vector/object/vector_object.h"
#include "vector/service/vector_object_services.h"

namespace vuvo {
namespace {

constexpr TBpp32 kShapeBlack = Bpp32(0xFF000000);

// Makes objects that keep what the commits give them.
class RecordingShapes : public VectorServices {
public:
    class Object : public CPlainVectorObject {
    public:
        // The list belongs to the RecordingShapes that made the object, and must still exist
        // whenever SetShape is called.
        explicit Object(std::vector<TVectorShape>* list) : shapes(list) {}
        void SetShape(const TVectorShape& shape) override { shapes->push_back(shape); }
        std::vector<TVectorShape>* shapes;
    };
    std::unique_ptr<CVectorObject> NewObject() override { return std::make_unique<Object>(&shapes); }
    std::unique_ptr<CTextContent> NewText() override { return std::make_unique<CPlainTextContent>(); }
    std::vector<TVectorShape> shapes;
};

class ShapeFillTest : public OperationTest {
public:
    void SetUp() override { context.control = &control; }
    // Reads the 32-bit image, so it is meaningful only while the active layer is a 32-bit bitmap
    // layer.
    int Alpha(int x, int y) { return doc.ActiveLayer()->image32.PixelGet(x, y).A(); }
    CDidudControl control;
};

// Object names depend on the current language, which is shared state. The destructor restores it
// even when a failed ASSERT leaves the test early.
struct ShapeLanguageGuard {
    ShapeLanguageGuard() : previous(SLocale()) { SetSLocale(kLanguageEnglish); }
    ~ShapeLanguageGuard() { SetSLocale(previous); }
    int previous;
};

enum class TKind { kRect, kEllipse, kFrameRect, kPolygon, kLine, kFrame };

// Box kinds use x, y, w and h and leave points empty; the other kinds do the reverse. An empty
// alpha list also skips the undo and label checks, so such a case only shows that the call
// returns.
struct ShapeCase {
    const char* name;
    TKind kind;
    double x, y, w, h;
    CPointList points;
    const char* label;
    std::vector<std::array<int, 3>> alpha;  // (x, y, alpha) after the fill
};

// The list is passed by reference because the point commands change it. Width and height keep
// their sign for the drag direction, and the absolute sizes go along separately.
void RunShape(const COperationContext& c, TKind kind, double x, double y, double w, double h, CPointList& pts,
         TBpp32 colour = kShapeBlack) {
    const double vw = std::abs(w), vh = std::abs(h);
    switch (kind) {
        case TKind::kRect: EventFillRect(c, x, y, w, h, vw, vh, colour, 255); break;
        case TKind::kEllipse: EventFillEllipse(c, x, y, w, h, vw, vh, colour, 255); break;
        case TKind::kFrameRect: EventFillFrameRect(c, x, y, w, h, vw, vh, colour, 255); break;
        case TKind::kPolygon: EventFillPolygon(c, pts, colour, 255); break;
        case TKind::kLine: EventFillLine(c, pts, colour, 255); break;
        case TKind::kFrame: EventFillFrame(c, pts, colour, 255); break;
    }
}

// A box from 10 with width 20 fills columns 10 to 29, so column 30 is the first one outside. The
// backwards drag starts at (30, 20) and moves by (-20, -10), which must give the same box.
TEST_F(ShapeFillTest, EveryKindOnABitmapLayer) {
    const ShapeCase cases[] = {
        {"rect", TKind::kRect, 10, 10, 20, 10, {}, "Fill (Rect)", {{10, 10, 255}, {29, 19, 255}, {30, 19, 0}}},
        {"rect backwards", TKind::kRect, 30, 20, -20, -10, {}, "Fill (Rect)",
         {{10, 10, 255}, {29, 19, 255}, {30, 19, 0}, {9, 10, 0}}},
        {"ellipse", TKind::kEllipse, 10, 10, 40, 20, {}, "Fill (Ellipse)", {{30, 20, 255}, {10, 10, 0}}},
        {"ellipse backwards", TKind::kEllipse, 50, 30, -40, -20, {}, "Fill (Ellipse)", {{30, 20, 255}, {10, 10, 0}}},
        {"frame rect", TKind::kFrameRect, 10, 10, 60, 60, {}, "Fill (RectFrame)",
         {{12, 40, 255}, {40, 12, 255}, {40, 40, 0}, {5, 40, 0}}},
        {"frame rect backwards", TKind::kFrameRect, 70, 70, -60, -60, {}, "Fill (RectFrame)",
         {{12, 40, 255}, {40, 12, 255}, {40, 40, 0}, {5, 40, 0}}},
        {"polygon", TKind::kPolygon, 0, 0, 0, 0, {{10, 10}, {60, 10}, {10, 60}}, "Fill (Polygon)",
         {{15, 15, 255}, {55, 55, 0}}},
        {"line", TKind::kLine, 0, 0, 0, 0, {{10, 50}, {90, 50}}, "Fill (Line)", {{50, 50, 255}, {50, 40, 0}}},
        {"line of one point twice", TKind::kLine, 0, 0, 0, 0, {{50, 50}, {50, 50}}, "Fill (Line)", {}},
        {"frame", TKind::kFrame, 0, 0, 0, 0, {{10, 10}, {70, 10}, {70, 70}, {10, 70}, {10, 10}}, "Fill (Frame)",
         {{12, 40, 255}, {40, 40, 0}}},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new document for each case keeps the expected undo count at 1 and lets no earlier
        // shape show through.
        Start(200, 100);
        control.fillAA = true;  // the unturned rectangle stays hard-edged all the same
        // The case table is const and the command may edit its list, so it works on a copy.
        CPointList pts = c.points;
        RunShape(context, c.kind, c.x, c.y, c.w, c.h, pts);
        if (!c.alpha.empty()) {
            EXPECT_EQ(undo.Count(), 1);
            EXPECT_EQ(LastLabel(), c.label);
        }
        for (const auto& p : c.alpha) EXPECT_EQ(Alpha(p[0], p[1]), p[2]) << p[0] << "," << p[1];
    }
}

// The minimum is three points for a polygon or a frame and two for a line. A shorter list is
// consumed by the call even though nothing is drawn.
TEST_F(ShapeFillTest, TooShortPointListsAreEmptiedWithoutAStep) {
    Start(200, 100);
    CPointList two = {{1, 1}, {50, 50}};
    EventFillPolygon(context, two, kShapeBlack, 255);
    EXPECT_TRUE(two.empty());
    CPointList one = {{1, 1}};
    EventFillLine(context, one, kShapeBlack, 255);
    EXPECT_TRUE(one.empty());
    CPointList frame = {{1, 1}, {50, 50}};
    EventFillFrame(context, frame, kShapeBlack, 255);
    EXPECT_TRUE(frame.empty());
    // Three points closing on the first leave two, which enclose nothing.
    CPointList closing = {{10, 10}, {50, 50}, {10, 10}};
    EventFillPolygon(context, closing, kShapeBlack, 255);
    // Only the closing repeat is taken off here. The list passed the first length check with three
    // points, so it is not emptied like the short ones above.
    EXPECT_EQ(closing.size(), 2u);
    EXPECT_EQ(undo.Count(), 0);
}

// Each refusal is undone before the next is tried, and the fill that succeeds at the end shows
// that the flags alone were stopping it.
TEST_F(ShapeFillTest, RefusalsAndErasing) {
    Start(200, 100);
    CPointList none;
    doc.ActiveLayer()->locked = true;
    EventFillRect(context, 10, 10, 20, 20, 20, 20, kShapeBlack, 255);
    doc.ActiveLayer()->locked = false;
    doc.ActiveLayer()->visible = false;
    EventFillRect(context, 10, 10, 20, 20, 20, 20, kShapeBlack, 255);
    doc.ActiveLayer()->visible = true;
    SetEventLocked(true);
    for (TKind k : {TKind::kRect, TKind::kEllipse, TKind::kFrameRect}) RunShape(context, k, 10, 10, 20, 20, none);
    SetEventLocked(false);
    EXPECT_EQ(undo.Count(), 0);
    EXPECT_EQ(Alpha(15, 15), 0);
    EventFillRect(context, 10, 10, 20, 20, 20, 20, kShapeBlack, 255);
    // A colour of zero at full opacity replaces pixels with transparency instead of leaving them.
    // The small box covers 12 to 15, so (13, 13) is cleared while (11, 11) keeps the first fill.
    EventFillRect(context, 12, 12, 4, 4, 4, 4, Bpp32(0), 255);
    EXPECT_EQ(Alpha(13, 13), 0);
    EXPECT_EQ(Alpha(11, 11), 255);
}

// The selection ends at 149 and the rectangle runs from 100 to 299, so only 100 to 149 may be
// painted. The record may extend to the end of the cell holding 149, which is 256, but not into
// the cells after it.
TEST_F(ShapeFillTest, TheSelectionClipsPixelsAndTheRecord) {
    Start(400, 400);
    SelectBox(0, 0, 150, 150);
    EventFillRect(context, 100, 100, 200, 200, 200, 200, kShapeBlack, 255);
    EXPECT_EQ(Alpha(120, 120), 255);
    EXPECT_EQ(Alpha(200, 200), 0);
    ASSERT_NE(undo.NextUndo(), nullptr);
    const NRECT r = undo.NextUndo()->rect;
    EXPECT_LE(r.x + r.w, 256);
    EXPECT_LE(r.y + r.h, 256);
    EXPECT_GE(r.x, 0);
}

TEST_F(ShapeFillTest, VectorLayersGetNamedObjects) {
    RecordingShapes shapes;
    ScopedVectorServices scoped(&shapes);
    const ShapeLanguageGuard english;
    Start(200, 100, kLayerVector);
    CDidudLayer* layer = doc.ActiveLayer();
    // Names take the layer's counter plus one. Raising it to 4 first makes the next object number
    // 5, which shows that the number comes from the counter and not from how many objects exist.
    for (int i = 0; i < 4; ++i) layer->IncVectorCount();
    EventFillRect(context, 30, 20, -20, -10, 20, 10, kShapeBlack, 200);
    ASSERT_EQ(shapes.shapes.size(), 1u);
    EXPECT_EQ(shapes.shapes[0].name, u"5 Rect");
    EXPECT_EQ(shapes.shapes[0].type, kShapeRect);
    // The drag starts at x = 30 with width -20, so the object must receive the left edge, 10.
    EXPECT_EQ(shapes.shapes[0].x, 10.0);
    EXPECT_EQ(shapes.shapes[0].opacity, 200);
    EXPECT_EQ(LastLabel(), "Add (Rect)");

    CPointList none;
    EventFillFrameRect(context, 10, 10, 20, 20, 20, 20, kShapeBlack, 255);
    // The object's name and the undo label differ for this kind: the name says Frame, the label
    // RectFrame.
    EXPECT_EQ(shapes.shapes.back().name, u"6 Frame");
    EXPECT_EQ(LastLabel(), "Add (RectFrame)");
    CPointList tri = {{1, 1}, {30, 1}, {1, 30}, {1, 1}};
    EventFillPolygon(context, tri, kShapeBlack, 255);
    EXPECT_EQ(shapes.shapes.back().name, u"7 Polygon");
    // Four points went in with the last equal to the first; the repeat is dropped and three
    // vertices remain.
    EXPECT_EQ(shapes.shapes.back().points.size(), 3u);
    CPointList line = {{1, 1}, {30, 1}};
    EventFillLine(context, line, kShapeBlack, 255);
    EXPECT_EQ(shapes.shapes.back().name, u"8 Line");
    // Its name is not compared, but the frame still uses number 9, which is why the ellipse below
    // is number 10.
    CPointList frame = {{1, 1}, {30, 1}, {1, 30}};
    EventFillFrame(context, frame, kShapeBlack, 255);
    EXPECT_EQ(LastLabel(), "Add (Frame)");
    EventFillEllipse(context, 1, 1, 10, 10, 10, 10, kShapeBlack, 255);
    EXPECT_EQ(shapes.shapes.back().name, u"10 Ellipse");
    EXPECT_EQ(undo.Count(), 6);
    // A zero-area rectangle or ellipse adds nothing.
    EventFillRect(context, 1, 1, 0, 10, 0, 10, kShapeBlack, 255);
    EventFillEllipse(context, 1, 1, 10, 0, 10, 0, kShapeBlack, 255);
    EXPECT_EQ(undo.Count(), 6);
}

// With the vector level installed, a shape fill makes a real object with the shape's geometry, style and name.
TEST_F(ShapeFillTest, VectorLayersGetRealObjectsWithGeometryStyleAndName) {
    // The real services are in place before the first fill, because that is when the command asks
    // for its object.
    ScopedVectorServices scoped(&TheVectorObjectServices());
    const ShapeLanguageGuard english;
    control.fillAA = true;
    control.fillWidth = 7.0;
    Start(200, 100, kLayerVector);
    CDidudLayer* layer = doc.ActiveLayer();
    std::u16string expected;
    // The object of the given name: each commit names its object with the layer's counter.
    auto newest = [&]() -> CDidudVector* {
        for (int i = 0; i < layer->vectors.count; ++i) {
            auto* v = dynamic_cast<CDidudVector*>(layer->vectors.items[i]->object.get());
            if (v != nullptr && v->prop.name == expected) return v;
        }
        return nullptr;
    };

    EventFillRect(context, 30, 20, -20, -10, 20, 10, Bpp32(0xFF102030), 200);
    expected = u"1 Rect";
    CDidudVector* rect = newest();
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->prop.type, kVectorRect);
    EXPECT_EQ(rect->rect, NRECT(10, 10, 20, 10)) << "a reversed drag makes a normalised box";
    EXPECT_EQ(rect->prop.color, Bpp32(0xFF102030));
    EXPECT_EQ(rect->prop.alpha, 200);
    EXPECT_TRUE(rect->prop.aa);

    EventFillFrameRect(context, 60, 50, -40, -30, 40, 30, kShapeBlack, 255);
    expected = u"2 Frame";
    CDidudVector* frameRect = newest();
    ASSERT_NE(frameRect, nullptr);
    EXPECT_EQ(frameRect->prop.type, kVectorFrameRect);
    EXPECT_EQ(frameRect->rect, NRECT(20, 20, 40, 30));
    // The frame's line width comes from the control's fill width, set to 7 above.
    EXPECT_EQ(frameRect->prop.lineWidth, 7);

    CPointList tri = {{1, 1}, {30, 1}, {1, 30}, {1, 1}};
    // Set just before the polygon, so the flag must be read when the shape is committed.
    control.fillOddEven = true;
    EventFillPolygon(context, tri, kShapeBlack, 128);
    expected = u"3 Polygon";
    CDidudVector* polygon = newest();
    ASSERT_NE(polygon, nullptr);
    EXPECT_EQ(polygon->prop.type, kVectorPolygon);
    ASSERT_EQ(polygon->vertices.size(), 3u) << "the closing repeat is dropped";
    EXPECT_EQ(polygon->vertices[1].x, 30.0);
    EXPECT_TRUE(polygon->prop.oddEven);
    EXPECT_EQ(polygon->prop.alpha, 128);

    CPointList line = {{1, 1}, {30, 5}};
    EventFillLine(context, line, kShapeBlack, 255);
    expected = u"4 Line";
    CDidudVector* drawn = newest();
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->prop.type, kVectorLine);
    EXPECT_EQ(drawn->vertices.size(), 2u);
    EXPECT_EQ(drawn->prop.lineWidth, 7);

    EventFillEllipse(context, 5, 6, 10, 12, 10, 12, kShapeBlack, 255);
    expected = u"5 Ellipse";
    CDidudVector* ellipse = newest();
    ASSERT_NE(ellipse, nullptr);
    EXPECT_EQ(ellipse->prop.type, kVectorEllipse);
    EXPECT_EQ(ellipse->rect, NRECT(5, 6, 10, 12));
    EXPECT_EQ(undo.Count(), 5);

    // The object draws: the layer's own rendering shows the rectangle.
    CImageTile32 out;
    ASSERT_TRUE(out.Resize(200, 100));
    EXPECT_TRUE(layer->RenderObjects(&out, nullptr));
    // This point lies in the rectangle but outside the triangle, whose slanted side is x + y = 31
    // while here the sum is 35. The ellipse ends at x = 15, so it cannot account for the pixel
    // either.
    EXPECT_GT(out.PixelGet(20, 15).A(), 0);
}

// Marks what the commits ask the view to redraw.
class RecordingView : public ViewServices {
public:
    void AddDirty() override { whole = true; }
    void AddDirty(int x, int y, int w, int h) override { rects.push_back(NRECT(x, y, w, h)); }
    void UpdateCanvas(int layerIndex) override { canvas = layerIndex; }
    bool whole = false;
    // Stays -1 until a redraw is asked for, so layer index 0 can be told from no call at all.
    int canvas = -1;
    std::vector<NRECT> rects;
};

// The drag starts at (60, 50) and moves by (-40, -30), so the area to redraw must start at (20,
// 20) with positive sides. Passing the signed size on would give the wrong corner and a negative
// extent.
TEST_F(ShapeFillTest, AFrameRectangleDraggedBackwardsMarksANormalisedArea) {
    RecordingView view;
    context.view = &view;
    Start(200, 100, kLayerVector);
    EventFillFrameRect(context, 60, 50, -40, -30, 40, 30, kShapeBlack, 255);
    EXPECT_EQ(LastLabel(), "Add (RectFrame)");
    EXPECT_EQ(view.canvas, 0);
    ASSERT_EQ(view.rects.size(), 1u);
    EXPECT_EQ(view.rects[0].x, 20);
    EXPECT_EQ(view.rects[0].y, 20);
    EXPECT_GT(view.rects[0].w, 0);
    EXPECT_GT(view.rects[0].h, 0);
}

}  // namespace
}  // namespace vuvo
