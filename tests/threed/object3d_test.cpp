/*
 * Checks cameras, scene objects and the list that holds them, without drawing. Objects come from
 * the SceneAdd builders or from Add followed by SetCamera or SetObj, and the list's editing calls
 * act on its current object and update the selection with it. LowestY measures placed geometry
 * independently, and SetBottom is judged against it. Each test builds its own objects, so no state
 * passes between tests.
 */
#include "threed/object3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vuvo {
namespace {

// Places every vertex with the object's own matrix and keeps the smallest y. An object without
// vertices gives 1e300.
double LowestY(const CObject3D& o) {
    C44Matrix m;
    const CVector3 pos = o.Pos();
    // A model's vertices stay unscaled and its objScale factors enter through the matrix; other
    // kinds are only turned and moved.
    if (o.kind == kPrimitiveObj)
        m.SetRotorMatrixMul(&pos, o.rx, o.ry, o.rz, o.objScaleX, o.objScaleY, o.objScaleZ);
    else
        m.SetRotorMatrix(&pos, o.rx, o.ry, o.rz);
    double low = 1e300;
    for (const CVertex3D& v : o.vertices.vertexArray) {
        CVector3 t;
        m.Transform(&v.pos, &t);
        low = std::min(low, t.y);
    }
    return low;
}

TEST(Camera, DefaultEyeLooksDownAtTheOrigin) {
    CCamera3D c;
    EXPECT_NEAR(c.eye.x, 0, 1e-9);
    EXPECT_NEAR(c.eye.y, 300, 1e-9);
    // The eye starts 600 from the origin, 30 degrees up: 600 sin 30 = 300 in y and 600 cos 30 =
    // 519.615 back along z.
    EXPECT_NEAR(c.eye.z, -519.6152422706632, 1e-9);
    c.aim.Set(10, 0, 0);
    c.distance = 100;
    c.rx = 0;
    c.ry = 3.14159265358979323846 / 2;
    c.SetAim();  // heading a quarter turn: looking along -x
    EXPECT_NEAR(c.eye.x, 10 + 100, 1e-9);
    EXPECT_NEAR(c.eye.z, 0, 1e-9);
}

TEST(Camera, RecordRoundTripAndExactSameness) {
    CCamera3D c;
    c.aim.Set(1, 2, 3);
    c.distance = 250;
    c.rx = -0.5;
    c.ry = 0.25;
    c.rz = 0.1;
    c.angle = 60;
    c.SetAim();
    CObject3D stored;
    // Set beforehand to show that SetCamera clears the flag: storing a view does not make it the
    // default.
    stored.camera.defaultCamera = true;
    stored.SetCamera(&c);
    EXPECT_EQ(stored.kind, kPrimitiveCamera);
    EXPECT_FALSE(stored.camera.defaultCamera);
    CCamera3D back;
    back.Set(stored.camera);
    EXPECT_TRUE(back.IsSame(stored.camera));
    EXPECT_EQ(back.eye.x, c.eye.x);
    // The smallest possible change to the angle already counts as different, so IsSame must
    // compare without a tolerance.
    stored.camera.angle = std::nextafter(60.0, 61.0);
    EXPECT_FALSE(back.IsSame(stored.camera));
}

TEST(Objects, BuildersStandOnTheFloorAlsoWhenTurned) {
    CObjects3DList list;
    CObject3D* box = SceneAddBox(&list, TBpp32{0x00123456u});
    ASSERT_NE(box, nullptr);
    // The colour went in with alpha 0 and is stored opaque.
    EXPECT_EQ(box->color.c, 0xFF123456u);
    EXPECT_NEAR(LowestY(*box), 0, 1e-9);
    // Turning swings corners away from the floor without moving the object, so SetBottom has to
    // run again after the angles change.
    box->rx = 0.6;
    box->rz = -0.3;
    box->SetBottom(0);
    EXPECT_NEAR(LowestY(*box), 0, 1e-9);
    for (auto add : {SceneAddPlane, SceneAddRoof, SceneAddStairway}) {
        CObject3D* o = add(&list, TBpp32{0xFF000000u});
        ASSERT_NE(o, nullptr);
        EXPECT_NEAR(LowestY(*o), 0, 1e-9);
        EXPECT_GT(o->mesh.Count(), 0);
    }
    // The box and three more objects fill 0 to 3; each builder leaves its new object as the only
    // selected one.
    EXPECT_EQ(list.current, 3);
    EXPECT_TRUE(list.selected(3));
    EXPECT_FALSE(list.selected(0));

    CObject3D camera;
    camera.SetBottom(5);  // no faces: nothing lowers the start value
    EXPECT_EQ(camera.py, 5 - 999999999.9);
}

TEST(Objects, FullListRefusesNewObjects) {
    CObjects3DList list;
    for (int i = 0; i < 1024; ++i) ASSERT_NE(SceneAddBox(&list, TBpp32{0}), nullptr);
    // At 1024 objects both ways of adding return null and leave the count alone, so callers must
    // check the pointer.
    EXPECT_EQ(SceneAddBox(&list, TBpp32{0}), nullptr);
    EXPECT_EQ(list.Duplicate(nullptr), nullptr);
    EXPECT_EQ(list.count, 1024);
}

TEST(Objects, DuplicateInsertsACopyAfterTheCurrentObject) {
    CObjects3DList list;
    int index = -7;
    CObject3D* first = list.Duplicate(&index);  // empty list: a default object at 0, index untouched
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(index, -7);
    SceneAddBox(&list, TBpp32{0xFF0000FFu});
    SceneAddRoof(&list, TBpp32{0});
    // The list is now default object, box, roof. Copying the box at 1 puts the copy at 2 and
    // pushes the roof to 3.
    list.SelectOnly(1);
    CObject3D* copy = list.Duplicate(&index);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(list.get(2), copy);
    EXPECT_EQ(copy->kind, kPrimitiveBox);
    EXPECT_EQ(copy->color.c, 0xFF0000FFu);
    EXPECT_EQ(list.get(3)->kind, kPrimitiveRoof);
    EXPECT_EQ(list.current, 2);
}

TEST(Objects, DeletingTheDefaultCameraHandsTheFlagOn) {
    CObjects3DList list;
    CCamera3D cam;
    SceneAddBox(&list, TBpp32{0});
    for (int i = 0; i < 3; ++i) list.Add(nullptr)->SetCamera(&cam);  // cameras at 1, 2, 3
    list.SetDefaultCamera(2);
    EXPECT_EQ(list.DefaultCameraIndex(), 2);
    // Camera 3 goes first because removing the last entry leaves the indices of the others
    // unchanged.
    list.SelectOnly(3);
    list.DeleteActive();  // not the default: the flag stays
    EXPECT_EQ(list.DefaultCameraIndex(), 2);
    list.SelectOnly(2);
    list.DeleteActive();
    // The flag passes to the remaining camera at 1, not to the box at 0.
    EXPECT_EQ(list.DefaultCameraIndex(), 1);
    EXPECT_EQ(list.ObjectNum(kPrimitiveCamera), 1);

    CObjects3DList empty;
    empty.DeleteActive();
    EXPECT_EQ(empty.count, 0);
}

TEST(Objects, AfterEditNeverLeavesACameraCurrent) {
    CObjects3DList list;
    SceneAddPlane(&list, TBpp32{0});
    SceneAddBox(&list, TBpp32{0});
    CCamera3D cam;
    list.Add(nullptr)->SetCamera(&cam);
    // The camera at 2 was current; the choice goes to object 0, not to the neighbouring box at 1.
    list.AfterEdit();
    EXPECT_EQ(list.current, 0);
    EXPECT_TRUE(list.selected(0));
    EXPECT_FALSE(list.selected(2));
    list.SelectOnly(1);
    list.AfterEdit();
    EXPECT_EQ(list.current, 1);
}

TEST(Objects, CopyKeepsModelsAndTheCurrentObject) {
    CVertices3D v;
    CMesh3D m;
    v.Add(0, 0, 0);
    v.Add(2, 0, 0);
    v.Add(0, 4, 0);
    m.Add(0, 1, 2);
    CObjects3DList src;
    SceneAddPlane(&src, TBpp32{0})->stage = true;
    CObject3D* model = src.Add(nullptr);
    model->SetObj(&v, &m, 10, 30, 10);
    model->name = u"model";
    SceneAddBox(&src, TBpp32{0});
    src.primitiveCount[1] = 5;
    // The box was added last, so without this step a copy that merely re-added the objects would
    // also end with its last one current.
    src.SelectOnly(1);

    CObjects3DList dst;
    dst.Copy(&src);
    ASSERT_EQ(dst.count, 3);
    EXPECT_EQ(dst.current, 1);
    EXPECT_TRUE(dst.selected(1));
    EXPECT_FALSE(dst.selected(2));
    EXPECT_EQ(dst.primitiveCount[1], 5);
    EXPECT_EQ(dst.StageIndex(), 0);
    const CObject3D* copy = dst.get(1);
    EXPECT_EQ(copy->name, u"model");
    EXPECT_EQ(copy->vertices.Count(), 3);
    EXPECT_EQ(copy->mesh.Count(), 1);

    CObject3D refreshed;
    refreshed.Copy(model);
    refreshed.Refresh();  // a model's mesh cannot be rebuilt from sizes
    EXPECT_EQ(refreshed.mesh.Count(), 0);

    dst.Copy(nullptr);
    EXPECT_EQ(dst.count, 0);
}

// A flat model (here a plane with no height) must not divide by zero when it is scaled or fitted.
TEST(Objects, FlatModelsScaleWithoutDividingByZero) {
    CVertices3D v;
    CMesh3D m;
    v.Add(-5, 0, -2);
    v.Add(5, 0, -2);
    v.Add(5, 0, 2);
    v.Add(-5, 0, 2);
    m.Add(0, 1, 2, 3);
    CObject3D o;
    // The extents are 10, 0 and 4, so the scales are 10/10 = 1 and 10/4 = 2.5; the zero height
    // falls back to 1.
    o.SetObj(&v, &m, 10, 30, 10);
    EXPECT_EQ(o.objScaleX, 1.0);
    EXPECT_EQ(o.objScaleY, 1.0);
    EXPECT_EQ(o.objScaleZ, 2.5);
    // With no height to fit, the width takes the 30: a factor of 3 turns 10 by 4 into 30 by 12.
    o.FitObj(30);
    EXPECT_DOUBLE_EQ(o.objX, 30);
    EXPECT_DOUBLE_EQ(o.objZ, 12);
    for (double s : {o.objScaleX, o.objScaleY, o.objScaleZ}) EXPECT_TRUE(std::isfinite(s));
    o.SetBottom(0);
    EXPECT_TRUE(std::isfinite(o.py));

    CVertices3D point;
    point.Add(1, 1, 1);
    CObject3D dot;
    dot.SetObj(&point, &m, 10, 30, 10);
    dot.FitObj(30);
    EXPECT_EQ(dot.objX, 30);
    EXPECT_EQ(dot.objScaleY, 1.0);

    // An ordinary model keeps its proportions at the given height.
    CVertices3D tall;
    tall.Add(0, 0, 0);
    tall.Add(2, 4, 1);
    CObject3D t;
    t.SetObj(&tall, &m, 1, 1, 1);
    // The extents 2, 4, 1 are all multiplied by 30/4 = 7.5, replacing the separate factors that
    // SetObj worked out.
    t.FitObj(30);
    EXPECT_DOUBLE_EQ(t.objX, 15);
    EXPECT_DOUBLE_EQ(t.objY, 30);
    EXPECT_DOUBLE_EQ(t.objZ, 7.5);
    EXPECT_DOUBLE_EQ(t.objScaleY, 7.5);
}

TEST(Objects, StageRules) {
    CObject3D o;
    o.SetPlaneXZ(364, 273, 1, 1);
    EXPECT_TRUE(o.CanDelete());
    // The flag alone locks the object; the same plane could be deleted a line earlier.
    o.stage = true;
    EXPECT_FALSE(o.CanDelete());
    EXPECT_FALSE(o.CanMove());
    CCamera3D c;
    CObject3D cam;
    cam.SetCamera(&c);
    EXPECT_TRUE(cam.CanDelete());
    EXPECT_FALSE(cam.CanMove());
}

}  // namespace
}  // namespace vuvo
