#include "threed/scene_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/scripted_ui_services.h"

namespace vuvo {
namespace {

constexpr uint16_t kSpace = 0x20, kCtrl = 0x11, kAlt = 0x12;
constexpr double kPi = std::numbers::pi;

struct ViewFixture : ::testing::Test {
    ScriptedUiServices keys;
    ScopedUiServices installed{&keys};
    CObjects3DList list;
    CScene3D scene;
    CScene3DView view{&scene};
    CObject3D* stage = nullptr;
    CObject3D* box = nullptr;

    ViewFixture() {
        scene.Initialize(&list);
        stage = SceneAddPlane(&list, CObject3D::ColorStage());
        stage->stage = true;
        box = SceneAddBox(&list, CObject3D::ColorDefault());
        view.OnResize(nullptr, 800, 600);
    }
    void Hold(std::initializer_list<uint16_t> held) {
        for (uint16_t k : {kSpace, kCtrl, kAlt}) keys.SetKeyDown(k, false);
        for (uint16_t k : held) keys.SetKeyDown(k, true);
    }
};

TEST_F(ViewFixture, FitsTheSceneAndCentresIt) {
    EXPECT_EQ(view.sceneImage.width, 800);
    EXPECT_EQ(view.sceneImage.height, 600);
    view.OnResize(nullptr, 1000, 600);
    EXPECT_EQ(view.viewImage.width, 1000);
    EXPECT_EQ(view.sceneImage.width, 800);
    EXPECT_EQ(view.shadowImage.height, 600);
    // The frame's left edge at ox = 100, drawn half-black over the white scene picture.
    const TBpp32 frame = view.viewImage.PixelGet(100, 300);
    EXPECT_LT(frame.R(), 200);
    EXPECT_EQ(view.viewImage.PixelGet(101, 300), TBpp32{0xFFFFFFFFu});
    EXPECT_NE(view.viewImage.PixelGet(99, 300), TBpp32{0xFFFFFFFFu});  // the checkerboard outside
}

TEST_F(ViewFixture, NoCurrentObjectLeavesTheViewAlone) {
    list.current = 5;
    view.viewImage.Fill(TBpp32{0xFF123456u});
    view.UpdateView(nullptr);
    EXPECT_EQ(view.viewImage.PixelGet(400, 300), TBpp32{0xFF123456u});
    view.dragging = true;
    EXPECT_EQ(view.OnMouseMove(nullptr, 10, 10), 0);
    EXPECT_EQ(view.viewImage.PixelGet(400, 300), TBpp32{0xFF123456u});
}

// The tracks follow the pointer's absolute position: the vertical one's centre (y = 120) is 0, its ends -pi
// and pi.
TEST_F(ViewFixture, RotationTracks) {
    view.mode = 2;
    const NRECT ty = view.RotateTrackY();
    EXPECT_EQ(ty.x, 770);
    box->rx = 1;
    EXPECT_EQ(view.OnMouseDown(nullptr, 780, 120, kButtonLeft), 1);
    EXPECT_TRUE(view.trackY);
    EXPECT_NEAR(box->rx, 0, 1e-12);
    EXPECT_TRUE(view.modified);
    EXPECT_EQ(view.OnMouseMove(nullptr, 780, 30), 1);
    EXPECT_NEAR(box->rx, -kPi, 1e-12);
    view.OnMouseMove(nullptr, 900, 250);  // beyond the end: held at pi, wherever x is
    EXPECT_NEAR(box->rx, kPi, 1e-12);
    view.OnMouseUp(nullptr, 900, 250, kButtonLeft);
    EXPECT_FALSE(view.trackY || view.dragging);

    // The ry track runs the other way so that its marker stays under the pointer.
    const NRECT tx = view.RotateTrackX();
    view.OnMouseDown(nullptr, tx.x + 135, 15, kButtonLeft);
    EXPECT_NEAR(box->ry, -kPi / 2, 1e-12);
    view.OnMouseUp(nullptr, 0, 0, kButtonLeft);

    box->billboard = true;
    box->ry = 0.5;
    EXPECT_EQ(view.OnMouseDown(nullptr, tx.x + 10, 15, kButtonLeft), 3);
    EXPECT_EQ(box->ry, 0.5);
    view.OnMouseUp(nullptr, 0, 0, kButtonLeft);

    // A right press resets the track's angle whatever the object, cameras included.
    CCamera3D cam;
    CObject3D* camera = list.Add(nullptr);
    camera->SetCamera(&cam);
    camera->rz = 2;
    const NRECT tz = view.RotateTrackZ();
    EXPECT_EQ(view.OnMouseDown(nullptr, tz.x + 5, tz.y + 5, kButtonRight), 0);
    EXPECT_EQ(camera->rz, 0);
}

TEST_F(ViewFixture, CameraDragsFollowTheHeldKeys) {
    const double ry = scene.ry, rx = scene.rx;
    Hold({kSpace});
    view.OnMouseDown(nullptr, 100, 100, kButtonLeft);
    view.OnMouseMove(nullptr, 110, 100);
    EXPECT_NEAR(scene.ry, ry - 0.1, 1e-12);
    view.OnMouseMove(nullptr, 110, 120);
    EXPECT_NEAR(scene.rx, rx - 0.2, 1e-12);
    view.OnMouseUp(nullptr, 110, 120, kButtonLeft);
    EXPECT_TRUE(view.modified);

    Hold({kAlt, kCtrl});  // zoom: one half step per event, whatever the size of the drag
    view.OnMouseDown(nullptr, 100, 100, kButtonLeft);
    view.OnMouseMove(nullptr, 100, 180);
    EXPECT_EQ(scene.distance, 590);
    view.OnMouseMove(nullptr, 100, 100);
    EXPECT_EQ(scene.distance, 597.5);
    view.OnMouseUp(nullptr, 100, 100, kButtonLeft);

    Hold({kSpace});  // pan: right drag moves the aim in the view plane
    scene.ry = 0;
    scene.rx = 0;
    view.OnMouseDown(nullptr, 100, 100, kButtonRight);
    view.OnMouseMove(nullptr, 110, 100);
    EXPECT_NEAR(scene.aim.x, -10 * CScene3DView::correctAimMove(scene.distance), 1e-9);
    view.OnMouseUp(nullptr, 110, 100, kButtonRight);

    Hold({});
    EXPECT_TRUE(CScene3DView::NoKeyDown());
    Hold({kSpace, kCtrl});
    EXPECT_TRUE(CScene3DView::ZoomKeyDown());
    EXPECT_FALSE(CScene3DView::CameraKeyDown());
}

TEST_F(ViewFixture, WheelStepsAndTheDistanceFloor) {
    struct Step {
        double from, closer, farther;
    };
    const Step steps[] = {{600, 580, 620}, {350, 340, 360}, {5, 4, 6}, {1.5, 1, 2.5}, {1, 1, 2}, {-5, 1, 1}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.from);
        scene.distance = s.from;
        view.OnWheelDown(nullptr);
        EXPECT_EQ(scene.distance, s.closer);
        scene.distance = s.from;
        view.OnWheelUp(nullptr);
        EXPECT_EQ(scene.distance, s.farther);
    }
    EXPECT_TRUE(view.modified);

