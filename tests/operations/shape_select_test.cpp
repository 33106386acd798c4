/*
 * Checks the commands that change the selection mask: rectangle, ellipse, polygon, wand, colour
 * range and import from a layer. Most tests place a starting selection with SelectBox, which adds
 * no undo step, run a command with a replace, add or subtract mode, and then read mask values,
 * selection type, label and history. A plain rectangle keeps its own selection type; combined,
 * turned or rounded ones count as general shapes. The wand tests also choose through the control
 * whether the layer or the whole canvas is read, and paint straight into the layer's image.
 */
#include "operations/selection/shape_select.h"

#include "engine/material/material.h"
#include "engine/services/vector_services.h"
#include "engine/services/window_services.h"
#include "engine/tool/didud_control.h"
#include "operation_fixture.h"
#include "operations/selection/select_commands.h"
#include "operations/shape/shape_fill.h"
#include "platform/scripted_ui_services.h"
#include "vector/service/vector_object_services.h"

namespace vuvo {
namespace {

class ShapeSelectTest : public OperationTest {};

// The kind is the selection type expected afterwards, and each pixel entry is x, y and the mask
// value there.
struct DragCase {
    const char* name;
    bool ellipse;
    double x, y, w, h;  // reversed drags have negative sides
    int op;
    double angle;
    const char* label;
    int32_t kind;
    std::vector<std::array<int, 3>> pixels;
};

// The starting box covers 50 to 69 in both directions. Adding must keep (60, 60) at 255 and
// replacing must drop it. Subtracting 55 to 59 clears (56, 56) but leaves the corners (50, 50) and
// (69, 69).
TEST_F(ShapeSelectTest, RectanglesAndEllipses) {
    const DragCase cases[] = {
        {"rect", false, 10, 10, 20, 10, kSelectReplace, 0, "Select (Rect)", kSelectRect,
         {{10, 10, 255}, {29, 19, 255}, {30, 19, 0}, {60, 60, 0}}},
        {"rect dragged backwards", false, 30, 20, -20, -10, kSelectReplace, 0, "Select (Rect)", kSelectRect,
         {{10, 10, 255}, {29, 19, 255}, {30, 19, 0}, {9, 10, 0}}},
        {"rect added", false, 10, 10, 20, 10, kSelectAdd, 0, "Select (+Rect)", kSelectShape,
         {{10, 10, 255}, {60, 60, 255}}},
        {"rect subtracted", false, 55, 55, 5, 5, kSelectSubtract, 0, "Select (-Rect)", kSelectShape,
         {{56, 56, 0}, {50, 50, 255}, {69, 69, 255}}},
        {"rect on a turned view", false, 10, 10, 20, 20, kSelectReplace, 0.5, "Select (Rect)", kSelectShape,
         {{20, 20, 255}, {60, 60, 0}}},
        {"ellipse", true, 100, 100, 40, 20, kSelectReplace, 0, "Select (Ellipse)", kSelectShape,
         {{120, 110, 255}, {101, 101, 0}, {60, 60, 0}}},
        {"ellipse backwards", true, 140, 120, -40, -20, kSelectAdd, 0, "Select (+Ellipse)", kSelectShape,
         {{120, 110, 255}, {60, 60, 255}}},
    };
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.name);
        Start(300, 200);
        SelectBox(50, 50, 20, 20);
        // Assigned on every pass, zero included, so the turned view of one case cannot carry over
        // into the next.
        context.viewAngle = c.angle;
        const double vw = std::abs(c.w), vh = std::abs(c.h);
        if (c.ellipse) {
            EventSelectEllipse(context, c.x, c.y, c.w, c.h, vw, vh, c.op);
        } else {
            EventSelectRect(context, c.x, c.y, c.w, c.h, vw, vh, c.op);
        }
        EXPECT_EQ(undo.Count(), 1);
        EXPECT_EQ(LastLabel(), c.label);
        EXPECT_EQ(doc.ActiveSelect()->selectType, c.kind);
        for (const auto& p : c.pixels) EXPECT_EQ(MaskAt(p[0], p[1]), p[2]) << p[0] << "," << p[1];
    }
}

