// The placed curve ruler on a real document window: its bar, icons, handles and points, pressed where the
// overlay drew them, move, close, turn, flip, mirror, scale and reshape it; Esc puts a drag back. And the
// 3D ruler's set-up press: on a scene it takes that scene's perspective, beside it or on a hidden layer none,
// and a scene deleted afterwards leaves strokes free.
#include <cmath>
#include <numbers>

#include "engine/document/engine.h"
#include "engine/layer/layer.h"
#include "engine/tool/didud_tool.h"
#include "input/event.h"
#include "input/snap/event_ruler.h"
#include "tests/ui/main/actions_fixture.h"
#include "toolkit/testing/driver.h"
#include "ui/toolwindows/snap_form.h"
#include "vector/object/vector_object.h"
#include "vector/service/vector_object_services.h"
#include "view/overlay/view_aux.h"
#include "view/view.h"

namespace vuvo::main_test {
namespace {

constexpr uint16_t kCurveTestCtrl = 17;
constexpr uint16_t kCurveTestEscape = 0x1B;

class CurveRulerOnCanvas : public ActionsTest {
protected:
    void SetUp() override {
        ActionsTest::SetUp();
        keptTool = DidudTool();
        DidudTool().SetBrushNormal();
        OpenFrame().Show();
        snap = BindWindow(new TFormAlign(Application));
        child = &NewDocument(400, 300);
        child->Zoom(1.0);
    }
    void TearDown() override {
        dialogs.SetKeyDown(kCurveTestCtrl, false);
        DidudTool() = keptTool;
        CloseDocumentWindows(form.get());
        delete snap;
        ActionsTest::TearDown();
    }
    CDidudAlign& Rulers() { return snap->SnapRulers; }
    // A placed curve of three points, drawn once so that its controls are where the overlay put them.
    void PlaceCurve() {
        Rulers().SetBrush(kAlignBrushCurve);
        Rulers().curve = {{100, 100}, {200, 160}, {300, 100}};
        Rulers().curveWork = Rulers().curve;
        Rulers().editing = false;
        child->UpdateView();
    }
    const TSnapRulerEdit& Shown() const { return child->View.aux->snapEdit; }
    static TPoint Mid(const NRECT& r) { return {r.x + r.w / 2, r.y + r.h / 2}; }
    void Ctrl(bool down) {
        dialogs.SetKeyDown(kCurveTestCtrl, down);
        if (down) {
            child->FormKeyDown(kCurveTestCtrl);
        } else {
            child->FormKeyUp(kCurveTestCtrl);
        }
    }
    // A drag of the window by (dx, dy) from p; the last move's editing flags are kept.
    void Drag(TPoint p, int dx, int dy, bool release = true) {
        child->FormMouseDown(mbLeft, {}, p.x, p.y);
        for (int i = 1; i <= 4; ++i) child->FormMouseMove(TShiftState() << ssLeft, p.x + dx * i / 4, p.y + dy * i / 4);
        moving = child->Event.curveRuler.Moving();
        rotating = child->Event.curveRuler.Rotating();
        scaling = child->Event.curveRuler.Scaling();
        centreMark = Shown().centreMark;
        if (release) child->FormMouseUp(mbLeft, {}, p.x + dx, p.y + dy);
    }
    TFormAlign* snap = nullptr;
    TMDIChild* child = nullptr;
    CDidudTool keptTool;
    bool moving = false, rotating = false, scaling = false, centreMark = false;
};

TEST_F(CurveRulerOnCanvas, EachControlDoesItsPart) {
    using Curve = std::vector<TAlignPoint>;
    struct Case {
        const char* name;
        std::function<TPoint(const TSnapRulerEdit&)> at;
        int dx, dy;
        Curve expected;
        int brush;
        bool moving, rotating, scaling;
    };
    const Curve placed = {{100, 100}, {200, 160}, {300, 100}};
    const auto onBar = [](const TSnapRulerEdit& e) { return TPoint{e.curveBar.x + e.curveBar.w / 2, e.curveBar.y + 12}; };
    for (const Case& c : {
             Case{"bar", onBar, 30, -20, {{130, 80}, {230, 140}, {330, 80}}, 6, true, false, false},
             Case{"close", [](const TSnapRulerEdit& e) { return Mid(e.curveIconRects[0]); }, 0, 0, placed, 0, false, false, false},
             Case{"flip vertically", [](const TSnapRulerEdit& e) { return Mid(e.curveIconRects[2]); }, 0, 0,
                  {{100, 160}, {200, 100}, {300, 160}}, 6, false, false, false},
             Case{"mirror", [](const TSnapRulerEdit& e) { return Mid(e.curveIconRects[3]); }, 0, 0,
                  {{300, 100}, {200, 160}, {100, 100}}, 6, false, false, false},
             Case{"scale right", [](const TSnapRulerEdit& e) { return Mid(e.curveHandles[0]); }, 100, 0,
                  {{100, 100}, {250, 160}, {400, 100}}, 6, false, false, true},
             Case{"scale bottom", [](const TSnapRulerEdit& e) { return Mid(e.curveHandles[1]); }, 0, 30,
                  {{100, 100}, {200, 190}, {300, 100}}, 6, false, false, true},
             Case{"scale both", [](const TSnapRulerEdit& e) { return Mid(e.curveHandles[2]); }, -100, 60,
                  {{100, 100}, {150, 220}, {200, 100}}, 6, false, false, true},
         }) {
        PlaceCurve();
        Drag(c.at(Shown()), c.dx, c.dy);
        ASSERT_EQ(Rulers().curve.size(), c.expected.size()) << c.name;
        for (size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_NEAR(Rulers().curve[i].x, c.expected[i].x, 1.01) << c.name << " " << i;
            EXPECT_NEAR(Rulers().curve[i].y, c.expected[i].y, 1.01) << c.name << " " << i;
        }
        EXPECT_EQ(Rulers().Brush(), c.brush) << c.name;
        EXPECT_EQ(std::tuple(moving, rotating, scaling), std::tuple(c.moving, c.rotating, c.scaling)) << c.name;
        EXPECT_FALSE(child->Event.curveRuler.Dragging()) << c.name << ": released";
        EXPECT_EQ(child->Engine()->LayerAt(0)->image32.PixelGet(200, 140).A(), 0) << c.name << ": no stroke drawn";
        EXPECT_EQ(child->Undo.Count(), 0) << c.name;
    }
    // A press beside the controls draws as ever.
    PlaceCurve();
    Drag({20, 250}, 60, 0);
    EXPECT_EQ(child->Undo.Count(), 1);
}

// The document window's drawing of the ruler left its window pixels in the record strokes follow, so at any
// zoom but 1 a stroke ran along a curve somewhere else.
TEST_F(CurveRulerOnCanvas, StrokesFollowTheCurveAsShownAtAnyZoom) {
    for (const double zoom : {0.5, 2.0}) {
        child->Zoom(zoom);
        PlaceCurve();
        child->UpdateView();
        EXPECT_EQ(Rulers().curveWork, Rulers().curve) << zoom << ": drawing changes nothing of the ruler";
        CEventRuler& ruler = child->Event.DocumentRuler();
        ruler.Begin(100, 100);
        double x = 150, y = 150;
        ruler.Map(&x, &y);
        EXPECT_GE(x, 100) << zoom;
        EXPECT_LE(x, 300) << zoom;
        EXPECT_GE(y, 99) << zoom;
        EXPECT_LE(y, 161) << zoom << ": on the curve between its points";
    }
}

TEST_F(CurveRulerOnCanvas, TurningAndCtrlSteps) {
    // The rotate icon turns about the middle of the points' frame (200, 130); Ctrl holds whole 15-degree steps.
    struct Case {
        bool ctrl;
        int dx, dy;
    };
    for (const Case& c : {Case{false, 0, 40}, Case{true, 0, 40}, Case{true, 3, 2}}) {
        PlaceCurve();
        const TPoint icon = Mid(Shown().curveIconRects[1]);
        Ctrl(c.ctrl);
        Drag(icon, c.dx, c.dy);
        Ctrl(false);
        EXPECT_TRUE(rotating);
        EXPECT_TRUE(centreMark) << "the turn shows its centre";
        double ix = 0, iy = 0, jx = 0, jy = 0;
        child->View.ClientToImage(icon.x, icon.y, &ix, &iy);
        child->View.ClientToImage(icon.x + c.dx, icon.y + c.dy, &jx, &jy);
        double angle = std::atan2(jy - 130, jx - 200) - std::atan2(iy - 130, ix - 200);
        const double step = std::numbers::pi / 12;
        if (c.ctrl) angle = std::round(angle / step) * step;
        const TAlignPoint first = Rulers().curve[0];
        const double turned = std::atan2(first.y - 130, first.x - 200) - std::atan2(100 - 130, 100 - 200);
        EXPECT_NEAR(std::remainder(turned - angle, 2 * std::numbers::pi), 0.0, 0.02) << c.ctrl << " " << c.dx;
        EXPECT_NEAR(std::hypot(first.x - 200, first.y - 130), std::hypot(100.0, 30.0), 0.01) << "a turn keeps the size";
    }
}

TEST_F(CurveRulerOnCanvas, CtrlMovesOnePointAndEscPutsTheDragBack) {
    PlaceCurve();
    TPoint middle;
    {
        double x = 0, y = 0;
        child->View.ImageToClient(200, 160, &x, &y);
        middle = {int(x), int(y)};
    }
    // Without Ctrl a press on a point is no control: it draws.
    Ctrl(true);
    Drag(middle, 10, 25);
    Ctrl(false);
    EXPECT_TRUE(moving);
    EXPECT_NEAR(Rulers().curve[1].x, 210, 1.01);
    EXPECT_NEAR(Rulers().curve[1].y, 185, 1.01);
    EXPECT_EQ(Rulers().curve[0], (TAlignPoint{100, 100})) << "the others stay";
    EXPECT_EQ(Rulers().curve[2], (TAlignPoint{300, 100}));
    // Esc in the middle of a bar drag: the curve as it was at the press.
    PlaceCurve();
    const TPoint bar{Shown().curveBar.x + Shown().curveBar.w / 2, Shown().curveBar.y + 12};
    Drag(bar, 40, 40, false);
    ASSERT_NE(Rulers().curve[0], (TAlignPoint{100, 100}));
    child->FormKeyDown(kCurveTestEscape);
    child->FormKeyUp(kCurveTestEscape);
    EXPECT_EQ(Rulers().curve[0], (TAlignPoint{100, 100}));
    EXPECT_FALSE(child->Event.curveRuler.Dragging());
    child->FormMouseUp(mbLeft, {}, bar.x + 40, bar.y + 40);
    EXPECT_EQ(Rulers().curve[0], (TAlignPoint{100, 100})) << "the release after Esc changes nothing";
    // Set-up running or the curve not chosen: the controls take nothing.
    PlaceCurve();
    Rulers().editing = true;
    const size_t before = Rulers().curve.size();
    child->FormMouseDown(mbLeft, {}, bar.x, bar.y);
    child->FormMouseUp(mbLeft, {}, bar.x, bar.y);
    EXPECT_EQ(Rulers().curve.size(), before + 1) << "set-up places a point";
}

// A 400 x 300 document with a vector layer on top holding a 3D scene over (50, 40)-(350, 260): a floor and a
// box, seen by the default camera.
class SceneRuler : public CurveRulerOnCanvas {
protected:
    void SetUp() override {
        CurveRulerOnCanvas::SetUp();
        CDidudEngine& doc = *child->Engine();
        int index = 0;
        layer = doc.AddLayerVector(&index, false);
        ASSERT_NE(layer, nullptr);
        scene = dynamic_cast<CDidudVector*>(doc.AddVector(layer, 0));
        ASSERT_NE(scene, nullptr);
        scene->Set3D(u"scene");
        scene->rect = NRECT(50, 40, 300, 220);
        static_cast<CCamera3D&>(scene->scene).Initialize();
        scene->objects3d->Add(nullptr)->SetPlaneXZ(2000, 2000, 4, 4);
        scene->objects3d->Add(nullptr)->SetBox(200, 200, 200);
        Rulers().SetBrush(kAlignBrush3D);
    }
    // The set-up press at image point p.
    void SetUpAt(double px, double py) {
        Rulers().editing = true;
        double x = 0, y = 0;
        child->View.ImageToClient(px, py, &x, &y);
        child->FormMouseDown(mbLeft, {}, int(x), int(y));
        child->FormMouseUp(mbLeft, {}, int(x), int(y));
    }
    // Where a stroke from p0 toward p1 goes under the 3D ruler; p1 itself when it follows none.
    TAlignPoint Follow(TAlignPoint p0, TAlignPoint p1) {
        CEventRuler& ruler = child->Event.DocumentRuler();
        ruler.Begin(p0.x, p0.y);
        double x = p1.x, y = p1.y;
        EXPECT_TRUE(ruler.Map(&x, &y));
        return {x, y};
    }
    ScopedVectorServices services{&TheVectorObjectServices()};
    CDidudLayer* layer = nullptr;
    CDidudVector* scene = nullptr;
};

TEST_F(SceneRuler, APressOnTheSceneGivesItsPerspective) {
    SetUpAt(200, 150);
    EXPECT_FALSE(Rulers().editing) << "the press ends the set-up";
    const CEventRuler& ruler = child->Event.DocumentRuler();
    EXPECT_EQ(ruler.snapScene.layerId, layer->id);
    ASSERT_FALSE(ruler.perspective.vanishingPoints.empty() && ruler.perspective.parallelAngles.empty());
    EXPECT_EQ(scene->objects3d->current, 1) << "the box under the press is the current object";
    // A stroke follows one of the guides: toward a vanishing point or along a parallel edge.
    const TAlignPoint p0{200, 150};
    const TAlignPoint out = Follow(p0, {260, 120});
    ASSERT_NE(out, (TAlignPoint{260, 120})) << "the stroke is bent";
    const double along = std::atan2(out.y - p0.y, out.x - p0.x);
    bool onGuide = false;
    for (const TAlignPoint& v : ruler.perspective.vanishingPoints) {
        const double toward = std::atan2(v.y - p0.y, v.x - p0.x);
        onGuide |= std::abs(std::sin(along - toward)) < 0.01;
    }
    for (const double a : ruler.perspective.parallelAngles) onGuide |= std::abs(std::sin(along - a)) < 0.01;
    EXPECT_TRUE(onGuide) << along;
}

TEST_F(SceneRuler, BesideTheSceneOrOnAHiddenLayerNone) {
    struct Case {
        const char* name;
        double x, y;
        bool hidden;
    };
    for (const Case& c : {Case{"beside", 20, 20, false}, Case{"hidden layer", 200, 150, true}}) {
        child->Event.DocumentRuler().perspective = {};
        layer->visible = !c.hidden;
        SetUpAt(c.x, c.y);
        EXPECT_FALSE(child->Event.DocumentRuler().snapScene.Valid()) << c.name;
        EXPECT_EQ(Follow({200, 150}, {260, 120}), (TAlignPoint{260, 120})) << c.name << ": strokes stay free";
    }
    layer->visible = true;
}

TEST_F(SceneRuler, ADeletedSceneLeavesStrokesFree) {
    SetUpAt(200, 150);
    ASSERT_TRUE(child->Event.DocumentRuler().snapScene.Valid());
    ASSERT_NE(Follow({200, 150}, {260, 120}), (TAlignPoint{260, 120}));
    layer->VectorDelete({scene});
    EXPECT_EQ(Follow({200, 150}, {260, 120}), (TAlignPoint{260, 120}));
    EXPECT_FALSE(child->Event.DocumentRuler().snapScene.Valid());
}

}  // namespace
}  // namespace vuvo::main_test
