// Polygon entry, the cancels, the double click and the text pop-up, the canvas commands, the view commands
// and the floating transform's drags.
#include <cmath>
#include <numbers>

#include "engine/brush_info/brush_info.h"
#include "engine/geometry/layer_geometry.h"
#include "engine/material/material.h"
#include "operations/material/material_ops.h"
#include "engine/tool/didud_control.h"
#include "engine/tool/didud_tool.h"
#include "operations/shape/shape_fill.h"
#include "input/route/rubber_band.h"
#include "route_fixture.h"
#include "vector/object/vector_object.h"
#include "view/floating/floating.h"
#include "view/view.h"

namespace vuvo::input_test {
namespace {

using P = CVector2<double>;

TEST_F(RouteTest, PolygonEntryCollectsClicksAndFinishesOnDoubleClick) {
    DidudTool().SetSelectPolygon();
    MarkHistory();
    Play(Click(20, 20) + Click(120, 20) + Click(70, 100));
    EXPECT_EQ(event.polygon, (std::vector<P>{{20, 20}, {120, 20}, {70, 100}}));
    EXPECT_EQ(Growth(), 0);
    // The double click hands exactly the three points over; its trailing press and release add nothing.
    EXPECT_EQ(Play({{TAct::Double, 70, 100}, {TAct::Down, 70, 100}, {TAct::Up, 70, 100}}), 0x220);
    EXPECT_EQ(Growth(), 1);
    EXPECT_TRUE(event.polygon.empty());
    EXPECT_EQ(MaskAt(70, 30), 255);
    EXPECT_EQ(MaskAt(25, 90), 0);
    // The next click starts a new outline.
    Play(Click(10, 150));
    EXPECT_EQ(event.polygon, (std::vector<P>{{10, 150}}));
}

TEST_F(RouteTest, PolygonEntryKeys) {
    DidudTool().SetFillPolygon();
    MarkHistory();
    Play(Click(20, 20) + Click(120, 20) + Click(70, 100) + Click(10, 10));
    Play({Key(kVkBack), KeyUp(kVkBack)});
    EXPECT_EQ(event.polygon, (std::vector<P>{{20, 20}, {120, 20}, {70, 100}}));
    Play({Key(kVkEscape), KeyUp(kVkEscape)});
    EXPECT_TRUE(event.polygon.empty());
    EXPECT_EQ(Growth(), 0);
    // Enter finishes; so does a right press, without a pop-up.
    Play(Click(20, 20) + Click(120, 20) + Click(70, 100));
    EXPECT_EQ(Play({Key(kVkReturn), KeyUp(kVkReturn)}), 0x11);
    EXPECT_EQ(LastLabel(), "Fill (Polygon)");
    Play(Click(20, 150) + Click(120, 150) + Click(70, 190));
    EXPECT_EQ(Play({{TAct::RightDown, 70, 190}, {TAct::RightUp, 70, 190}}), 0x11);
    EXPECT_EQ(Growth(), 2);
    EXPECT_EQ(Pixel(70, 160), MakeBpp32(255, 0, 0, 0).c);
}

TEST_F(RouteTest, TooFewPointsAndClosingClick) {
    DidudTool().SetFillFrame();
    MarkHistory();
    // Two points make no frame: the list is dropped without a record.
    Play(Clicks({{20, 20}, {120, 20}}));
    EXPECT_EQ(Growth(), 0);
    EXPECT_TRUE(event.polygon.empty());
    // A click back on the first point closes the frame.
    Play(Click(20, 20) + Click(120, 20) + Click(70, 100) + Click(21, 21));
    EXPECT_EQ(Growth(), 1);
    EXPECT_EQ(LastLabel(), "Fill (Frame)");
    EXPECT_TRUE(event.polygon.empty());
}

TEST_F(RouteTest, BrushPolylineShapeModes) {
    struct Case {
        int64_t mode;
        std::vector<TAct> script;
        int x, y;  // a pixel the shape's outline crosses
    };
    const Case cases[] = {
        {lmPolyline, Clicks({{20, 50}, {100, 50}, {100, 150}}), 100, 100},
        {lmPolygon, Clicks({{20, 50}, {100, 50}, {100, 150}}), 60, 100},
        {lmRectangle, Drag(20, 20, 120, 80), 20, 50},
        {lmEllipse, Drag(20, 20, 120, 80), 70, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Start(kLayer32);
        control.lineMode = c.mode;
        MarkHistory();
        EXPECT_EQ(Play(c.script), 0x11);
        EXPECT_EQ(Growth(), 1);
        EXPECT_EQ(LastLabel(), "Brush (Shape)");
        EXPECT_EQ(Pixel(c.x, c.y), MakeBpp32(255, 0, 0, 0).c);
    }
}

TEST_F(RouteTest, EscDuringMoveDragsRestoresAndRecordsNothing) {
    Play(Drag(20, 100, 80, 100));
    const std::vector<uint32_t> before = Pixels();
    DidudTool().SetMove();
    SelectBox(0, 90, 50, 20);
    MarkHistory();
    Play({{TAct::Down, 30, 100}, {TAct::Move, 30, 120}, {TAct::Move, 31, 130}});
    // The ants follow the lifted pixels; with Shift along the larger axis only.
    EXPECT_EQ(event.SelectMoveX(), 1.0);
    EXPECT_EQ(event.SelectMoveY(), 30.0);
    Play({Key(kVkShift), {TAct::Move, 31, 130}});
    EXPECT_EQ(event.SelectMoveX(), 0.0);
    EXPECT_EQ(event.SelectMoveY(), 30.0);
    Play({KeyUp(kVkShift), Key(kVkEscape), {TAct::Up, 31, 130}});
    EXPECT_EQ(event.SelectMoveY(), 0.0);
    EXPECT_EQ(Growth(), 0);
    EXPECT_TRUE(Pixels() == before);
    EXPECT_FALSE(view.floating->MoveMode());
    // A layer drag ended by a reset leaves no offset behind and nothing is committed at the release.
    event.OnEvent(nullptr, EvSelectClear);
    MarkHistory();
    Play({KeyUp(kVkEscape), {TAct::Down, 100, 100}, {TAct::Move, 120, 110}});
    EXPECT_NE(LayerMovingX(*doc.ActiveLayer()), 0.0);
    event.InitStates(true);
    for (int i = 0; i < doc.layers.count; ++i) {
        EXPECT_EQ(LayerMovingX(*doc.LayerAt(i)), 0.0);
        EXPECT_EQ(LayerMovingY(*doc.LayerAt(i)), 0.0);
    }
    Play({{TAct::Up, 120, 110}});
    EXPECT_EQ(Growth(), 0);
    EXPECT_TRUE(Pixels() == before);
}

TEST_F(RouteTest, LassoDoubleClickClearsAndSwallowsTheNextClick) {
    DidudTool().SetSelectRope();
    event.OnEvent(nullptr, EvSelectAll);
    MarkHistory();
    EXPECT_EQ(Play({{TAct::Double, 50, 50}}), 0x220);
    EXPECT_EQ(LastLabel(), "Select (Clear)");
    EXPECT_EQ(MaskAt(50, 50), 0);
    // The press and release that follow the double click start no lasso.
    Play({{TAct::Down, 50, 50}, {TAct::Move, 150, 50}, {TAct::Move, 150, 150}, {TAct::Up, 150, 150}});
    EXPECT_EQ(Growth(), 1);
}

TEST_F(RouteTest, TextPopupKeepsTheFollowingReleaseFromAddingText) {
    DidudTool().SetText();
    EXPECT_TRUE(event.CanAddText(50, 50));
    event.SetAfterTextPopup();
    EXPECT_FALSE(event.CanAddText(50, 50));
    Play(Click(50, 50));
    EXPECT_FALSE(event.CanAddText(50, 50));
    // The next real press clears it.
    Play(Click(50, 50));
    EXPECT_TRUE(event.CanAddText(50, 50));
    // Not with a key held, on a locked layer, or for another tool.
    keys.SetKeyDown(kVkShift, true);
    event.OnKeyDown(nullptr, kVkShift);
    EXPECT_FALSE(event.CanAddText(50, 50));
    event.ClearKeyState(nullptr);
    doc.ActiveLayer()->locked = true;
    EXPECT_FALSE(event.CanAddText(50, 50));
    doc.ActiveLayer()->locked = false;
    DidudTool().SetFillRect();
    EXPECT_FALSE(event.CanAddText(50, 50));
}

TEST_F(RouteTest, CommandsAndEyedropper) {
    MarkHistory();
    EXPECT_EQ(event.OnEvent(nullptr, EvSelectAll), 0);
    EXPECT_EQ(MaskAt(199, 199), 255);
    EXPECT_NE(event.OnEvent(nullptr, EvFillSelected), 0);
    EXPECT_EQ(Pixel(100, 100), MakeBpp32(255, 0, 0, 0).c);
    EXPECT_EQ(Growth(), 2);
    // Refused while a drag runs.
    DidudTool().SetSelectRect();
    Play({{TAct::Down, 10, 10}});
    EXPECT_EQ(event.OnEvent(nullptr, EvSelectClear), 0);
    EXPECT_EQ(MaskAt(199, 199), 255);
    Play({{TAct::Up, 10, 10}});
    // The eyedropper takes the colour under the point, nothing outside the canvas.
    control.SetColor(MakeBpp32(255, 0, 255, 0));
    EXPECT_EQ(event.DoSpoit(-1, 5), 0);
    EXPECT_EQ(event.DoSpoit(200, 5), 0);
    EXPECT_EQ(control.Color().c, MakeBpp32(255, 0, 255, 0).c);
    EXPECT_EQ(event.DoSpoit(50.7, 50.2), 0x1000);
    EXPECT_EQ(control.Color().c, MakeBpp32(255, 0, 0, 0).c);
    // With the right-button option the right button of any tool takes the colour; without it a brush's
    // right click draws nothing.
    event.OnEvent(nullptr, EvSelectClear);
    DidudTool().SetBrushNormal();
    control.SetColor(MakeBpp32(255, 0, 255, 0));
    Play({{TAct::RightDown, 10, 10}, {TAct::RightUp, 10, 10}});
    EXPECT_EQ(control.Color().c, MakeBpp32(255, 0, 255, 0).c);
    system.rightSpoit = true;
    EXPECT_EQ(Play({{TAct::RightDown, 10, 10}, {TAct::RightUp, 10, 10}}), 0x1000);
    EXPECT_EQ(control.Color().c, MakeBpp32(255, 0, 0, 0).c);
}

TEST_F(RouteTest, RubberBands) {
    using K = TRubberBand::Kind;
    // A selection box in window pixels, while the button is held; none after the release.
    DidudTool().SetSelectRect();
    view.info->SetZoom(2.0);
    view.info->SetView(0.0, 0.0);
    double ix = 0, iy = 0;
    view.ClientToImage(20, 20, &ix, &iy);
    Play({{TAct::Down, 20, 20}, {TAct::Move, 80, 60}});
    TRubberBand band = RubberBandOf(event);
    ASSERT_EQ(band.kind, K::Polygon);
    ASSERT_EQ(band.points.size(), 4u);
    EXPECT_NEAR(band.points[0].x, 20, 1e-9);
    EXPECT_NEAR(band.points[0].y, 20, 1e-9);
    EXPECT_NEAR(band.points[2].x, 80, 1e-9);
    EXPECT_NEAR(band.points[2].y, 60, 1e-9);
    Play({{TAct::Up, 80, 60}});
    EXPECT_EQ(RubberBandOf(event).kind, K::None);
    // Point entry: from the points so far on to the pointer, also between clicks.
    view.info->SetZoom(1.0);
    DidudTool().SetFillPolygon();
    Play(Click(10, 10) + Click(50, 10));
    event.OnMouseMove(nullptr, ButtonLeft, 70, 90, 1.0);
    band = RubberBandOf(event);
    EXPECT_EQ(band.kind, K::Polyline);
    EXPECT_EQ(band.points, (std::vector<P>{{10, 10}, {50, 10}, {70, 90}}));
    // The gradation's line.
    Play({Key(kVkEscape), KeyUp(kVkEscape)});
    DidudTool().SetGrad();
    Play({{TAct::Down, 10, 100}, {TAct::Move, 150, 100}});
    band = RubberBandOf(event);
    EXPECT_EQ(band.kind, K::Line);
    EXPECT_EQ(band.points, (std::vector<P>{{10, 100}, {150, 100}}));
}

TEST_F(RouteTest, ViewRotateSteps) {
    struct Case {
        double from;
        int step;
        bool right, mirrored;
        double to;
    };
    const Case cases[] = {
        {0, 30, true, false, 30}, {45, 30, true, false, 60}, {45, 30, false, false, 30},
        {60, 30, true, false, 90}, {0, 30, true, true, 330},  {350, 30, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        view.info->SetRot(c.from * std::numbers::pi / 180.0);
        view.info->mirrorX = c.mirrored ? -1.0 : 1.0;
        EXPECT_EQ(event.OnViewRotate(nullptr, c.right, c.step), 0x200010);
        EXPECT_NEAR(view.info->rot * 180.0 / std::numbers::pi, c.to, 1e-9);
    }
}

TEST_F(RouteTest, ViewRotationDragAndReset) {
    DidudTool().SetViewRot();
    MarkHistory();
    // A quarter turn about the window centre; Esc in a second drag turns back to where it began.
    EXPECT_EQ(Play({{TAct::Down, 180, 100}, {TAct::Move, 170, 140}, {TAct::Move, 100, 180}, {TAct::Up, 100, 180}}),
              0x200010);
    EXPECT_NEAR(view.info->rot, std::numbers::pi / 2, 1e-9);
    Play({{TAct::Down, 180, 100}, {TAct::Move, 100, 20}, Key(kVkEscape), {TAct::Up, 100, 20}, KeyUp(kVkEscape)});
    EXPECT_NEAR(view.info->rot, std::numbers::pi / 2, 1e-9);
    // A double click turns the view upright and its trailing click turns nothing.
    EXPECT_EQ(Play({{TAct::Double, 180, 100}, {TAct::Down, 180, 100}, {TAct::Move, 100, 180}, {TAct::Up, 100, 180}}),
              0x200010);
    EXPECT_EQ(view.info->rot, 0.0);
    EXPECT_EQ(Growth(), 0);
}

TEST_F(RouteTest, ZoomCommands) {
    event.OnNaviZoom(nullptr, 100, 100, 10);
    EXPECT_DOUBLE_EQ(view.info->zoom, 0.9);
    view.info->SetZoom(1.0);
    event.OnNaviZoom(nullptr, 100, 100, -50);
    EXPECT_DOUBLE_EQ(view.info->zoom, 1.5);
    view.info->SetZoom(1.0);
    EXPECT_EQ(event.OnWheelDown(nullptr), 0x200014);
    EXPECT_DOUBLE_EQ(view.info->zoom, 1.5);
    EXPECT_EQ(event.OnWheelDown(nullptr), 0x200014);
    EXPECT_DOUBLE_EQ(view.info->zoom, 2.0);
    EXPECT_EQ(event.OnWheelUpCenter(nullptr), 0x200014);
    EXPECT_DOUBLE_EQ(view.info->zoom, 1.5);
    EXPECT_EQ(event.OnSetZoom(nullptr, std::nan("")), 0);
    EXPECT_DOUBLE_EQ(view.info->zoom, 1.5);
}

// The factor of one navigator move stays within 0.1 .. 10, so a long move cannot drop the zoom to the
// smallest step.
TEST_F(RouteTest, NaviZoomFactorClamped) {
    struct Case {
        int d;
        double zoom;
    } const cases[] = {{100, 0.1}, {150, 0.1}, {1000, 0.1}, {-2000, 10.0}, {50, 0.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.d);
        view.info->SetZoom(1.0);
        event.OnNaviZoom(nullptr, 100, 100, c.d);
        EXPECT_DOUBLE_EQ(view.info->zoom, c.zoom);
    }
}

// A navigator drag renders the fast-pan image on its first move and shifts it on the next ones; a new drag
// renders it afresh even at the same place.
TEST_F(RouteTest, NaviDragUsesFastPan) {
    view.info->SetZoom(2.0);
    ASSERT_EQ(view.fastPan.x, CDidudViewFastPan::kNone);
    event.OnNaviMouseMove(nullptr, 100, 100);
    const int firstX = view.fastPan.x;
    EXPECT_NE(firstX, CDidudViewFastPan::kNone);
    event.OnNaviMouseMove(nullptr, 104, 100);
    EXPECT_EQ(view.fastPan.x, firstX);
    event.OnNaviMouseUp(nullptr);
    view.fastPan.x = CDidudViewFastPan::kNone;
    event.OnNaviMouseMove(nullptr, 104, 100);
    EXPECT_NE(view.fastPan.x, CDidudViewFastPan::kNone);
    EXPECT_NE(view.fastPan.x, firstX);
    event.OnNaviMouseUp(nullptr);
}

TEST_F(RouteTest, ZoomToolDrags) {
    DidudTool().SetViewZoomIn();
    // Constant steps: 20 window pixels upwards make one step, and the release of a drag adds no click step.
    system.dragZoomType = 0;
    system.dragZoomSense = 0;
    EXPECT_EQ(Play({{TAct::Down, 100, 100}, {TAct::Move, 100, 98}, {TAct::Move, 100, 75}, {TAct::Up, 100, 75}}),
              0x200014);
    EXPECT_DOUBLE_EQ(view.info->zoom, 1.5);
    // Smooth: the zoom follows the distance, about the press point, which stays under the pointer's start.
    system.dragZoomType = 1;
    system.dragZoomSense = 1;
    double ix = 0, iy = 0;
    view.ClientToImage(100, 100, &ix, &iy);
    Play({{TAct::Down, 100, 100}, {TAct::Move, 110, 100}, {TAct::Up, 110, 100}});
    EXPECT_DOUBLE_EQ(view.info->zoom, 1.5 * 1.1);
    double x = 0, y = 0;
    view.ImageToClient(ix, iy, &x, &y);
    EXPECT_NEAR(x, 100.0, 1e-6);
    EXPECT_NEAR(y, 100.0, 1e-6);
}

TEST_F(RouteTest, SpaceZoomOutAndMiddleHand) {
    MarkHistory();
    // Space+Alt: zoom out at the click, whatever the tool.
    DidudTool().SetFillRect();
    view.info->SetZoom(2.0);
    EXPECT_EQ(Play(std::vector<TAct>{Key(kVkSpace), Key(kVkMenu)} + Click(100, 100)), 0x200014);
    EXPECT_DOUBLE_EQ(view.info->zoom, 1.5);
    Play({KeyUp(kVkMenu), KeyUp(kVkSpace)});
    // The middle button moves the view.
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    view.ClientToImage(100, 100, &x0, &y0);
    event.OnMouseDown(nullptr, ButtonMiddle, 100, 100, 1.0);
    event.OnMouseMove(nullptr, ButtonMiddle, 120, 100, 1.0);
    EXPECT_EQ(event.mouse.HandMode(), 1);
    event.OnMouseUp(nullptr, ButtonMiddle, 120, 100, 1.0);
    view.ClientToImage(120, 100, &x1, &y1);
    EXPECT_NEAR(x1, x0, 1e-9);
    EXPECT_EQ(Growth(), 0);
}

TEST_F(RouteTest, TransformDrags) {
    SelectBox(50, 50, 40, 40);
    view.floating->BeginTransform();
    ASSERT_TRUE(view.floating->TransformMode());
    MarkHistory();
    // Inside the frame: the offset follows the drag.
    Play(Drag(70, 70, 75, 70));
    EXPECT_DOUBLE_EQ(view.floating->TransformOfsX(), 5.0);
    EXPECT_DOUBLE_EQ(view.floating->TransformOfsY(), 0.0);
    EXPECT_TRUE(view.floating->TransformEnabled());
    // Outside: a quarter turn about the centre.
    const double cx = view.floating->LiftedRect().x + view.floating->LiftedRect().w * 0.5 + 5.0;
    const double cy = view.floating->LiftedRect().y + view.floating->LiftedRect().h * 0.5;
    Play({{TAct::Down, cx + 60, cy}, {TAct::Move, cx + 42, cy + 42}, {TAct::Move, cx, cy + 60}, {TAct::Up, cx, cy + 60}});
    EXPECT_NEAR(view.floating->TransformRot(), std::numbers::pi / 2, 1e-9);
    // Esc in the middle of a drag puts the values back.
    Play({{TAct::Down, cx, cy}, {TAct::Move, cx + 20, cy}, Key(kVkEscape), {TAct::Up, cx + 20, cy}, KeyUp(kVkEscape)});
    EXPECT_DOUBLE_EQ(view.floating->TransformOfsX(), 5.0);
    // Ctrl on a corner handle frees the corners.
    std::vector<CVector2<double>> anchors;
    view.floating->GetTransformAnchor8(anchors);
    Play(std::vector<TAct>{Key(kVkControl), {TAct::Down, anchors[0].x, anchors[0].y},
                           {TAct::Move, anchors[0].x - 10, anchors[0].y}, {TAct::Up, anchors[0].x - 10, anchors[0].y}});
    EXPECT_TRUE(view.floating->TypeFree());
    EXPECT_EQ(Growth(), 0);
}

TEST_F(RouteTest, PathVertexEdits) {
    Start(kLayerVector);
    CPointList points = {{20, 20}, {120, 20}, {70, 100}};
    EventFillPolygon(event.OperationContext(), points, MakeBpp32(255, 0, 0, 0), 255);
    auto& object = dynamic_cast<CDidudVector&>(*doc.ActiveLayer()->Vector(0));
    DidudTool().SetPath();
    DidudTool().pathMode = pmVertex;
    MarkHistory();
    // Esc in the middle of a vertex drag puts the object back and records nothing.
    Play({{TAct::Down, 120, 20}, {TAct::Move, 150, 40}, Key(kVkEscape), {TAct::Up, 150, 40}, KeyUp(kVkEscape)});
    EXPECT_EQ(object.vertices, (CPointList{{20, 20}, {120, 20}, {70, 100}}));
    EXPECT_EQ(Growth(), 0);
    // Shift on an edge inserts a vertex there; Ctrl on a vertex deletes it; a triangle keeps three.
    EXPECT_EQ(Play(std::vector<TAct>{Key(kVkShift)} + Click(70, 21) + std::vector<TAct>{KeyUp(kVkShift)}), 0x80A1);
    EXPECT_EQ(object.vertices, (CPointList{{20, 20}, {70, 21}, {120, 20}, {70, 100}}));
    Play(std::vector<TAct>{Key(kVkControl)} + Click(71, 22));
    EXPECT_EQ(object.vertices, (CPointList{{20, 20}, {120, 20}, {70, 100}}));
    Play(Click(20, 20));
    EXPECT_EQ(object.vertices.size(), 3u);
    EXPECT_EQ(Growth(), 2);
    EXPECT_EQ(LastLabel(), "Vector (Edit)");
    // Undo brings the inserted vertex back.
    ASSERT_TRUE(undo.PopUndo(doc));
    EXPECT_EQ(dynamic_cast<CDidudVector&>(*doc.ActiveLayer()->Vector(0)).vertices.size(), 4u);
}

TEST_F(RouteTest, PathBoxHandleResizes) {
    Start(kLayerVector);
    EventFillRect(event.OperationContext(), 40, 40, 60, 40, 60, 40, MakeBpp32(255, 0, 0, 0), 255);
    const auto& object = dynamic_cast<CDidudVector&>(*doc.ActiveLayer()->Vector(0));
    DidudTool().SetPath();
    DidudTool().pathMode = pmVertex;
    MarkHistory();
    // The bottom right corner to (120, 90): the top left stays.
    EXPECT_EQ(Play(Drag(100, 80, 120, 90)), 0x80A1);
    EXPECT_EQ(object.rect, NRECT(40, 40, 80, 50));
    // The left edge's middle past the right edge: the box turns over, the right edge stays.
    Play(Drag(40, 65, 130, 65));
    EXPECT_EQ(object.rect, NRECT(120, 40, 10, 50));
    EXPECT_EQ(Growth(), 2);
    EXPECT_EQ(LastLabel(), "Vector (Edit)");
}

// A picture's handles stand at its shown box (its pixels at the document's resolution and its
// magnification); dragging one changes the magnification and the place, never the pixels, in one step.
TEST_F(RouteTest, PathBoxHandleResizesAPictureByItsShownBox) {
    struct Case {
        const char* what;
        double dpiFactor;  // the picture's resolution over the document's
        double zoom;
        TAct down, move;
        NRECT place;  // rect.x, rect.y and the shown size afterwards
        double zoomx, zoomy;
    } const cases[] = {
        {"bottom right, same resolution", 1.0, 1.0, {TAct::Down, 80, 60}, {TAct::Move, 100, 70}, {40, 40, 60, 30}, 1.5, 1.5},
        {"top left, same resolution", 1.0, 1.0, {TAct::Down, 40, 40}, {TAct::Move, 30, 35}, {30, 35, 50, 25}, 1.25, 1.25},
        {"right middle, same resolution", 1.0, 1.0, {TAct::Down, 80, 50}, {TAct::Move, 90, 50}, {40, 40, 50, 20}, 1.25, 1.0},
        {"top middle", 1.0, 1.0, {TAct::Down, 60, 40}, {TAct::Move, 60, 30}, {40, 30, 40, 30}, 1.0, 1.5},
        {"bottom right, twice the resolution at 200 %", 2.0, 2.0, {TAct::Down, 80, 60}, {TAct::Move, 120, 80},
         {40, 40, 80, 40}, 4.0, 4.0},
        {"left middle, twice the resolution at 200 %", 2.0, 2.0, {TAct::Down, 40, 50}, {TAct::Move, 20, 50},
         {20, 40, 60, 20}, 3.0, 2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start(kLayerVector);
        CDidudLayer* layer = doc.ActiveLayer();
        auto* picture = dynamic_cast<CDidudVector*>(doc.AddVector(layer, 0));
        ASSERT_NE(picture, nullptr);
        CImage32 image;
        image.Resize(40, 20);
        image.Fill(MakeBpp32(255, 0, 0, 255));
        ASSERT_TRUE(picture->SetImg32(&image, kVectorImageObject));
        picture->prop.dpi = static_cast<int32_t>(doc.Dpi() * c.dpiFactor);
        picture->prop.zoomx = picture->prop.zoomy = c.zoom;
        picture->SetOffset(40, 40);
        DidudTool().SetPath();
        DidudTool().pathMode = pmVertex;
        MarkHistory();
        EXPECT_EQ(Play({c.down, c.move, {TAct::Up, c.move.x, c.move.y}}), 0x80A1);
        const auto& o = dynamic_cast<const CDidudVector&>(*layer->Vector(0));
        EXPECT_EQ(o.rect, NRECT(c.place.x, c.place.y, 40, 20)) << "the pixels stay";
        EXPECT_DOUBLE_EQ(o.prop.zoomx, c.zoomx);
        EXPECT_DOUBLE_EQ(o.prop.zoomy, c.zoomy);
        EXPECT_EQ(o.RectVertexRect(), c.place);
        EXPECT_EQ(Growth(), 1);
        EXPECT_EQ(LastLabel(), "Vector (Edit)");
        ASSERT_TRUE(undo.PopUndo(doc));
        const auto& back = dynamic_cast<const CDidudVector&>(*doc.ActiveLayer()->Vector(0));
        EXPECT_EQ(back.rect, NRECT(40, 40, 40, 20));
        EXPECT_DOUBLE_EQ(back.prop.zoomx, c.zoom);
        EXPECT_DOUBLE_EQ(back.prop.zoomy, c.zoom);
    }
}

TEST_F(RouteTest, PathLineWidthAndLineTransform) {
    Start(kLayerVector);
    DidudTool().SetFillLine();
    Play(Clicks({{20, 100}, {60, 100}, {100, 100}, {140, 100}, {180, 100}}));
    auto& object = dynamic_cast<CDidudVector&>(*doc.ActiveLayer()->Vector(0));
    const int width = object.prop.lineWidth;
    DidudTool().SetPath();
    MarkHistory();
    // Ctrl+Alt: the width follows the drag to the right, one step of history.
    Play({Key(kVkControl), Key(kVkMenu)});
    EXPECT_EQ(Play(Drag(60, 100, 70, 100)), 0x80A1);
    EXPECT_EQ(object.prop.lineWidth, width + 10);
    Play({KeyUp(kVkControl), KeyUp(kVkMenu)});
    // Transform the line: the point pressed moves all the way, one 40 pixels along the line by
    // 1 - (40 / 50)^2, those beyond 50 pixels not at all.
    DidudTool().pathMode = pmPick;
    EXPECT_EQ(Play(Drag(100, 100, 100, 120)), 0x80A1);
    EXPECT_NEAR(object.vertices[2].y, 120.0, 1e-9);
    EXPECT_NEAR(object.vertices[1].y, 100.0 + 20.0 * (1.0 - 0.64), 1e-9);
    EXPECT_NEAR(object.vertices[0].y, 100.0, 1e-9);
    EXPECT_EQ(Growth(), 2);
    // Esc during it puts the line back and records nothing.
    Play({{TAct::Down, 100, 120}, {TAct::Move, 100, 150}, Key(kVkEscape), {TAct::Up, 100, 150}, KeyUp(kVkEscape)});
    EXPECT_NEAR(object.vertices[2].y, 120.0, 1e-9);
    EXPECT_EQ(Growth(), 2);
}

TEST_F(RouteTest, MaterialDrag) {
    CImage32 picture;
    ASSERT_TRUE(picture.Resize(20, 20));
    picture.Fill(MakeBpp32(255, 255, 0, 0));
    ASSERT_TRUE(EventAddMaterial(event.OperationContext(), picture, 50, 50));
    const CDidudLayerOverlayData& m = *doc.ActiveLayer()->materials->materials.get(0);
    DidudTool().SetPath();
    MarkHistory();
    // Esc puts the material back without a record.
    Play({{TAct::Down, 55, 55}, {TAct::Move, 65, 60}, {TAct::Move, 75, 65}, Key(kVkEscape), {TAct::Up, 75, 65},
          KeyUp(kVkEscape)});
    EXPECT_EQ(m.x, 50.0);
    EXPECT_EQ(Growth(), 0);
    // A drag moves it as one step that undo takes back.
    EXPECT_EQ(Play(Drag(55, 55, 75, 65)), 0x21);
    EXPECT_EQ(m.x, 70.0);
    EXPECT_EQ(m.y, 60.0);
    EXPECT_EQ(Growth(), 1);
    EXPECT_EQ(LastLabel(), "Material (Move)");
    ASSERT_TRUE(undo.PopUndo(doc));
    EXPECT_EQ(doc.ActiveLayer()->materials->materials.get(0)->x, 50.0);
}

// The rotate icon under a picture turns it about its centre with the pointer, in 15 degree steps with Ctrl,
// as one step undo takes back; Esc and a frame (which has no turn) leave it be. The materials lie on the
// second layer, so the step must name the layer, not the material.
TEST_F(RouteTest, MaterialRotateIcon) {
    int second = -1;
    ASSERT_NE(doc.AddLayer32(&second, false), nullptr);
    doc.SetActive(second);
    ASSERT_EQ(doc.ActiveIndex(), 1);
    CImage32 picture;
    ASSERT_TRUE(picture.Resize(20, 20));
    picture.Fill(MakeBpp32(255, 255, 0, 0));
    ASSERT_TRUE(EventAddMaterial(event.OperationContext(), picture, 50, 50));
    ASSERT_TRUE(EventAddMaterialKoma(event.OperationContext(), 120, 120, 40, 30, 2, false));
    auto& list = doc.ActiveLayer()->materials->materials;
    DidudTool().SetPath();
    // The press point on icon 0 of a material's bar (the view shows the image 1:1).
    auto rotateIcon = [&](int index) {
        const CDidudLayerOverlayData& m = *list.get(index);
        const double bx = std::trunc(m.GetCenterCoordinate().x - 60), by = std::trunc(m.GetBottomCoordinate().y + 5);
        return CVector2<double>{bx + 15, by + 15};
    };
    const double step = std::numbers::pi / 12;
    const struct {
        const char* what;
        int material;
        bool ctrl, escape;
        int growth;
    } cases[] = {
        {"a plain drag", 0, false, false, 1},
        {"Ctrl: 15 degree steps", 0, true, false, 1},
        {"Esc", 0, false, true, 0},
        {"a frame", 1, false, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        list.current = list.flags.current = c.material;
        CDidudLayerOverlayData& m = *list.get(c.material);
        const CVector2<double> press = rotateIcon(c.material), centre = m.GetCenterCoordinate();
        const CVector2<double> to{centre.x + 40, centre.y + 25};
        double turn = std::atan2(to.y - centre.y, to.x - centre.x) - std::atan2(press.y - centre.y, press.x - centre.x);
        if (c.ctrl) turn = std::round(turn / step) * step;
        const CDidudLayerOverlayProp before = m.Prop();
        MarkHistory();
        std::vector<TAct> script{{TAct::Down, press.x, press.y}, {TAct::Move, press.x + 5, press.y}};
        if (c.ctrl) script.push_back(Key(kVkControl));
        script.push_back({TAct::Move, to.x, to.y});
        if (c.escape) script.push_back(Key(kVkEscape));
        script.push_back({TAct::Up, to.x, to.y});
        const int flags = Play(script);
        Play({KeyUp(kVkControl), KeyUp(kVkEscape)});
        EXPECT_EQ(Growth(), c.growth);
        if (c.growth == 0) {
            EXPECT_EQ(m.rot, before.rot);
            EXPECT_EQ(m.x, before.x);
            EXPECT_EQ(m.x0, before.x0);
            EXPECT_EQ(m.y1, before.y1);
            continue;
        }
        EXPECT_EQ(flags, 0x221);
        EXPECT_EQ(LastLabel(), "Material (Rotate)");
        EXPECT_NEAR(m.rot, turn, 1e-9);
        EXPECT_EQ(m.GetCenterCoordinate().x, centre.x) << "it turns in place";
        ASSERT_TRUE(undo.PopUndo(doc));
        EXPECT_EQ(list.get(0)->rot, 0.0);
        ASSERT_TRUE(undo.PopRedo(doc));
        EXPECT_NEAR(list.get(0)->rot, turn, 1e-9);
        ASSERT_TRUE(undo.PopUndo(doc));
    }
    // A move of a material on this layer comes back as well.
    list.current = list.flags.current = 0;
    const CVector2<double> centre = list.get(0)->GetCenterCoordinate();
    const double x = list.get(0)->x;
    EXPECT_EQ(Play(Drag(centre.x, centre.y, centre.x + 20, centre.y)), 0x21);
    EXPECT_EQ(list.get(0)->x, x + 20);
    ASSERT_TRUE(undo.PopUndo(doc));
    EXPECT_EQ(list.get(0)->x, x);
}

TEST_F(RouteTest, BrushSizeDrag) {
    CBrushInfo& pen = *control.BrushNormal();
    pen.storedSize = 12.0;
    MarkHistory();
    // Ctrl+Alt: a drag 100 window pixels to the right doubles the size; nothing is drawn.
    Play({Key(kVkControl), Key(kVkMenu)});
    EXPECT_EQ(Play(Drag(50, 50, 150, 50)), 0x404);
    EXPECT_DOUBLE_EQ(pen.size, 20.0);
    // Far to the left it stops at 1; Esc puts the size of the press back.
    Play({{TAct::Down, 150, 50}, {TAct::Move, -2000, 50}});
    EXPECT_DOUBLE_EQ(pen.size, 1.0);
    Play({Key(kVkEscape), {TAct::Up, -2000, 50}, KeyUp(kVkEscape)});
    EXPECT_DOUBLE_EQ(pen.size, 20.0);
    // A click resets to the stored size.
    Play(Click(50, 50));
    EXPECT_DOUBLE_EQ(pen.size, 12.0);
    EXPECT_EQ(Growth(), 0);
    EXPECT_EQ(Pixel(100, 50), 0u);
}

TEST_F(RouteTest, MoveToolPicksTheLayerUnderThePointer) {
    Play(Drag(20, 100, 80, 100));
    int upper = -1;
    ASSERT_NE(doc.AddLayer32(&upper, false), nullptr);
    doc.SetActive(upper);
    DidudTool().SetMove();
    control.moveActive = true;
    // Under the pointer only the lower layer has a pixel: it becomes active and is the one that moves.
    const int flags = Play(Drag(50, 100, 50, 110));
    EXPECT_EQ(doc.ActiveIndex(), 0);
    EXPECT_EQ(LastLabel(), "Move Layer");
    EXPECT_EQ(flags, 0x123);
    EXPECT_EQ(Pixel(50, 110), MakeBpp32(255, 0, 0, 0).c);
}

// A vector layer counts where its objects draw, not by its (empty) pixels; hidden layers never count.
TEST_F(RouteTest, MoveToolPicksVectorLayersByTheirObjects) {
    Play(Drag(20, 100, 80, 100));
    int vectorIndex = -1;
    CDidudLayer* vectors = doc.AddLayerVector(&vectorIndex, false);
    ASSERT_NE(vectors, nullptr);
    auto* rect = dynamic_cast<CDidudVector*>(doc.AddVector(vectors, 0));
    ASSERT_NE(rect, nullptr);
    rect->SetRect(40, 90, 20, 20);
    rect->prop.color = Bpp32(0xFF0000FFu);
    int top = -1;
    ASSERT_NE(doc.AddLayer32(&top, false), nullptr);
    DidudTool().SetMove();
    control.moveActive = true;
    struct Case {
        const char* what;
        int x, y;
        bool vectorVisible;
        int active;  // -1: the empty top layer stays active
    };
    for (const Case& c : {Case{"on the object", 50, 100, true, vectorIndex}, Case{"beside it, on the stroke", 30, 100, true, 0},
                          Case{"the object hidden", 50, 100, false, 0}, Case{"on nothing", 50, 150, true, -1}}) {
        doc.SetActive(top);
        vectors->visible = c.vectorVisible;
        Play(Click(c.x, c.y));
        EXPECT_EQ(doc.ActiveIndex(), c.active < 0 ? top : c.active) << c.what;
    }
}

}  // namespace
}  // namespace vuvo::input_test