// Replacing can change the mask anywhere on the canvas, so undo needs all of it. Subtracting can
// only change pixels under the shape, so its 20 by 10 box is enough.
TEST_F(ShapeSelectTest, ReplacingRecordsTheCanvasAndCombiningOnlyTheShape) {
    Start(300, 200);
    SelectBox(50, 50, 20, 20);
    EventSelectRect(context, 10, 10, 20, 10, 20, 10, kSelectSubtract);
    ASSERT_NE(undo.NextUndo(), nullptr);
    EXPECT_EQ(undo.NextUndo()->rect, NRECT(10, 10, 20, 10));
    EventSelectRect(context, 10, 10, 20, 10, 20, 10, kSelectReplace);
    EXPECT_EQ(undo.NextUndo()->rect, NRECT(0, 0, 300, 200));
}

TEST_F(ShapeSelectTest, ClickOrShapeOffCanvasClears) {
    Start(300, 200);
    SelectBox(50, 50, 20, 20);
    // A drag without size is a click. It clears the selection even in add mode, which would
    // otherwise keep it.
    EventSelectRect(context, 40, 40, 0, 0, 0, 0, kSelectAdd);
    EXPECT_EQ(LastLabel(), "Select (Clear)");
    EXPECT_EQ(MaskAt(55, 55), 0);
    SelectBox(50, 50, 20, 20);
    // The shape starts at x = 400 on a canvas 300 wide, so replacing leaves nothing selected, the
    // same result as a click.
    EventSelectRect(context, 400, 10, 20, 20, 20, 20, kSelectReplace);
    EXPECT_EQ(undo.Count(), 2);
    EXPECT_EQ(MaskAt(55, 55), 0);
    // Nothing to clear: no step.
    EventSelectEllipse(context, 40, 40, 0, 0, 0, 0, kSelectReplace);
    EXPECT_EQ(undo.Count(), 2);
}

// With rounding on, a plain replacing rectangle no longer counts as kSelectRect, since its corner
// pixel stays outside the mask.
TEST_F(ShapeSelectTest, RoundedCornersLeaveTheCornerOut) {
    Start(300, 200);
    CDidudControl control;
    control.selectRound = true;
    context.control = &control;
    EventSelectRect(context, 10, 10, 40, 40, 40, 40, kSelectReplace);
    EXPECT_EQ(doc.ActiveSelect()->selectType, kSelectShape);
    EXPECT_EQ(MaskAt(10, 10), 0);
    EXPECT_EQ(MaskAt(30, 30), 255);
}

TEST_F(ShapeSelectTest, Polygons) {
    Start(300, 200);
    CPointList triangle = {{10, 10}, {60, 10}, {10, 60}};
    EventSelectPolygon(context, triangle, kSelectReplace);
    EXPECT_TRUE(triangle.empty());
    EXPECT_EQ(LastLabel(), "Select (Polygon)");
    EXPECT_EQ(MaskAt(15, 15), 255);
    EXPECT_EQ(MaskAt(55, 55), 0);
    CPointList square = {{100, 100}, {110, 100}, {110, 110}, {100, 110}};
    EventSelectPolygon(context, square, kSelectAdd);
    EXPECT_EQ(LastLabel(), "Select (+Polygon)");
    // The points span pixels 100 to 110, which is 11, and one pixel of margin on either side gives
    // 13 starting at 99.
    EXPECT_EQ(undo.NextUndo()->rect, NRECT(99, 99, 13, 13));
    EXPECT_EQ(MaskAt(105, 105), 255);
    EXPECT_EQ(MaskAt(15, 15), 255);
    // Too few points enclose nothing: no step, the list still emptied.
    for (CPointList shortList : {CPointList{}, CPointList{{5, 5}}, CPointList{{5, 5}, {50, 50}}}) {
        EventSelectPolygon(context, shortList, kSelectReplace);
        EXPECT_TRUE(shortList.empty());
    }
    EXPECT_EQ(undo.Count(), 2);
    EXPECT_EQ(MaskAt(15, 15), 255);
}

// The control's wandRef picks what the wand reads: 1 is the active layer and 0 is the canvas.
class WandTest : public ShapeSelectTest {
public:
    // Writes to the image directly, without going through a command, so painting adds no undo step
    // and the counts below belong to the selection commands alone.
    void Paint(int x, int y, int w, int h, TBpp32 c) {
        CFillInfo<TBpp32> info;
        info.color = c;
        doc.ActiveLayer()->image32.Fill(&info, x, y, w, h);
    }
    CDidudControl control;
};

