// TFormObject3D: the modal editor of a 3D perspective object. It works on copies of the object's list and
// scene (InitScene for a new object, GetStyle for an existing one) and hands them back with SetStyle once
// the user leaves with OK. The 3D view fills the left, the right column holds the tool strip, one panel per
// object kind and the object list.
//
// The window never sees Space as a key: the application hook swallows it while the editor shows
// (IgnoreKeyMessage), and the view reads it from the key state.
#pragma once

#include <array>
#include <memory>

#include "core/geometry/rect.h"
#include "core/image/image32.h"
#include "core/image/image_view.h"
#include "threed/object3d.h"
#include "threed/scene.h"
#include "threed/scene_view.h"
#include "toolkit/form.h"
#include "toolkit/hook_message.h"
#include "ui/main/window_interfaces.h"
#include "ui/objects/scene3d/list_view_3d.h"

namespace vuvo {

struct TMsg;

class CDidudVector;
class TBitBtn;
class TButton;
class TCheckBox;
class TComboBox;
class TEdit;
class TFormObject3DProperty;
class TLabel;
class TMainMenu;
class TMenuItem;
class TPageControl;
class TPanel;
class TScrollBar;
class TStatusBar;
class TTabSheet;
class TTimer;
class TTrackBar;
class TUpDown;

inline constexpr int kObject3DToolStripHeight = 20;
inline constexpr int kObject3DScrollWidth = 17;
inline constexpr int kObject3DMaxObjects = 1024;

// What the Object, Camera and Scene menus allow for a list, its active object and the scene's flags.
struct TObject3DMenuState {
    bool add = false;  // the five add items
    bool convert = false, remove = false, ground = false, duplicate = false;
    bool billboard = false, billboardChecked = false;
    bool toBox = false, toPlane = false, toRoof = false;
    bool model = false;  // the invert and rotate items of the Convert submenu
    bool cameraDefault = false, cameraAdd = false;
    bool culling = false, shadowing = false;
};
TObject3DMenuState Object3DMenuRules(const CObjects3DList& objects, const CScene3D& scene);

class TFormObject3D : public TForm, public IObject3DEditor {
public:
    explicit TFormObject3D(TComponent* owner);
    ~TFormObject3D() override;

    // Callers set TargetRect before InitScene; GetStyle takes it from the object.
    NRECT TargetRect{0, 0, 640, 480};
    void InitScene();
    void GetStyle(const CDidudVector* object);
    void SetStyle(CDidudVector* object) const;
    void UpdateView();
    // The object window's property road: Edit loads the object, keeps a copy of its list and scene, shows the
    // window modally and answers true on OK; Apply then writes the edit into the object, Restore the kept
    // copy after Cancel.
    bool Edit(CDidudVector& object) override;
    void Apply(CDidudVector& object) override;
    void Restore(CDidudVector& object) override;
    // True for a Space key message while the window shows.
    bool IgnoreKeyMessage(const TMsg& message) const;

    // Window operations.
    void FormShow();
    void FormResize();
    void FormMouseDown(TSceneButton button, int x, int y);
    void FormMouseMove(int x, int y);
    void FormMouseUp(int x, int y);
    void FormMouseWheelDown();
    void FormMouseWheelUp();
    void FormDblClick();
    void FormKeyDown(uint16_t key);
    bool FormCloseQuery();
    void BitBtnOkClick();
    void UpdateStatus();
    void UpdateCaption();
    void UpdateCursor();
    void UpdateDisplay();
    void OnResize();
    // The camera-button rule: enabled while the view camera differs from the active camera's own.
    void UpdateCameraButton();
    // The left edge of the right column.
    int RightColumn() const;

