/*
 * Runs vector objects through the document's own operations with the real object services
 * installed. The two document tests install the services before AddVector runs, so the layers hold
 * CDidudVector objects, and then follow one object through drawing, copying, moving and quarter
 * turns. The last test calls the object's slot renderer directly on a fixture document.
 */
#include <gtest/gtest.h>

#include "engine/document/engine.h"
#include "engine/settings/system.h"
#include "engine/snap/align.h"
#include "vector/service/vector_object_services.h"
#include "vector_fixture.h"

namespace vuvo {
namespace {

TEST(VectorServices, LayersHoldRealObjectsThatTheEngineDrawsAndCopies) {
    // The scope has to be in place before the document adds an object; the dynamic_cast below
    // fails if some other object type was made.
    ScopedVectorServices scope(&TheVectorObjectServices());
    CDidudAlign align;
    CDidudSystem system;
    CDidudEngine doc(&align, &system);
    ASSERT_TRUE(doc.Initialize(64, 64, kLayerVector));
    CDidudLayer* layer = doc.LayerAt(0);
    auto* v = dynamic_cast<CDidudVector*>(doc.AddVector(layer, 0));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->core, static_cast<CDidudCore*>(&doc));
    v->SetRect(8, 8, 16, 16);
    v->prop.color = Bpp32(0xFF00FF00);
    EXPECT_TRUE(v->Movable());
    EXPECT_FALSE(v->Rotable());

    // The 64-pixel page is halved, so the rectangle at 8 to 23 lands on 4 to 11: (8, 8) is inside
    // and (3, 3) just outside.
    CImage32 half = Blank(32, 32);
    layer->RenderObjects(&half);
    EXPECT_EQ(half.PixelGet(8, 8), Bpp32(0xFF00FF00)) << "the engine's request scales the page onto the target";
    EXPECT_EQ(half.PixelGet(3, 3).A(), 0);

    CImageTile32 tiled;
    tiled.Resize(64, 64);
    EXPECT_TRUE(layer->RenderObjects(&tiled, nullptr));
    EXPECT_EQ(tiled.PixelGet(20, 20), Bpp32(0xFF00FF00));

    CDidudLayer copy;
    copy.Copy(layer, &doc);
    ASSERT_EQ(copy.vectors.count, 1);
    auto* c = dynamic_cast<CDidudVector*>(copy.vectors.items[0]->object.get());
    ASSERT_NE(c, nullptr);
    EXPECT_NE(c, v);
    EXPECT_EQ(c->rect, NRECT(8, 8, 16, 16));

    // What the document's geometry operations reach through its own interface.
    CVectorObject& asEngine = *c;
    // The move takes the corner from (8, 8) to (10, 11). The right turn makes the new left the
    // page height minus the old bottom, 64 - 27 = 37, and the new top the old left, 10.
    asEngine.MoveOffset(2, 3);
    asEngine.RotRight(64, 64);
    EXPECT_EQ(c->rect, NRECT(64 - (11 + 16), 10, 16, 16));
    double x = 0, y = 0;
    asEngine.RegionCenter(&x, &y);
    EXPECT_EQ(x, 37 + 8);
    asEngine.SetRotationSum(0.25);
    EXPECT_EQ(c->rotAccum, 0.25);

    EXPECT_NE(dynamic_cast<CTextLayerContent*>(CurrentVectorServices().NewText().get()), nullptr);
}

// The document takes its turned size before it turns its layers: objects turn within the size from before.
TEST(VectorServices, ObjectsTurnWithTheCanvasThroughTheDocument) {
    ScopedVectorServices scope(&TheVectorObjectServices());
    CDidudAlign align;
    CDidudSystem system;
    CDidudEngine doc(&align, &system);
    ASSERT_TRUE(doc.Initialize(64, 32, kLayerVector));
    auto* v = dynamic_cast<CDidudVector*>(doc.AddVector(doc.LayerAt(0), 0));
    ASSERT_NE(v, nullptr);
    v->SetRect(8, 4, 16, 8);
    ASSERT_TRUE(doc.Rotate(0, nullptr));  // a quarter turn to the right
    EXPECT_EQ(doc.width, 32);
    EXPECT_EQ(v->rect, NRECT(32 - (4 + 8), 8, 8, 16));
    ASSERT_TRUE(doc.Rotate(1, nullptr));  // and back
    // The left turn works within the turned width of 32: left becomes the old top, 8, and top
    // becomes 32 - (20 + 8) = 4.
    EXPECT_EQ(v->rect, NRECT(8, 4, 16, 8));
}

TEST(VectorServices, WorkerSlotsLeaveScenesAlone) {
    VectorDoc doc(64, 64);
    auto v = doc.Make();
    v->Set3D(u"s");
    v->rect = NRECT(0, 0, 64, 64);
    TVectorRenderRequest request;
    request.output = false;
    CImage32 image = Blank(64, 64);
    // A slot number of 0 or more stands for a worker here and must leave a 3D object undrawn; -1
    // draws it.
    v->RenderSlot(&image, request, 3);
    EXPECT_EQ(image.PixelGet(10, 10).A(), 0);
    v->RenderSlot(&image, request, -1);
    EXPECT_EQ(image.PixelGet(10, 10).A(), 255);
}

}  // namespace
}  // namespace vuvo