    // However hard the user zooms in, by wheel, keys or drag, the eye stays in front of the aim.
    scene.distance = 50;
    for (int i = 0; i < 100; ++i) view.OnWheelDown(nullptr);
    for (int i = 0; i < 100; ++i) view.OnKeyDown(nullptr, 0x21);
    Hold({kSpace, kCtrl});
    view.OnMouseDown(nullptr, 0, 0, kButtonLeft);
    for (int y = 1; y < 100; ++y) view.OnMouseMove(nullptr, 0, y);
    EXPECT_EQ(scene.distance, CScene3DView::kMinCameraDistance);
}

TEST_F(ViewFixture, KeysZoomAndTurnInFifteenDegreeSteps) {
    view.modified = false;
    scene.distance = 600;
    view.OnKeyDown(nullptr, 0x6B);  // numeric-pad plus
    EXPECT_EQ(scene.distance, 580);
    view.OnKeyDown(nullptr, 0xBD);  // minus: the step of 580 is 15
    EXPECT_EQ(scene.distance, 595);
    EXPECT_FALSE(view.modified);

    struct Turn {
        uint16_t key;
        double rx, ry, rxAfter, ryAfter;
    };
    const Turn turns[] = {
        {0x26, 20, 0, 30, 0},        // Up
        {0x26, -20, 0, 0, 0},        // Up from below zero
        {0x26, 30, 0, 45, 0},        // Up from a multiple
        {0x28, -20, 0, -15, 0},      // Down
        {0x28, 30, 0, 15, 0},        // Down from a multiple
        {0x25, 0, 37.9, 0, 30},      // Left: truncated, then to the multiple toward zero
        {0x25, 0, 30, 0, 15},        // Left from a multiple
        {0x27, 10.5, 37.9, 10, 45},  // Right; the other angle is cut to whole degrees
    };
    view.mode = 2;
    for (const Turn& t : turns) {
        box->rx = Rad(t.rx);
        box->ry = Rad(t.ry);
        view.OnKeyDown(nullptr, t.key);
        EXPECT_NEAR(Deg(box->rx), t.rxAfter, 1e-9) << t.key << " " << t.rx;
        EXPECT_NEAR(Deg(box->ry), t.ryAfter, 1e-9) << t.key << " " << t.ry;
    }
    view.mode = 0;
    box->rx = Rad(20);
    view.OnKeyDown(nullptr, 0x26);
    EXPECT_NEAR(Deg(box->rx), 20, 1e-9);
}

TEST_F(ViewFixture, PickingSelectsAndEmptySpaceSelectsTheStage) {
    // The box stands at the aim point, which projects to the centre of the picture.
    EXPECT_EQ(list.current, 1);
    view.OnMouseDown(nullptr, 5, 5, kButtonLeft);
    view.OnMouseUp(nullptr, 5, 5, kButtonLeft);
    EXPECT_EQ(list.current, 0);
    EXPECT_TRUE(list.selected(0));
    EXPECT_FALSE(list.selected(1));
    view.OnMouseDown(nullptr, 400, 280, kButtonLeft);
    view.OnMouseUp(nullptr, 400, 280, kButtonLeft);
    EXPECT_EQ(list.current, 1);

    Hold({kAlt});
    view.OnMouseDown(nullptr, 5, 5, kButtonLeft);
    view.OnMouseUp(nullptr, 5, 5, kButtonLeft);
    EXPECT_EQ(list.current, 1);  // a camera gesture, no picking
}

TEST_F(ViewFixture, MovingObjects) {
    view.mode = 1;
    scene.ry = 0;
    const double x = box->px, z = box->pz, y = box->py;
    EXPECT_EQ(view.OnMouseDown(nullptr, 100, 100, kButtonLeft), 2);
    EXPECT_EQ(view.OnMouseMove(nullptr, 110, 100), 2);
    EXPECT_DOUBLE_EQ(box->px, x + 10 * CScene3DView::correctObjectMove(scene.distance));
    EXPECT_DOUBLE_EQ(box->pz, z);
    view.OnMouseUp(nullptr, 110, 100, kButtonLeft);
    view.OnMouseDown(nullptr, 100, 100, kButtonRight);
    view.OnMouseMove(nullptr, 100, 90);  // dragging up raises it
    EXPECT_GT(box->py, y);
    view.OnMouseUp(nullptr, 100, 90, kButtonRight);

    list.SelectOnly(0);
    EXPECT_EQ(view.OnMouseDown(nullptr, 100, 100, kButtonLeft), 3);  // the stage stays
    view.OnMouseUp(nullptr, 100, 100, kButtonLeft);
    CCamera3D cam;
    CObject3D* camera = list.Add(nullptr);
    camera->SetCamera(&cam);
    EXPECT_EQ(view.OnMouseDown(nullptr, 100, 100, kButtonLeft), 0);
    EXPECT_EQ(view.OnMouseMove(nullptr, 150, 100), 0);
    EXPECT_EQ(camera->px, 0);
}

TEST_F(ViewFixture, StepTables) {
    struct Row {
        double d, dist, move, object;
    };
    const Row rows[] = {{5, 1, 0.1, 0.25},     {29, 2, 0.25, 0.25},  {99, 5, 0.5, 0.25}, {399, 10, 1, 1},
                        {599, 15, 2, 1},       {799, 20, 2, 1},      {1999, 40, 5, 2},   {5000, 100, 5, 5},
                        {-5, 1, 0.1, 0.25}};
    for (const Row& r : rows) {
        EXPECT_EQ(CScene3DView::correctAimDist(r.d), r.dist) << r.d;
        EXPECT_EQ(CScene3DView::correctAimMove(r.d), r.move) << r.d;
        EXPECT_EQ(CScene3DView::correctObjectMove(r.d), r.object) << r.d;
    }
}

}  // namespace
}  // namespace vuvo