// The outer patch covers 20 to 49 and the near colour fills 30 to 34 inside it. The first click
// therefore selects a ring with a hole, and the second adds exactly that hole.
TEST_F(WandTest, LayerRegionExactColourWithSpreadAndOps) {
    Start(300, 200);
    control.wandRef = 1;
    context.control = &control;
    Paint(20, 20, 30, 30, Bpp32(0xFF00FF00));
    Paint(30, 30, 5, 5, Bpp32(0xFF00FE00));  // a near colour is not the same colour
    EventSelectWand(context, 25, 25, kSelectReplace, 0, nullptr);
    EXPECT_EQ(LastLabel(), "Select (Auto)");
    EXPECT_EQ(doc.ActiveSelect()->selectType, kSelectShape);
    EXPECT_EQ(MaskAt(49, 49), 255);
    EXPECT_EQ(MaskAt(32, 32), 0);
    EXPECT_EQ(MaskAt(50, 50), 0);
    EXPECT_FALSE(EventLocked());

    EventSelectWand(context, 32, 32, kSelectAdd, 0, nullptr);
    EXPECT_EQ(LastLabel(), "Select (+Auto)");
    EXPECT_EQ(MaskAt(32, 32), 255);
    EventSelectWand(context, 32, 32, kSelectSubtract, 3, nullptr);
    EXPECT_EQ(LastLabel(), "Select (-Auto)");
    // Growing 30 to 34 by 3 gives 27 to 37, so 27 is the first column removed and 26 the last one
    // kept.
    EXPECT_EQ(MaskAt(27, 32), 0);   // the 5 x 5 patch grown by 3
    EXPECT_EQ(MaskAt(26, 32), 255);
    EXPECT_EQ(undo.Count(), 3);
    // Outside the layer: nothing found, no step.
    EventSelectWand(context, 500, 5, kSelectReplace, 0, nullptr);
    EXPECT_EQ(undo.Count(), 3);
}

// Smoothing may change values along the border, so only a pixel deep inside and one far outside
// are compared.
TEST_F(WandTest, SmoothedEdgesKeepTheInside) {
    Start(300, 200);
    control.wandRef = 1;
    control.wandAA = true;
    context.control = &control;
    Paint(20, 20, 30, 30, Bpp32(0xFF00FF00));
    EventSelectWand(context, 25, 25, kSelectReplace, 0, nullptr);
    EXPECT_EQ(MaskAt(35, 35), 255);
    EXPECT_EQ(MaskAt(100, 100), 0);
    EXPECT_EQ(undo.Count(), 1);
}

TEST_F(WandTest, CanvasSource) {
    Start(300, 200);
    control.wandRef = 0;
    context.control = &control;
    Paint(20, 20, 30, 30, Bpp32(0xFF00FF00));
    EventSelectWand(context, 25, 25, kSelectReplace, 0, nullptr);
    EXPECT_EQ(MaskAt(49, 49), 255);
    EXPECT_EQ(MaskAt(50, 50), 0);
}

// Both patches have the same red, but the second has alpha 0x80. It must be passed over although
// its colour channels match.
TEST_F(WandTest, ColourRangeTakesOnlyOpaquePixels) {
    Start(300, 200);
    control.color = Bpp32(0xFFFF0000);
    context.control = &control;
    Paint(10, 10, 5, 5, Bpp32(0xFFFF0000));
    Paint(40, 40, 5, 5, Bpp32(0x80FF0000));
    EventSelectForeColor(context);
    EXPECT_EQ(LastLabel(), "Select (Range)");
    EXPECT_EQ(MaskAt(12, 12), 255);
    EXPECT_EQ(MaskAt(42, 42), 0);
    EXPECT_EQ(MaskAt(20, 20), 0);
    EXPECT_FALSE(EventLocked());
}

// A progress window that records the bracket the wand puts around its run.
class BracketWindow : public WindowServices {
public:
    // Shown at once, as after a long run.
    void BeginProgress() override {
        ++begins;
        visible = true;
    }
    bool ReportProgress(const CProgressCallbackInfo&) override { return true; }
    void EndProgress() override {
        ++ends;
        visible = false;
    }
    // Keeps the last value only, so a test sees whether cancelling was still possible when the
    // command ended.
    void SetCancelEnabled(bool enabled) override { cancelEnabled = enabled; }
    void ShowProgress() override {}
    bool ProgressVisible() const override { return visible; }
    int begins = 0, ends = 0;
    bool cancelEnabled = false, visible = false;
};