    // Menus (object_3d_menu.cpp).
    void ObjectItemClick();
    void CameraItemClick();
    void SceneItemClick();
    void AddPrimitive(TPrimitive3D kind);
    void ObjectAddFileItemClick();
    void ObjectGroundItemClick();
    void ObjectBillboardItemClick();
    void ObjectDupItemClick();
    void ObjectConvertItemClick(TPrimitive3D to);
    void ObjectModelItemClick(int command);
    void ObjectDeleteItemClick();
    void CameraAddItemClick();
    void CameraDefaultItemClick();
    void CameraActiveItemClick();
    void CameraInitItemClick();
    void SceneCullingItemClick();
    void SceneShadowingItemClick();
    void SceneOverlayItemClick();

    // Panels (object_3d_panels.cpp).
    void UpdateControl();
    void EffectBox();
    void EffectPlane();
    void EffectCamera();
    void EffectRoof(bool refresh);
    void EffectStairway();
    void EffectObj();
    void ObjSize(int axis);
    void PlaneTemplate(int index);
    void ButtonCameraUpdateClick();
    void Prop(int index);
    TFormObject3DProperty* PropertyDialog();

    // Designed controls.
    TMainMenu* MainMenu = nullptr;
    TMenuItem* ObjectItem = nullptr;
    TMenuItem* ObjectAddBoxItem = nullptr;
    TMenuItem* ObjectAddPlaneItem = nullptr;
    TMenuItem* ObjectAddRoofItem = nullptr;
    TMenuItem* ObjectAddStairwayItem = nullptr;
    TMenuItem* ObjectAddFileItem = nullptr;
    TMenuItem* ObjectGroundItem = nullptr;
    TMenuItem* ObjectBillboardItem = nullptr;
    TMenuItem* ObjectDupItem = nullptr;
    TMenuItem* ObjectConvertItem = nullptr;
    TMenuItem* ObjectConvertBoxItem = nullptr;
    TMenuItem* ObjectConvertPlaneItem = nullptr;
    TMenuItem* ObjectConvertRoofItem = nullptr;
    TMenuItem* ObjectConvertNormalItem = nullptr;
    TMenuItem* ObjectConvertXItem = nullptr;
    TMenuItem* ObjectConvertYItem = nullptr;
    TMenuItem* ObjectConvertZItem = nullptr;
    TMenuItem* ObjectRotXItem = nullptr;
    TMenuItem* ObjectRotYItem = nullptr;
    TMenuItem* ObjectRotZItem = nullptr;
    TMenuItem* ObjectDeleteItem = nullptr;
    TMenuItem* ObjectPropItem = nullptr;
    TMenuItem* CameraItem = nullptr;
    TMenuItem* CameraAddItem = nullptr;
    TMenuItem* CameraDefaultItem = nullptr;
    TMenuItem* CameraActiveItem = nullptr;
    TMenuItem* CameraInitItem = nullptr;
    TMenuItem* SceneItem = nullptr;
    TMenuItem* SceneCullingItem = nullptr;
    TMenuItem* SceneShadowingItem = nullptr;
    TMenuItem* SceneOverlayItem = nullptr;

    TPageControl* PageControl = nullptr;
    TTabSheet* TabSheetBox = nullptr;
    TTabSheet* TabSheetPlane = nullptr;
    TTabSheet* TabSheetCamera = nullptr;
    TTabSheet* TabSheetRoof = nullptr;
    TTabSheet* TabSheetStairway = nullptr;
    TTabSheet* TabSheetObj = nullptr;
    TScrollBar* ScrollBar = nullptr;
    TPanel* Panel = nullptr;
    TBitBtn* BitBtnOk = nullptr;
    TStatusBar* StatusBar = nullptr;
    TTimer* Timer = nullptr;

    TEdit* EditBoxX = nullptr;
    TEdit* EditBoxY = nullptr;
    TEdit* EditBoxZ = nullptr;
    TLabel* LabelBoxLong = nullptr;
    TLabel* LabelBoxShort = nullptr;
    TEdit* EditBoxDivLong = nullptr;
    TUpDown* UpDownBoxDivLong = nullptr;
    TEdit* EditBoxDivShort = nullptr;
    TUpDown* UpDownBoxDivShort = nullptr;

