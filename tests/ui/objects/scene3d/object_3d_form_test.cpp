// The 3D editor's edits: a new scene, loading and storing an object, the Add command of the object window,
// and closing with and without changes of the view.
#include <numbers>

#include "core/dialog/dialog.h"
#include "engine/document/engine.h"
#include "engine/selection/select.h"
#include "engine/text/engine_strings.h"
#include "platform/scripted_ui_services.h"
#include "tests/ui/objects/scene3d/object_3d_fixture.h"
#include "toolkit/application.h"
#include "toolkit/keys.h"
#include "ui/languages/message_tables.h"

namespace vuvo::main_test {
namespace {

using Object3DEdit = Object3DTest;

// Every piece of state is first given a value that differs from a fresh scene's, then InitScene
// runs a second time on the same editor and has to reset all of it.
TEST_F(Object3DEdit, ANewSceneHoldsTheStageAloneAndStartsLikeALoadedOne) {
    // A previous edit leaves its list, counters, tool, mark and flags behind.
    ed->Objects.primitiveCount[kPrimitiveBox - 1] = 5;
    SceneAddBox(&ed->Objects, TBpp32{0xFF123456u});
    ed->Scene.distance = 50;
    // Negating the default, rather than writing true or false, keeps the reset visible whatever
    // the default is.
    ed->Scene.culling = !CScene3D().culling;
    ed->Scene.shadowing = !CScene3D().shadowing;
    ed->SceneView->mode = 2;
    ed->SceneView->modified = true;
    // Has to be set before InitScene, which takes the view's 300 x 200 size from it.
    ed->TargetRect = NRECT(0, 0, 300, 200);
    ed->InitScene();

    ASSERT_EQ(ed->Objects.count, 1);
    const CObject3D* stage = Active();
    ASSERT_NE(stage, nullptr);
    EXPECT_TRUE(stage->IsStage());
    EXPECT_EQ(Name(0), "Stage");
    EXPECT_EQ(stage->planeX, 364);
    EXPECT_EQ(stage->planeZ, 273);
    EXPECT_EQ(stage->divlong, 4);
    EXPECT_EQ(stage->divshort, 3);
    EXPECT_EQ(stage->color.c, 0xFF40FF40u);
    // The stage raises no counter, so the first plane a user adds is still named "Plane1".
    for (int k = 0; k < kPrimitiveKinds; ++k) EXPECT_EQ(ed->Objects.primitiveCount[k], 0) << k;
    EXPECT_EQ(ed->Scene.distance, 600);
    EXPECT_EQ(ed->Scene.angle, 90);
    EXPECT_EQ(ed->Scene.culling, CScene3D().culling);
    EXPECT_EQ(ed->Scene.shadowing, CScene3D().shadowing);
    EXPECT_EQ(ed->SceneView->mode, 0);
    EXPECT_FALSE(ed->SceneView->modified);
    EXPECT_EQ(ed->SceneView->sceneRect.w, 300);
    EXPECT_EQ(ed->SceneView->sceneRect.h, 200);
    // ShownSheet gives null when several tabs show, so this also checks that the other sheets are
    // hidden.
    EXPECT_EQ(ShownSheet(), ed->TabSheetPlane);
    EXPECT_EQ(ed->EditPlaneX->Text(), u"364");
}

TEST_F(Object3DEdit, SetStyleAndGetStyleCarryObjectsCountersCameraAndFlags) {
    ShowEditor();
    ASSERT_TRUE(Choose(ed->ObjectAddBoxItem));
    ASSERT_TRUE(Choose(ed->CameraAddItem));
    ed->Scene.distance = 321;
    ed->Scene.ry = 0.5;
    ed->Scene.culling = true;
    ed->Scene.shadowing = false;
    // The camera must be active at this point, or the later check that storing moves the selection
    // to the stage would mean nothing.
    ASSERT_EQ(Active()->kind, kPrimitiveCamera);

    CDidudVector object;
    object.Set3D(u"3D");
    object.rect = NRECT(5, 6, 400, 300);
    // SetStyle writes the editor's state into the object; GetStyle further down reads it back the
    // other way.
    ed->SetStyle(&object);
    ASSERT_EQ(object.objects3d->count, 3);
    EXPECT_EQ(object.objects3d->current, 0) << "a camera does not stay active";
    EXPECT_EQ(object.objects3d->primitiveCount[kPrimitiveBox - 1], 1);
    EXPECT_EQ(object.objects3d->primitiveCount[kPrimitiveCamera - 1], 1);
    EXPECT_EQ(object.scene.distance, 321);
    EXPECT_TRUE(object.scene.culling);
    EXPECT_FALSE(object.scene.shadowing);
    // The stored scene has to point at the object's own list. A pointer to the editor's list would
    // follow later edits there.
    EXPECT_EQ(object.scene.objects, object.objects3d.get());

    // Another edit in between; loading brings the object's state back and starts afresh.
    ed->InitScene();
    ed->SceneView->mode = 1;
    ed->SceneView->modified = true;
    ed->GetStyle(&object);
    ASSERT_EQ(ed->Objects.count, 3);
    EXPECT_EQ(Name(1), "Box1");
    EXPECT_EQ(Name(2), "Camera1");
    EXPECT_EQ(ed->Objects.current, 0);
    EXPECT_EQ(ed->Objects.primitiveCount[kPrimitiveBox - 1], 1);
    EXPECT_EQ(ed->Scene.distance, 321);
    EXPECT_EQ(ed->Scene.ry, 0.5);
    EXPECT_TRUE(ed->Scene.culling);
    EXPECT_FALSE(ed->Scene.shadowing);
    EXPECT_EQ(ed->TargetRect.x, 5);
    EXPECT_EQ(ed->TargetRect.w, 400);
    EXPECT_EQ(ed->SceneView->sceneRect.w, 400);
    EXPECT_EQ(ed->SceneView->sceneRect.h, 300);
    EXPECT_EQ(ed->SceneView->mode, 0);
    EXPECT_FALSE(ed->SceneView->modified);
    // The editor works on copies.
    ed->Objects.get(1)->boxX = 7;
    EXPECT_EQ(object.objects3d->get(1)->boxX, 100);
}

// Object > Add > 3D Perspective: the editor on a new scene over the selection or about the view centre,
// and the object only after OK.
TEST_F(Object3DEdit, TheAddCommandPlacesTheSceneAndAddsItOnlyOnOk) {
    // With a selection, expected is the final rectangle. Without one, x and y are only offsets
    // from the view centre, minus half of 640 x 480, and the centre is added below.
    struct Case {
        const char* what;
        bool selection;
        bool ok;
        NRECT expected;
    } const cases[] = {
        {"about the view centre", false, true, {-320, -240, 640, 480}},
        {"over the selection", true, true, {100, 50, 300, 200}},
        {"cancelled", false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TMDIChild& doc = NewDocument(1000, 700, kLayerVector);
        // The fractions make cutting and rounding give different results: a centre at y 350.7 puts
        // the top at 350 - 240 = 110, where rounding would give 111.
        doc.View.SetViewCenter(500.4, 350.7);
        if (c.selection) {
            CDidudSelect* select = doc.Engine()->ActiveSelect();
            ASSERT_NE(select, nullptr);
            CFillInfo<TBpp8> fill;
            fill.color = TBpp8{255};
            select->mask.Fill(&fill, 100, 50, 300, 200);
        }
        win->FormResize();
        NRECT expected = c.expected;
        if (!c.selection) {
            // The canvas point under the middle of the document's client area, cut to whole pixels.
            double cx = 0, cy = 0;
            doc.View.ClientToImage(doc.ClientWidth() / 2, doc.ClientHeight() / 2, &cx, &cy);
            expected.x += static_cast<int>(cx);
            expected.y += static_cast<int>(cy);
        }
        int objectsInEditor = 0;
        NRECT target;
        {
            driver::Session session;
            // The handler has to be registered before the menu item is chosen, because the command
            // returns only after the modal loop ends. What is checked later is copied into the
            // outer variables while the form is open.
            driver::ExpectModal(u"FormObject3D", [&](TForm& f) {
                auto& e = dynamic_cast<TFormObject3D&>(f);
                target = e.TargetRect;
                // The editor's own menu keys work inside its modal loop.
                driver::PressKey(e, 'B', TShiftState() << ssCtrl);
                driver::ProcessMessages();
                // The stage and the box that Ctrl+B has just added, so two are expected in all
                // three cases, the cancelled one included.
                objectsInEditor = e.Objects.count;
                if (c.ok) driver::Click(*e.BitBtnOk);
                else e.Close();
            });
            win->ObjectItemClick();
            ASSERT_TRUE(driver::ChooseMenu(*win->ObjectAdd3DItem));
            driver::ProcessMessages();
        }
        EXPECT_EQ(objectsInEditor, 2);
        // A cancelled edit must leave neither an object on the layer nor an undo step.
        if (!c.ok) {
            EXPECT_EQ(Layer(doc).vectors.count, 0);
            EXPECT_EQ(doc.Undo.Count(), 0);
            continue;
        }
        EXPECT_EQ(target.x, expected.x);
        EXPECT_EQ(target.y, expected.y);
        EXPECT_EQ(target.w, c.expected.w);
        EXPECT_EQ(target.h, c.expected.h);
        ASSERT_EQ(Layer(doc).vectors.count, 1);
        const CDidudVector* v = At(doc, 0);
        EXPECT_EQ(v->prop.type, kVector3D);
        EXPECT_EQ(v->prop.name, S(22));
        EXPECT_EQ(v->rect.x, expected.x);
        EXPECT_EQ(v->rect.y, expected.y);
        EXPECT_EQ(v->rect.w, c.expected.w);
        ASSERT_NE(v->objects3d, nullptr);
        ASSERT_EQ(v->objects3d->count, 2);
        EXPECT_EQ(v->objects3d->get(1)->name, u"Box1");
        EXPECT_EQ(LastLabel(doc), "Vector (3D)");
        // The document's view draws the scene as its on-screen guide.
        doc.UpdateViewDirty();
        const CImage32& shown = Layer(doc).vectorCache;
        // Counts the pixels of the layer's cache whose alpha, the top byte, is not zero. The limit
        // of 1000 only asks that something substantial was drawn and leaves the exact picture
        // open.
        int drawn = 0;
        for (int y = 0; y < shown.height; ++y)
            for (int x = 0; x < shown.width; ++x) drawn += (shown.PixelGet(x, y).c >> 24) != 0 ? 1 : 0;
        EXPECT_GT(drawn, 1000) << "the scene is on the canvas";
    }
}

// The close question comes only with a change the view made; No keeps the window and its edits.
TEST_F(Object3DEdit, ClosingAsksOnlyAfterTheViewChangedSomething) {
    ShowEditor();
    ASSERT_TRUE(Choose(ed->ObjectAddBoxItem));
    EXPECT_TRUE(ed->CloseQuery()) << "menu edits alone ask nothing";
    EXPECT_TRUE(dialogs.Shown().empty());

    // Half of the right column's left edge is well inside the 3D area, where the wheel moves the
    // camera and so marks the view as modified.
    const int x = ed->RightColumn() / 2, y = ed->ClientHeight() / 2;
    driver::Wheel(*ed, 1, TShiftState(), x, y);
    EXPECT_TRUE(ed->SceneView->modified);
    // The answer is queued before CloseQuery, which asks and returns within the one call.
    dialogs.ScriptAnswer(MessageResult::No);
    EXPECT_FALSE(ed->CloseQuery());
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_EQ(dialogs.Shown()[0].text, Object3DStr(22));
    EXPECT_EQ(ed->Objects.count, 2);
    dialogs.ScriptAnswer(MessageResult::Yes);
    EXPECT_TRUE(ed->CloseQuery());

    driver::Click(*ed->BitBtnOk);
    EXPECT_FALSE(ed->SceneView->modified) << "OK leaves without a question";
}

TEST_F(Object3DEdit, SpaceIsTheEditorsOwnWhileItShows) {
    TMsg space{};
    space.message = WM_KEYDOWN;
    space.wParam = vk::Space;
    TMsg other = space;
    other.wParam = 'B';
    // A hidden editor must not claim the key, or Space would be lost to the main window.
    EXPECT_FALSE(ed->IgnoreKeyMessage(space)) << "hidden";
    ShowEditor();
    EXPECT_TRUE(ed->IgnoreKeyMessage(space));
    EXPECT_FALSE(ed->IgnoreKeyMessage(other));
    bool handled = false;
    // The same message sent through the main window's pen handler must come back as handled while
    // the editor shows.
    form->pen.AppMessage(space, handled);
    EXPECT_TRUE(handled);
    // A real Space on the focused OK button never presses it.
    ed->SceneView->modified = true;
    ed->BitBtnOk->SetFocus();
    driver::PressKey(*ed, vk::Space);
    driver::ProcessMessages();
    EXPECT_TRUE(ed->SceneView->modified);
    EXPECT_TRUE(ed->Visible());
}

}  // namespace
}  // namespace vuvo::main_test

namespace vuvo::main_test {
namespace {

// The object window's property road: the edit goes into the object only through Apply, and Restore puts
// back what the object held when the edit began.
TEST_F(Object3DEdit, EditingAnObjectKeepsItsCopyUntilApplied) {
    CDidudVector object;
    object.Set3D(u"3D");
    object.rect = NRECT(0, 0, 320, 240);
    ed->SetStyle(&object);
    ASSERT_EQ(object.objects3d->count, 1);
    // The closed run has to come first. The OK run leaves a second object behind, and the counts
    // of 1 checked inside the loop would then fail.
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "closed");
        // Begins as the opposite of the expected result, so the comparison below holds only if
        // Edit really returned the right value.
        bool answer = !ok;
        {
            driver::Session session;
            driver::ExpectModal(u"FormObject3D", [&](TForm& f) {
                auto& e = dynamic_cast<TFormObject3D&>(f);
                EXPECT_EQ(e.Objects.count, 1) << "loaded from the object";
                // Ctrl+P adds a plane to the editor's list in both runs; only Apply may carry it
                // into the object.
                driver::PressKey(e, 'P', TShiftState() << ssCtrl);
                driver::ProcessMessages();
                if (ok) driver::Click(*e.BitBtnOk);
                else e.Close();
            });
            answer = ed->Edit(object);
        }
        EXPECT_EQ(answer, ok);
        EXPECT_EQ(object.objects3d->count, 1) << "the object is untouched until Apply";
        if (ok) {
            ed->Apply(object);
            EXPECT_EQ(object.objects3d->count, 2);
            EXPECT_EQ(object.objects3d->get(1)->name, u"Plane1");
        } else {
            object.objects3d->get(0)->planeX = 1;  // as a live preview might have left it
            // Goes back to what Edit kept when it began, so the width of 1 set just above must
            // turn into 364 again.
            ed->Restore(object);
            EXPECT_EQ(object.objects3d->get(0)->planeX, 364);
            // Restoring may not leave the scene pointing at another list than the one the object
            // now holds.
            EXPECT_EQ(object.scene.objects, object.objects3d.get());
        }
    }
}

}  // namespace
}  // namespace vuvo::main_test