// Begin and end counts must rise together, on a miss as well as on a hit. A window left open after
// a miss would stay up with no command running.
TEST_F(WandTest, TheProgressWindowOpensCancellableAndClosesOnEveryWayOut) {
    BracketWindow window;
    ScopedWindowServices windowScope(&window);
    ScriptedUiServices ui;
    ScopedUiServices uiScope(&ui);
    Start(100, 100);
    control.wandRef = 1;
    context.control = &control;
    Paint(20, 20, 10, 10, Bpp32(0xFF00FF00));
    // A miss: the window opened cancellable and closed, nothing recorded.
    EventSelectWand(context, 500, 5, kSelectReplace, 0, nullptr);
    EXPECT_EQ(window.begins, 1);
    EXPECT_EQ(window.ends, 1);
    // The miss never changes the selection, so cancelling is still enabled when the window closes.
    EXPECT_TRUE(window.cancelEnabled);
    EXPECT_EQ(undo.Count(), 0);
    // A hit: cancelling ends once the selection starts to change.
    EventSelectWand(context, 25, 25, kSelectReplace, 0, nullptr);
    EXPECT_EQ(window.begins, 2);
    EXPECT_EQ(window.ends, 2);
    EXPECT_FALSE(window.cancelEnabled);
    EXPECT_EQ(MaskAt(25, 25), 255);
    EXPECT_FALSE(EventLocked());
}

// The layer as the wand sees it: drawn objects on a vector layer, materials over a 32-bit layer's pixels.
TEST_F(WandTest, LayerSourceSeesVectorObjectsAndMaterials) {
    // Needed before the fill below, which creates a real vector object that the wand can later
    // read as drawn pixels.
    ScopedVectorServices scoped(&TheVectorObjectServices());
    Start(100, 60, kLayerVector);
    control.wandRef = 1;
    context.control = &control;
    EventFillRect(context, 10, 10, 30, 20, 30, 20, Bpp32(0xFF0000FF), 255);
    EventSelectWand(context, 20, 15, kSelectReplace, 0, nullptr);
    EXPECT_EQ(LastLabel(), "Select (Auto)");
    EXPECT_EQ(MaskAt(20, 15), 255);
    // The object covers x 10 to 39 and y 10 to 29, so (39, 29) is its last pixel.
    EXPECT_EQ(MaskAt(39, 29), 255);
    EXPECT_EQ(MaskAt(5, 5), 0);
    EXPECT_EQ(MaskAt(45, 15), 0);

    // Starts over with a bitmap layer, while the control stays attached and still tells the wand
    // to read the layer.
    Start(100, 60);
    CDidudLayer* layer = doc.ActiveLayer();
    layer->materials = std::make_unique<CDidudLayerOverlay>();
    layer->materials->Resize(100, 60);
    CImage32 picture;
    ASSERT_TRUE(picture.Resize(10, 10));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) picture.PixelSetNC(x, y, Bpp32(0xFFFF0000));
    CDidudLayerOverlayProp at;
    at.x = 25;
    at.y = 25;
    ASSERT_TRUE(layer->materials->AddImg(picture, at, true));
    EventSelectWand(context, 25, 25, kSelectReplace, 0, nullptr);
    EXPECT_EQ(MaskAt(25, 25), 255);
    EXPECT_EQ(MaskAt(5, 5), 0) << "the material's pixels differ from the transparent layer around them";
    // The opposite click: starting on the transparent surroundings must select them and stop at
    // the material, so the border holds from both sides.
    EventSelectWand(context, 5, 5, kSelectReplace, 0, nullptr);
    EXPECT_EQ(MaskAt(5, 5), 255);
    EXPECT_EQ(MaskAt(25, 25), 0);
}

