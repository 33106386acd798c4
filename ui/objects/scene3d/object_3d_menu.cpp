// The 3D editor's Object, Camera and Scene menus: their items, what each allows, and the commands.
#include <functional>
#include <string>

#include "core/text/string_helpers.h"
#include "toolkit/keys.h"
#include "toolkit/menu.h"
#include "ui/languages/message_tables.h"
#include "ui/objects/scene3d/model_import.h"
#include "ui/objects/scene3d/object_3d_form.h"

namespace vuvo {

// Reads the list and the scene and changes neither. The add, camera and scene fields are filled
// before the active object is looked up, so they hold without one, while the fields about the
// object then stay false.
TObject3DMenuState Object3DMenuRules(const CObjects3DList& objects, const CScene3D& scene) {
    TObject3DMenuState s;
    // With 1023 objects one more may be added; at 1024 the add, duplicate and save-view items
    // close together.
    const bool room = objects.count < kObject3DMaxObjects;
    s.add = room;
    s.cameraAdd = room;
    s.cameraDefault = objects.DefaultCameraIndex() >= 0;
    s.culling = scene.culling;
    s.shadowing = scene.shadowing;
    const CObject3D* o = objects.Current();
    if (!o) return s;
    const bool stage = o->IsStage(), camera = o->kind == kPrimitiveCamera;
    // One answer opens both Delete and the Convert submenu, and the three target flags below build
    // on it.
    s.convert = s.remove = o->CanDelete();
    s.ground = !stage && !camera;
    s.duplicate = !camera && !stage && room;
    s.billboard = !stage && !camera;
    // Masked by the enabled state, so a stage or camera never shows a check mark even if its flag
    // is set.
    s.billboardChecked = s.billboard && o->billboard;
    const bool box = o->kind == kPrimitiveBox, roof = o->kind == kPrimitiveRoof;
    const bool plane = o->kind == kPrimitivePlaneXZ;
    // The stage stays the floor: its submenu is closed, and none of its items works on it either.
    s.toBox = s.convert && (plane || roof);
    // An object's own kind is never offered as a target: a roof gets toBox and toPlane but not
    // toRoof, a box gets toPlane and toRoof but not toBox.
    s.toPlane = s.convert && (box || roof);
    s.toRoof = s.convert && (box || plane);
    // Depends on the kind alone, but these items sit inside the Convert submenu, which
    // ObjectItemClick opens only when convert is true.
    s.model = o->kind == kPrimitiveObj;
    return s;
}

// Works in three passes: items, shortcuts, handlers. The order matters, since the later passes use
// the item pointers the first one stores. Items appear in their menu in the order they are
// created.
void TFormObject3D::BuildMenus() {
    MainMenu = new TMainMenu(this);
    MainMenu->SetName(u"MainMenu");
    SetMenu(MainMenu);
    // Separators come through here too, with a null name and a dash as caption.
    const auto item = [this](TMenuItem* parent, const char16_t* name, const char16_t* caption) {
        return AddMenuItem(this, parent, name, caption);
    };
    // Drops the sender argument, so the commands can be plain methods without parameters.
    const auto on = [](TMenuItem* m, std::function<void()> run) { m->OnClick = [run](TObject*) { run(); }; };
    const auto key = [](TMenuItem* m, uint16_t k) { m->SetShortCut(ShortCutOf(k, TShiftState() << ssCtrl)); };
    TMenuItem* root = MainMenu->Items();

    ObjectItem = item(root, u"ObjectItem", u"オブジェクト(&O)");
    ObjectAddBoxItem = item(ObjectItem, u"ObjectAddBoxItem", u"ボックスを追加(&B)");
    ObjectAddPlaneItem = item(ObjectItem, u"ObjectAddPlaneItem", u"平面を追加(&P)");
    ObjectAddRoofItem = item(ObjectItem, u"ObjectAddRoofItem", u"屋根を追加(&R)");
    ObjectAddStairwayItem = item(ObjectItem, u"ObjectAddStairwayItem", u"階段を追加(&S)");
    ObjectAddFileItem = item(ObjectItem, u"ObjectAddFileItem", u"ファイルから追加(&F)...");
    item(ObjectItem, nullptr, u"-");
    ObjectGroundItem = item(ObjectItem, u"ObjectGroundItem", u"接地(&G)");
    ObjectBillboardItem = item(ObjectItem, u"ObjectBillboardItem", u"常に正面を向く(&M)");
    ObjectDupItem = item(ObjectItem, u"ObjectDupItem", u"複製(&C)");
    ObjectConvertItem = item(ObjectItem, u"ObjectConvertItem", u"変換/変形(&T)");
    ObjectConvertBoxItem = item(ObjectConvertItem, u"ObjectConvertBoxItem", u"ボックスに変換(&B)");
    ObjectConvertPlaneItem = item(ObjectConvertItem, u"ObjectConvertPlaneItem", u"平面に変換(&P)");
    ObjectConvertRoofItem = item(ObjectConvertItem, u"ObjectConvertRoofItem", u"屋根に変換(&R)");
    item(ObjectConvertItem, nullptr, u"-");
    ObjectConvertNormalItem = item(ObjectConvertItem, u"ObjectConvertNormalItem", u"法線を反転(&N)");
    ObjectConvertXItem = item(ObjectConvertItem, u"ObjectConvertXItem", u"X軸で反転(&X)");
    ObjectConvertYItem = item(ObjectConvertItem, u"ObjectConvertYItem", u"Y軸で反転(&Y)");
    ObjectConvertZItem = item(ObjectConvertItem, u"ObjectConvertZItem", u"Z軸で反転(&Z)");
    ObjectRotXItem = item(ObjectConvertItem, u"ObjectRotXItem", u"X軸を中心に90度回転(&1)");
    ObjectRotYItem = item(ObjectConvertItem, u"ObjectRotYItem", u"Y軸を中心に90度回転(&2)");
    ObjectRotZItem = item(ObjectConvertItem, u"ObjectRotZItem", u"Z軸を中心に90度回転(&3)");
    item(ObjectItem, nullptr, u"-");
    ObjectDeleteItem = item(ObjectItem, u"ObjectDeleteItem", u"削除(&D)");
    item(ObjectItem, nullptr, u"-");
    ObjectPropItem = item(ObjectItem, u"ObjectPropItem", u"プロパティ(&O)...");

    CameraItem = item(root, u"CameraItem", u"カメラ(&C)");
    CameraAddItem = item(CameraItem, u"CameraAddItem", u"現在の視点を保存(&A)");
    CameraDefaultItem = item(CameraItem, u"CameraDefaultItem", u"標準カメラに設定(&C)");
    CameraActiveItem = item(CameraItem, u"CameraActiveItem", u"オブジェクトに注目(&O)");
    CameraInitItem = item(CameraItem, u"CameraInitItem", u"カメラを初期化(&I)");

    SceneItem = item(root, u"SceneItem", u"シーン(&S)");
    SceneCullingItem = item(SceneItem, u"SceneCullingItem", u"裏面を隠す(&C)");
    SceneShadowingItem = item(SceneItem, u"SceneShadowingItem", u"影を落とす(&S)");
    SceneOverlayItem = item(SceneItem, u"SceneOverlayItem", u"キャンバスを重ねて表示(&O)");

    key(ObjectAddBoxItem, 'B');
    key(ObjectAddPlaneItem, 'P');
    key(ObjectAddRoofItem, 'R');
    key(ObjectAddStairwayItem, 'S');
    key(ObjectAddFileItem, 'F');
    key(ObjectGroundItem, 'G');
    key(CameraDefaultItem, 'C');
    key(SceneOverlayItem, 'O');

    // The three top items run no command; their handlers bring enabled states and check marks up
    // to date from the list and the scene.
    on(ObjectItem, [this] { ObjectItemClick(); });
    on(CameraItem, [this] { CameraItemClick(); });
    on(SceneItem, [this] { SceneItemClick(); });
    on(ObjectAddBoxItem, [this] { AddPrimitive(kPrimitiveBox); });
    on(ObjectAddPlaneItem, [this] { AddPrimitive(kPrimitivePlaneXZ); });
    on(ObjectAddRoofItem, [this] { AddPrimitive(kPrimitiveRoof); });
    on(ObjectAddStairwayItem, [this] { AddPrimitive(kPrimitiveStairway); });
    on(ObjectAddFileItem, [this] { ObjectAddFileItemClick(); });
    on(ObjectGroundItem, [this] { ObjectGroundItemClick(); });
    on(ObjectBillboardItem, [this] { ObjectBillboardItemClick(); });
    on(ObjectDupItem, [this] { ObjectDupItemClick(); });
    on(ObjectConvertBoxItem, [this] { ObjectConvertItemClick(kPrimitiveBox); });
    on(ObjectConvertPlaneItem, [this] { ObjectConvertItemClick(kPrimitivePlaneXZ); });
    on(ObjectConvertRoofItem, [this] { ObjectConvertItemClick(kPrimitiveRoof); });
    // The position in this array is the number ObjectModelItemClick casts to TModelCommand, so the
    // order must match that enum: the normal item sends 0, the rotation about X sends 4.
    TMenuItem* const models[] = {ObjectConvertNormalItem, ObjectConvertXItem, ObjectConvertYItem,
                                 ObjectConvertZItem,      ObjectRotXItem,     ObjectRotYItem,
                                 ObjectRotZItem};
    for (int i = 0; i < 7; ++i) on(models[i], [this, i] { ObjectModelItemClick(i); });
    on(ObjectDeleteItem, [this] { ObjectDeleteItemClick(); });
    // The lambda reads the active index when the item is clicked, not when the menu is built.
    on(ObjectPropItem, [this] { Prop(Objects.current); });
    on(CameraAddItem, [this] { CameraAddItemClick(); });
    on(CameraDefaultItem, [this] { CameraDefaultItemClick(); });
    on(CameraActiveItem, [this] { CameraActiveItemClick(); });
    on(CameraInitItem, [this] { CameraInitItemClick(); });
    on(SceneCullingItem, [this] { SceneCullingItemClick(); });
    on(SceneShadowingItem, [this] { SceneShadowingItemClick(); });
    on(SceneOverlayItem, [this] { SceneOverlayItemClick(); });
}

// Sets the items of the nested Convert submenu as well, so that submenu needs no handler of its
// own.
void TFormObject3D::ObjectItemClick() {
    const TObject3DMenuState s = Object3DMenuRules(Objects, Scene);
    for (TMenuItem* m : {ObjectAddBoxItem, ObjectAddPlaneItem, ObjectAddRoofItem, ObjectAddStairwayItem,
                         ObjectAddFileItem})
        m->SetEnabled(s.add);
    ObjectConvertItem->SetEnabled(s.convert);
    ObjectDeleteItem->SetEnabled(s.remove);
    ObjectGroundItem->SetEnabled(s.ground);
    ObjectDupItem->SetEnabled(s.duplicate);
    ObjectBillboardItem->SetEnabled(s.billboard);
    ObjectBillboardItem->SetChecked(s.billboardChecked);
    ObjectConvertBoxItem->SetEnabled(s.toBox);
    ObjectConvertPlaneItem->SetEnabled(s.toPlane);
    ObjectConvertRoofItem->SetEnabled(s.toRoof);
    for (TMenuItem* m : {ObjectConvertNormalItem, ObjectConvertXItem, ObjectConvertYItem, ObjectConvertZItem,
                         ObjectRotXItem, ObjectRotYItem, ObjectRotZItem})
        m->SetEnabled(s.model);
    ObjectPropItem->SetEnabled(true);
}

void TFormObject3D::CameraItemClick() {
    const TObject3DMenuState s = Object3DMenuRules(Objects, Scene);
    CameraDefaultItem->SetEnabled(s.cameraDefault);
    CameraAddItem->SetEnabled(s.cameraAdd);
}

// The overlay item is left out because its check mark is itself the stored state, which
// SceneOverlayItemClick flips.
void TFormObject3D::SceneItemClick() {
    SceneCullingItem->SetChecked(Scene.culling);
    SceneShadowingItem->SetChecked(Scene.shadowing);
}

// The kind selects both the creating call and the message its name starts with. An unlisted kind
// or a failed creation leaves added null and ends here, before the counter, selection or panels
// are touched.
void TFormObject3D::AddPrimitive(TPrimitive3D kind) {
    CObject3D* added = nullptr;
    int stem = 13;
    if (kind == kPrimitiveBox) {
        added = SceneAddBox(&Objects, NewObjectColor);
    } else if (kind == kPrimitivePlaneXZ) {
        added = SceneAddPlane(&Objects, NewObjectColor);
        stem = 14;
    } else if (kind == kPrimitiveRoof) {
        added = SceneAddRoof(&Objects, NewObjectColor);
        stem = 16;
    } else if (kind == kPrimitiveStairway) {
        added = SceneAddStairway(&Objects, NewObjectColor);
        stem = 17;
    }
    if (!added) return;
    // Counters are kept per kind at index kind - 1. The number is raised first and then used, so a
    // counter at 2 names the new object with 3.
    int& counter = Objects.primitiveCount[kind - 1];
    ++counter;
    added->name = Object3DStr(stem) + IntToStringN(counter);
    // The creating calls return a pointer and no index, so the new object is selected as the last
    // of the list.
    Objects.SelectOnly(Objects.count - 1);
    UpdateControl();
    OnResize();
}

void TFormObject3D::ObjectAddFileItemClick() {
    // No result is looked at, so the panels and layout are refreshed whether or not a model came
    // in.
    ObjectAddFileCommand(this, &Objects, NewObjectColor);
    UpdateControl();
    OnResize();
}

void TFormObject3D::ObjectGroundItemClick() {
    CObject3D* o = Objects.Current();
    if (!o) return;
    o->SetBottom(0);
    Redraw();
}

void TFormObject3D::ObjectBillboardItemClick() {
    CObject3D* o = Objects.Current();
    if (!o) return;
    o->billboard = !o->billboard;
    UpdateControl();
    Redraw();
}

void TFormObject3D::ObjectDupItemClick() {
    if (!Objects.Current()) return;
    int index = 0;
    // When the list refuses the copy, panels and view stay as they are. The index is asked for by
    // the call but not needed here.
    if (!Objects.Duplicate(&index)) return;
    UpdateControl();
    Redraw();
}

// Changes the active object in place and carries its sizes over. A plane of 200 by 100 becomes a
// box of 200, 1, 100 or a roof of 200, 10, 100, because a plane has no height to pass on. Going to
// a plane drops the height, so converting back does not restore it. Pairs not listed, a kind to
// itself included, return without a redraw.
void TFormObject3D::ObjectConvertItemClick(TPrimitive3D to) {
    CObject3D* o = Objects.Current();
    if (!o || !o->CanDelete()) return;
    const TPrimitive3D from = o->kind;
    if (to == kPrimitiveBox) {
        if (from == kPrimitivePlaneXZ) o->SetBox(o->planeX, 1, o->planeZ);
        else if (from == kPrimitiveRoof) o->SetBox(o->roofX, o->roofY, o->roofZ);
        else return;
    } else if (to == kPrimitivePlaneXZ) {
        if (from == kPrimitiveBox) o->SetPlaneXZ(o->boxX, o->boxZ, 1, 1);
        else if (from == kPrimitiveRoof) o->SetPlaneXZ(o->roofX, o->roofZ, 1, 1);
        else return;
    } else if (to == kPrimitiveRoof) {
        if (from == kPrimitiveBox) o->SetRoof(o->boxX, o->boxY, o->boxZ, 0.5);
        else if (from == kPrimitivePlaneXZ) o->SetRoof(o->planeX, 10, o->planeZ, 0.5);
        else return;
    } else {
        return;
    }
    UpdateControl();
    Redraw();
}

void TFormObject3D::ObjectModelItemClick(int command) {
    // A false answer means there is nothing new to draw.
    if (!ApplyModelCommand(&Objects, static_cast<TModelCommand>(command))) return;
    Redraw();
}

void TFormObject3D::ObjectDeleteItemClick() {
    if (!Objects.Current()) return;
    Objects.DeleteActive();
    // The lookup is repeated after the deletion because another object may now be active. If that
    // is a camera, the view takes over its settings.
    if (const CObject3D* o = Objects.Current(); o && o->kind == kPrimitiveCamera) Scene.Set(o->camera);
    UpdateControl();
    OnResize();
}

void TFormObject3D::CameraAddItemClick() {
    int index = 0;
    CObject3D* added = Objects.Add(&index);
    if (!added) return;
    // Turns the new object into a camera that stores the current view; the view itself does not
    // change.
    added->SetCamera(&Scene);
    int& counter = Objects.primitiveCount[kPrimitiveCamera - 1];
    ++counter;
    added->name = Object3DStr(15) + IntToStringN(counter);
    // The count already includes the new camera, so 1 means it is the only one, and it becomes the
    // default.
    if (Objects.ObjectNum(kPrimitiveCamera) == 1) Objects.SetDefaultCamera(index);
    Objects.SelectOnly(index);
    UpdateControl();
    Redraw();
}

// Copies from the default camera into the view, not the other way round: the stored camera and the
// selection stay untouched.
void TFormObject3D::CameraDefaultItemClick() {
    const CObject3D* camera = Objects.get(Objects.DefaultCameraIndex());
    if (!camera) return;
    Scene.Set(camera->camera);
    UpdateControl();
    Redraw();
}

void TFormObject3D::CameraActiveItemClick() {
    const CObject3D* o = Objects.Current();
    if (!o) return;
    // The qualified call resets the camera base alone, bypassing any Initialize of the scene
    // class. It has to come before the aim is assigned, or the reset could overwrite it; SetAim
    // then works from the new aim.
    Scene.CCamera3D::Initialize();
    Scene.aim = o->Pos();
    Scene.SetAim();
    UpdateControl();
    Redraw();
}

// Unlike the command above, this needs no active object and leaves the aim as the reset sets it.
void TFormObject3D::CameraInitItemClick() {
    Scene.CCamera3D::Initialize();
    UpdateControl();
    Redraw();
}

void TFormObject3D::SceneCullingItemClick() {
    Scene.culling = !Scene.culling;
    Redraw();
}

void TFormObject3D::SceneShadowingItemClick() {
    Scene.shadowing = !Scene.shadowing;
    Redraw();
}

void TFormObject3D::SceneOverlayItemClick() {
    SceneOverlayItem->SetChecked(!SceneOverlayItem->Checked());
    Redraw();
    // The view gets a plain pointer to the form's own image, and null switches the overlay off
    // without discarding the picture.
    SceneView->background = SceneOverlayItem->Checked() ? &CanvasOverlay : nullptr;
    OnResize();
}

}  // namespace vuvo
