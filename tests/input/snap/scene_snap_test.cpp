#include "input/snap/scene_snap.h"

#include <gtest/gtest.h>

#include "core/image/image32.h"
#include "tests/support/small_doc.h"
#include "vector/object/vector_object.h"
#include "vector/service/vector_object_services.h"

namespace vuvo {
namespace {

// A 200 x 200 document: a raster layer under a vector layer holding a 3D scene over (20, 20)-(180, 140)
// with a floor plane and a box, the box current, seen by the default camera.
struct SceneDoc : ::testing::Test {
    SceneDoc() : doc(200, 200) {
        doc.Add(kLayer32);
        vectorLayer = doc.Add(kLayerVector);
        scene = dynamic_cast<CDidudVector*>(doc.doc.AddVector(vectorLayer, 0));
        scene->Set3D(u"scene");
        scene->rect = NRECT(20, 20, 160, 120);
        static_cast<CCamera3D&>(scene->scene).Initialize();
        scene->objects3d->Add(nullptr)->SetPlaneXZ(2000, 2000, 4, 4);
        scene->objects3d->Add(nullptr)->SetBox(200, 200, 200);
    }
    // Draws the scene as the view's cache would at the request's origin and scale.
    void Render(const CRenderVectorInfo& info, int w, int h) {
        CImage32 target;
        ASSERT_TRUE(target.Resize(w, h));
        CRenderVectorInfo collect = info;
        collect.collectOutline = true;
        ASSERT_TRUE(scene->RenderObject(&target, &collect));
    }

    ScopedVectorServices services{&TheVectorObjectServices()};
    fixture::CSmallDoc doc;
    CDidudLayer* vectorLayer = nullptr;
    CDidudVector* scene = nullptr;
};

TEST_F(SceneDoc, TheSceneUnderThePointIsFoundFromTheTop) {
    const TSnapScene found = FindSnapScene(doc.doc, {100, 100});
    EXPECT_EQ(found.layerId, vectorLayer->id);
    EXPECT_EQ(found.objectIndex, 0);
    EXPECT_EQ(SnapSceneObject(doc.doc, found), scene);
    EXPECT_FALSE(FindSnapScene(doc.doc, {10, 100}).Valid());
    vectorLayer->visible = false;
    EXPECT_FALSE(FindSnapScene(doc.doc, {100, 100}).Valid());
    vectorLayer->visible = true;
    scene->prop.visible = false;
    EXPECT_EQ(SnapSceneObject(doc.doc, found), nullptr);
}

TEST_F(SceneDoc, GuidesComeOutInCanvasPixelsWhateverTheZoomOfTheDrawing) {
    CRenderVectorInfo once;
    Render(once, 200, 200);
    const TPerspectiveGuides a = SceneGuides(*scene, once);
    ASSERT_FALSE(a.vanishingPoints.empty() && a.parallelAngles.empty());

    CRenderVectorInfo twice;
    twice.scaleX = twice.scaleY = 2.0;
    twice.originX = -30;
    twice.originY = -10;
    Render(twice, 400, 400);
    const TPerspectiveGuides b = SceneGuides(*scene, twice);
    ASSERT_EQ(a.vanishingPoints.size(), b.vanishingPoints.size());
    for (size_t i = 0; i < a.vanishingPoints.size(); ++i) {
        EXPECT_NEAR(a.vanishingPoints[i].x, b.vanishingPoints[i].x, 1.0) << i;
        EXPECT_NEAR(a.vanishingPoints[i].y, b.vanishingPoints[i].y, 1.0) << i;
    }
    EXPECT_EQ(a.parallelAngles.size(), b.parallelAngles.size());
}

TEST_F(SceneDoc, PickingMakesTheObjectUnderThePointCurrent) {
    CRenderVectorInfo info;
    info.scaleX = info.scaleY = 1.5;
    Render(info, 300, 300);
    scene->objects3d->SelectOnly(0);
    // The box stands at the middle of the scene; its faces cover the scene's centre.
    ASSERT_TRUE(PickSceneObject(*scene, {100, 80}, info));
    EXPECT_EQ(scene->objects3d->current, 1);
}

}  // namespace
}  // namespace vuvo