    TEdit* EditPlaneX = nullptr;
    TEdit* EditPlaneZ = nullptr;
    TLabel* LabelPlaneLong = nullptr;
    TLabel* LabelPlaneShort = nullptr;
    TEdit* EditPlaneDivLong = nullptr;
    TUpDown* UpDownPlaneDivLong = nullptr;
    TLabel* LabelPlaneLongValue = nullptr;
    TEdit* EditPlaneDivShort = nullptr;
    TUpDown* UpDownPlaneDivShort = nullptr;
    TLabel* LabelPlaneShortValue = nullptr;
    TLabel* LabelPlaneTemplate = nullptr;
    TComboBox* ComboBoxPlaneTemplate = nullptr;

    TLabel* LabelCameraAngle = nullptr;
    TTrackBar* TrackBarCameraAngle = nullptr;
    TLabel* LabelCameraAngleValue = nullptr;
    TLabel* LabelCameraRot = nullptr;
    TTrackBar* TrackBarCameraRot = nullptr;
    TLabel* LabelCameraRotValue = nullptr;
    TCheckBox* CheckBoxDefaultCamera = nullptr;
    TButton* ButtonCameraUpdate = nullptr;

    TEdit* EditRoofX = nullptr;
    TEdit* EditRoofY = nullptr;
    TEdit* EditRoofZ = nullptr;
    TLabel* LabelRoofLong = nullptr;
    TLabel* LabelRoofShort = nullptr;
    TEdit* EditRoofDivLong = nullptr;
    TUpDown* UpDownRoofDivLong = nullptr;
    TEdit* EditRoofDivShort = nullptr;
    TUpDown* UpDownRoofDivShort = nullptr;
    TLabel* LabelRoofCenter = nullptr;
    TTrackBar* TrackBarRoofCenter = nullptr;
    TLabel* LabelRoofCenterValue = nullptr;

    TEdit* EditStairwayX = nullptr;
    TEdit* EditStairwayY = nullptr;
    TEdit* EditStairwayZ = nullptr;
    TLabel* LabelStairwayLong = nullptr;
    TLabel* LabelStairwayShort = nullptr;
    TEdit* EditStairwayDivLong = nullptr;
    TUpDown* UpDownStairwayDivLong = nullptr;
    TEdit* EditStairwayDivShort = nullptr;
    TUpDown* UpDownStairwayDivShort = nullptr;
    TLabel* LabelStairwayStep = nullptr;
    TEdit* EditStairwayStep = nullptr;
    TUpDown* UpDownStairwayStep = nullptr;

    TEdit* EditObjX = nullptr;
    TEdit* EditObjY = nullptr;
    TEdit* EditObjZ = nullptr;
    TCheckBox* CheckBoxObjAspect = nullptr;

    // Members of the window's own.
    TSceneButton MouseButton = kButtonLeft;
    CDidudViewList3D ListView;
    std::array<CImage32, 3> AxisImages;
    std::array<CImage32, 3> ToolIcons;
    int MouseX = 0, MouseY = 0;
    bool MouseIsDown = false;
    int StatusKind = 0;
    TBpp32 NewObjectColor = CObject3D::ColorDefault();
    CObjects3DList Objects;
    CScene3D Scene;
    std::unique_ptr<CScene3DView> SceneView;
    CImageViewWin32 ListArea;
    CImageViewWin32 ToolStrip;
    CImageViewWin32 CanvasOverlay;
    // The caller's copies of an edited object's list and scene, for its Cancel.
    CObjects3DList SavedObjects;
    CScene3D SavedScene;

private:
    void BuildMenus();
    void BuildControls3D();
    void BindPanelHandlers();
    void InstallHooks();
    void DrawToolStrip();
    // Redraw: the view renders, then the window shows it.
    void Redraw();
    void SetTool(int tool);
    TCursor CursorFor() const;

    std::array<CHookMessage, 33> hooks_;
    TCursor shownCursor_ = crDefault;
    TFormObject3DProperty* propertyDialog_ = nullptr;
};

extern TFormObject3D* FormObject3D;

}  // namespace vuvo
