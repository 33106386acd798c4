// The 3D editor's menus: what each allows per active kind and with a full list, and what the commands do.
#include <string>

#include "tests/ui/objects/scene3d/object_3d_fixture.h"
#include "toolkit/menu.h"

namespace vuvo::main_test {
namespace {

// The list of each case: the stage, then one object of the kind, active.
CObject3D* Object3DMenuAdd(CObjects3DList& list, TPrimitive3D kind) {
    // Receives the position that Add reports. The cases below need the object alone, so the value
    // is not read again.
    int index = 0;
    CObject3D* o = nullptr;
    switch (kind) {
        case kPrimitiveBox: o = SceneAddBox(&list, TBpp32{0xFF0000FFu}); break;
        case kPrimitivePlaneXZ: o = SceneAddPlane(&list, TBpp32{0xFF0000FFu}); break;
        case kPrimitiveRoof: o = SceneAddRoof(&list, TBpp32{0xFF0000FFu}); break;
        case kPrimitiveStairway: o = SceneAddStairway(&list, TBpp32{0xFF0000FFu}); break;
        // There is no helper for cameras here, so a blank object is added and given a
        // default-constructed camera.
        case kPrimitiveCamera: {
            o = list.Add(&index);
            const CCamera3D camera;
            o->SetCamera(&camera);
            break;
        }
        // A model gets its kind and nothing else: no file is loaded and no size is set. The menu
        // rules must therefore answer for it from the kind.
        case kPrimitiveObj:
            o = list.Add(&index);
            o->kind = kPrimitiveObj;
            break;
        default: break;
    }
    // New objects go to the end of the list, so count - 1 is the one just added. For a kind the
    // switch does not handle nothing is added: the object that was last becomes active and null is
    // returned.
    list.SelectOnly(list.count - 1);
    return o;
}

// Each row packs the menu state into one string, so a failure shows all of it at once. For the
// box, "1 1 1 1 1 011 0" reads: the first five items allowed, no conversion to a box, conversion
// to plane and roof allowed, no model items.
TEST(Object3DMenu, RulesPerActiveKindAndForAFullList) {
    // add, convert/delete, ground, duplicate, billboard, to box, to plane, to roof, model items.
    struct Case {
        const char* what;
        TPrimitive3D kind;  // none: the stage alone
        bool billboard;
        bool full;
        std::string expected;
    } const cases[] = {
        {"stage", kPrimitiveNone, false, false, "1 0 0 0 0 000 0"},
        {"box", kPrimitiveBox, false, false, "1 1 1 1 1 011 0"},
        {"plane", kPrimitivePlaneXZ, false, false, "1 1 1 1 1 101 0"},
        {"roof", kPrimitiveRoof, false, false, "1 1 1 1 1 110 0"},
        {"stairway", kPrimitiveStairway, false, false, "1 1 1 1 1 000 0"},
        {"camera", kPrimitiveCamera, false, false, "1 1 0 0 0 000 0"},
        {"model", kPrimitiveObj, false, false, "1 1 1 1 1 000 1"},
        {"box with a full list", kPrimitiveBox, false, true, "0 1 1 0 1 011 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CObjects3DList list;
        CScene3D scene;
        scene.Initialize(&list);
        // The stage goes in first and so has index 0, which the SelectOnly(0) below relies on for
        // the case without an object.
        int index = 0;
        CObject3D* stage = list.Add(&index);
        stage->SetPlaneXZ(364, 273, 1, 1);
        stage->stage = true;
        // Stops one short of the limit, because the object of the case still has to go in. Once
        // the box is added the list is exactly full: add and duplicate turn to 0, while delete,
        // ground and the conversions stay allowed.
        if (c.full)
            while (list.count < kObject3DMaxObjects - 1) list.Add(&index);
        if (c.kind != kPrimitiveNone) Object3DMenuAdd(list, c.kind);
        else list.SelectOnly(0);
        const TObject3DMenuState s = Object3DMenuRules(list, scene);
        // Convert and delete share one column of the string, so their equality is checked on its
        // own. The same holds for adding a camera and adding an object further down.
        EXPECT_EQ(s.convert, s.remove);
        const auto b = [](bool v) { return v ? '1' : '0'; };
        // The lambda returns a char, so the braces build the string from a list of characters, one
        // for each flag or space.
        const std::string got = {b(s.add), ' ', b(s.remove), ' ', b(s.ground), ' ', b(s.duplicate), ' ',
                                 b(s.billboard), ' ', b(s.toBox), b(s.toPlane), b(s.toRoof), ' ', b(s.model)};
        EXPECT_EQ(got, c.expected);
        EXPECT_EQ(s.cameraAdd, s.add);
    }
}

// No stage is added here, so the list is empty at first and the camera becomes its only object.
// The default-camera item is asked about in three states: no camera, a camera without the mark,
// and a marked one.
TEST(Object3DMenu, CameraAndSceneItemsFollowTheListAndTheFlags) {
    CObjects3DList list;
    CScene3D scene;
    scene.Initialize(&list);
    scene.culling = true;
    scene.shadowing = false;
    EXPECT_FALSE(Object3DMenuRules(list, scene).cameraDefault) << "no default camera";
    CObject3D* camera = Object3DMenuAdd(list, kPrimitiveCamera);
    EXPECT_FALSE(Object3DMenuRules(list, scene).cameraDefault);
    camera->camera.defaultCamera = true;
    // Set on purpose although it means nothing for a camera: the rules must report the item
    // unchecked even with the flag on.
    camera->billboard = true;
    const TObject3DMenuState s = Object3DMenuRules(list, scene);
    EXPECT_TRUE(s.cameraDefault);
    EXPECT_TRUE(s.culling);
    EXPECT_FALSE(s.shadowing);
    EXPECT_FALSE(s.billboardChecked) << "a camera cannot face the camera";
    // A temporary empty list has no active object, so the rules must cope with the lack of one and
    // not read a kind from it.
    EXPECT_FALSE(Object3DMenuRules(CObjects3DList(), scene).remove) << "nothing active";
}

using Object3DCommands = Object3DTest;

// Each kind has its own counter, so two boxes become Box1 and Box2 while the first plane, roof and
// stairway all get 1. The count of 6 is the stage plus these five.
TEST_F(Object3DCommands, NamesCountOnAndDuplicatesKeepTheirName) {
    ShowEditor();
    for (TMenuItem* item : {ed->ObjectAddBoxItem, ed->ObjectAddBoxItem, ed->ObjectAddPlaneItem,
                            ed->ObjectAddRoofItem, ed->ObjectAddStairwayItem})
        ASSERT_TRUE(Choose(item));
    ASSERT_EQ(ed->Objects.count, 6);
    EXPECT_EQ(Name(1) + Name(2) + Name(3) + Name(4) + Name(5), "Box1Box2Plane1Roof1Stairway1");
    EXPECT_EQ(ShownSheet(), ed->TabSheetStairway);
    EXPECT_EQ(Active()->color.c, 0xFF40FF40u);
    // Index 2 is Box2. Its number is not given out again after the deletion: the next box is Box3,
    // though only Box1 is left.
    ed->Objects.SelectOnly(2);
    ASSERT_TRUE(Choose(ed->ObjectDeleteItem));
    ASSERT_TRUE(Choose(ed->ObjectAddBoxItem));
    EXPECT_EQ(unicode_to_utf8(Active()->name), "Box3") << "counters only grow";
    ASSERT_TRUE(Choose(ed->ObjectDupItem));
    // Six objects less the deleted one, plus Box3 and its duplicate, make seven. The duplicate
    // takes the name as it is and draws no new number.
    EXPECT_EQ(ed->Objects.count, 7);
    EXPECT_EQ(unicode_to_utf8(Active()->name), "Box3");
    // The stage cannot go, nor be grounded, duplicated or turned to the camera.
    ed->Objects.SelectOnly(0);
    for (TMenuItem* item : {ed->ObjectDeleteItem, ed->ObjectGroundItem, ed->ObjectDupItem, ed->ObjectBillboardItem})
        EXPECT_FALSE(Choose(item)) << driver::Utf8(item->Name());
    // The refused commands must have changed nothing, so the count is still seven.
    EXPECT_EQ(ed->Objects.count, 7);
}

// The distances tell the views apart: the first camera is stored at 600, the second at 250, and
// the first is later changed to 444. Whichever number the scene shows tells which camera it took
// its view from.
TEST_F(Object3DCommands, CamerasTheirDefaultAndDeletingIt) {
    ShowEditor();
    ASSERT_TRUE(Choose(ed->CameraAddItem));
    const int first = ed->Objects.current;
    EXPECT_EQ(Name(first), "Camera1");
    EXPECT_TRUE(Active()->camera.defaultCamera) << "the only camera is the default";
    EXPECT_EQ(ShownSheet(), ed->TabSheetCamera);
    // Moves the view before the second camera is added. A new camera stores the view of that
    // moment, hence the 250 checked below.
    ed->Scene.distance = 250;
    ASSERT_TRUE(Choose(ed->CameraAddItem));
    EXPECT_EQ(unicode_to_utf8(Active()->name), "Camera2");
    EXPECT_FALSE(Active()->camera.defaultCamera);
    EXPECT_EQ(Active()->camera.distance, 250);

    // Set Default Camera brings the first camera's view back.
    ASSERT_TRUE(Choose(ed->CameraDefaultItem));
    EXPECT_EQ(ed->Scene.distance, 600);
    // Deleting the default camera hands the mark to the one left, whose view the editor takes.
    ed->Objects.SelectOnly(first);
    // Written into the stored camera only, not into the view. If the editor took its view from the
    // deleted camera it would show 444, not 250.
    ed->Objects.Current()->camera.distance = 444;
    ASSERT_TRUE(Choose(ed->ObjectDeleteItem));
    ASSERT_EQ(ed->Objects.ObjectNum(kPrimitiveCamera), 1);
    const int second = ed->Objects.DefaultCameraIndex();
    ASSERT_GE(second, 0);
    EXPECT_EQ(Name(second), "Camera2");
    // The view is compared only when the deletion left a camera active. With another kind active
    // this part of the test checks nothing.
    if (Active()->kind == kPrimitiveCamera) {
        EXPECT_EQ(ed->Scene.distance, 250) << "a camera made active hands its view over";
    }

    // Initialize and Attention to Object reset the view; the latter aims at the object.
    ed->Objects.SelectOnly(0);
    // The stage is moved away from the origin so that aiming at it can be told from a plain reset:
    // the aim must become 30 and -40, and Initialize must then bring x back to 0.
    Active()->px = 30;
    Active()->pz = -40;
    ASSERT_TRUE(Choose(ed->CameraActiveItem));
    EXPECT_EQ(ed->Scene.aim.x, 30);
    EXPECT_EQ(ed->Scene.aim.z, -40);
    EXPECT_EQ(ed->Scene.distance, 600);
    ASSERT_TRUE(Choose(ed->CameraInitItem));
    EXPECT_EQ(ed->Scene.aim.x, 0);
}

// Each row converts an object of default size. A roof of 100 x 20 x 30 keeps all three as a box
// and loses its height as a plane. A 200 x 200 plane has no height to give, so the box gets 1 and
// the roof 10. The y of the plane rows is not compared.
TEST_F(Object3DCommands, ConversionsKeepTheSizesTheyCan) {
    struct Case {
        const char* what;
        TPrimitive3D from;
        // A pointer to a member, because the table is built before the editor is shown; it is
        // applied to ed only inside the loop.
        TMenuItem* TFormObject3D::*item;
        TPrimitive3D to;
        double x, y, z;
    } const cases[] = {
        {"plane to box", kPrimitivePlaneXZ, &TFormObject3D::ObjectConvertBoxItem, kPrimitiveBox, 200, 1, 200},
        {"roof to box", kPrimitiveRoof, &TFormObject3D::ObjectConvertBoxItem, kPrimitiveBox, 100, 20, 30},
        {"box to plane", kPrimitiveBox, &TFormObject3D::ObjectConvertPlaneItem, kPrimitivePlaneXZ, 100, 0, 100},
        {"roof to plane", kPrimitiveRoof, &TFormObject3D::ObjectConvertPlaneItem, kPrimitivePlaneXZ, 100, 0, 30},
        {"box to roof", kPrimitiveBox, &TFormObject3D::ObjectConvertRoofItem, kPrimitiveRoof, 100, 100, 100},
        {"plane to roof", kPrimitivePlaneXZ, &TFormObject3D::ObjectConvertRoofItem, kPrimitiveRoof, 200, 10, 200},
    };
    ShowEditor();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts the scene over, so no object or size of the previous row remains. The object is
        // then put into the list directly, past the menu's add commands.
        ed->InitScene();
        Object3DMenuAdd(ed->Objects, c.from);
        ASSERT_TRUE(Choose(ed->*c.item));
        // Read again after the command, so the checks do not depend on whether the conversion
        // changes the object in place or puts another in its place.
        const CObject3D* o = Active();
        ASSERT_EQ(o->kind, c.to);
        if (c.to == kPrimitiveBox) {
            EXPECT_EQ(std::vector<double>({o->boxX, o->boxY, o->boxZ}), std::vector<double>({c.x, c.y, c.z}));
        }
        if (c.to == kPrimitivePlaneXZ) {
            EXPECT_EQ(std::vector<double>({o->planeX, o->planeZ}), std::vector<double>({c.x, c.z}));
        }
        if (c.to == kPrimitiveRoof) {
            EXPECT_EQ(std::vector<double>({o->roofX, o->roofY, o->roofZ}), std::vector<double>({c.x, c.y, c.z}));
            // Neither a box nor a plane has a ridge, so the new roof gets it in the middle.
            EXPECT_EQ(o->roofM, 0.5);
        }
    }
    // A conversion to the kind the object has is offered nowhere.
    Object3DMenuAdd(ed->Objects, kPrimitiveBox);
    EXPECT_FALSE(Choose(ed->ObjectConvertBoxItem));
}

TEST_F(Object3DCommands, GroundFrontAndTheSceneSwitches) {
    ShowEditor();
    ASSERT_TRUE(Choose(ed->ObjectAddBoxItem));
    // Lifts the box off the ground first; without this the check for 0 could pass with the command
    // doing nothing.
    Active()->py = 75;
    ASSERT_TRUE(Choose(ed->ObjectGroundItem));
    EXPECT_EQ(Active()->py, 0);
    ASSERT_TRUE(Choose(ed->ObjectBillboardItem));
    EXPECT_TRUE(Active()->billboard);
    driver::ChooseMenu(*ed->ObjectDupItem);  // drops the Object menu: the check mark follows the object
    driver::ProcessMessages();
    Active()->billboard = true;
    // The check mark is brought up to date when the menu opens, not when the flag changes, so the
    // handler is called after the direct write.
    ed->ObjectItemClick();
    EXPECT_TRUE(ed->ObjectBillboardItem->Checked());

    // The starting values are read and not assumed: the test asks only that each command inverts
    // its flag, whatever the default is.
    const bool culling = ed->Scene.culling, shadowing = ed->Scene.shadowing;
    ASSERT_TRUE(Choose(ed->SceneCullingItem));
    ASSERT_TRUE(Choose(ed->SceneShadowingItem));
    EXPECT_EQ(ed->Scene.culling, !culling);
    EXPECT_EQ(ed->Scene.shadowing, !shadowing);
    ed->SceneItemClick();
    EXPECT_EQ(ed->SceneCullingItem->Checked(), !culling);
    EXPECT_EQ(ed->SceneShadowingItem->Checked(), !shadowing);
    // The overlay puts the canvas under the scene, and takes it away again.
    ASSERT_TRUE(Choose(ed->SceneOverlayItem));
    EXPECT_EQ(ed->SceneView->background, &ed->CanvasOverlay);
    EXPECT_GT(ed->CanvasOverlay.width, 1);
    // The same item switches the overlay off again, so the two runs are one pair and the order of
    // the checks matters.
    ASSERT_TRUE(Choose(ed->SceneOverlayItem));
    EXPECT_EQ(ed->SceneView->background, nullptr);
}

TEST_F(Object3DCommands, AFullListTakesNoObjectAndRaisesNoCounter) {
    ShowEditor();
    // The list is filled through Add and not through the commands, so no name counter moves. That
    // is why the counters can be compared with 0 at the end.
    int index = 0;
    while (ed->Objects.count < kObject3DMaxObjects) ed->Objects.Add(&index);
    ed->Objects.SelectOnly(0);
    for (TMenuItem* item : {ed->ObjectAddBoxItem, ed->ObjectAddFileItem, ed->CameraAddItem})
        EXPECT_FALSE(Choose(item)) << driver::Utf8(item->Name());
    // Called directly all the same, the add changes nothing.
    ed->AddPrimitive(kPrimitiveBox);
    // The handlers are called without the menu in front of them, so they must check for room
    // themselves before they raise a counter or store a view.
    ed->CameraAddItemClick();
    EXPECT_EQ(ed->Objects.count, kObject3DMaxObjects);
    // The counters are indexed by the kind minus one. A counter raised before the failed add would
    // show up here as 1.
    EXPECT_EQ(ed->Objects.primitiveCount[kPrimitiveBox - 1], 0);
    EXPECT_EQ(ed->Objects.primitiveCount[kPrimitiveCamera - 1], 0);
}

}  // namespace
}  // namespace vuvo::main_test