// The canvas is empty, so by colour alone the region from (10, 10) is the whole canvas and reaches
// (60, 50). When the selection is read as well, its edge at 40 stops the region and that pixel
// stays unselected.
TEST_F(WandTest, OnTheCanvasTheSelectionEdgesBoundTheRegionWhenAsked) {
    struct Case {
        bool readSelection;
        int outside;
    } cases[] = {{true, 0}, {false, 255}};
    for (const Case& c : cases) {
        Start(100, 60);
        control.wandRef = 0;
        control.wandRefSelection = c.readSelection;
        context.control = &control;
        SelectBox(0, 0, 40, 40);
        EventSelectWand(context, 10, 10, kSelectReplace, 0, nullptr);
        EXPECT_EQ(MaskAt(10, 10), 255) << c.readSelection;
        EXPECT_EQ(MaskAt(60, 50), c.outside) << c.readSelection;
        // Mask and type are reset as a pair; otherwise the type would still announce a selection
        // while the mask is empty.
        Mask().Clear();
        doc.ActiveSelect()->selectType = kSelectNone;
    }
}

// Pixel (5, 5) lies inside the rectangle, the ellipse and the triangle, and is the wand's own
// starting point, so any of these four getting past the lock would show up there.
TEST_F(WandTest, TheLockStopsEveryShape) {
    Start(300, 200);
    context.control = &control;
    SetEventLocked(true);
    CPointList pts = {{1, 1}, {50, 1}, {1, 50}};
    EventSelectRect(context, 1, 1, 20, 20, 20, 20, kSelectReplace);
    EventSelectEllipse(context, 1, 1, 20, 20, 20, 20, kSelectReplace);
    EventSelectPolygon(context, pts, kSelectReplace);
    EventSelectWand(context, 5, 5, kSelectReplace, 0, nullptr);
    EventSelectForeColor(context);
    EXPECT_EQ(undo.Count(), 0);
    EXPECT_EQ(MaskAt(5, 5), 0);
}

}  // namespace
}  // namespace vuvo

namespace vuvo {
namespace {

// The layer's alpha becomes the mask value, so paint with alpha 0x80 gives a half-strength
// selection and not a full one. The earlier box at 100 is gone because this import replaces.
TEST_F(ShapeSelectTest, ImportLayerPixels) {
    Start(300, 200, kLayer32);
    CFillInfo<TBpp32> paint;
    paint.color = Bpp32(0x80123456);
    doc.ActiveLayer()->image32.Fill(&paint, 10, 10, 5, 5);
    SelectBox(100, 100, 5, 5);
    EventSelectImportLayer(context, 0, 0, false, nullptr);
    EXPECT_EQ(LastLabel(), "Select Pixels");
    EXPECT_EQ(MaskAt(12, 12), 0x80);
    EXPECT_EQ(MaskAt(101, 101), 0);
    EXPECT_EQ(doc.ActiveSelect()->selectType, kSelectShape);
    // A bad index records nothing.
    EventSelectImportLayer(context, 5, 0, false, nullptr);
    EXPECT_EQ(undo.Count(), 1);
}

// The old boxes have strength 100, which tells a kept value from a newly written 255. Where a set
// bit meets the old selection, at (11, 11), the result is 255; at (13, 101) no bit is set and 100
// remains.
TEST_F(ShapeSelectTest, ImportingAOneBitLayerByAddKeepsTheOldSelection) {
    Start(300, 200, kLayer1);
    CFillInfo<TBpp1> bits;
    bits.color = TBpp1{1};
    doc.ActiveLayer()->image1.Fill(&bits, 10, 10, 5, 5);
    SelectBox(12, 100, 5, 5, 100);
    SelectBox(11, 11, 1, 1, 100);
    EventSelectImportLayer(context, 0, 0, true, nullptr);
    EXPECT_EQ(MaskAt(11, 11), 255);
    EXPECT_EQ(MaskAt(13, 101), 100);
    // The same import without adding: the old box at row 100 disappears, while (14, 14), the last
    // set bit, is fully selected.
    EventSelectImportLayer(context, 0, 0, false, nullptr);
    EXPECT_EQ(MaskAt(13, 101), 0);
    EXPECT_EQ(MaskAt(14, 14), 255);
}

// The refusal also has to leave the event lock free, or later commands would be turned away.
TEST_F(ShapeSelectTest, ImportOfAVectorLayerDoesNothing) {
    Start(300, 200, kLayerVector);
    EventSelectImportLayer(context, 0, 0, false, nullptr);
    EXPECT_EQ(undo.Count(), 0);
    EXPECT_FALSE(EventLocked());
}

}  // namespace
}  // namespace vuvo
