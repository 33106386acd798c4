/*
 * Runs the 3D scene editor's window on its own copy of a scene. GetStyle copies a vector object's
 * list and scene into Objects and Scene, or InitScene fills them with a single stage plane;
 * SceneView and ListView then work on these two, and SetStyle copies them back. Redraw renders the
 * scene anew and ends in UpdateDisplay, which only shows the finished images, while OnResize lays
 * out the right column first. The constructor builds the controls before anything that uses them.
 */
#include "ui/objects/scene3d/object_3d_form.h"

#include <algorithm>

#include "core/dialog/dialog.h"
#include "engine/document/engine.h"
#include "platform/wait_cursor.h"
#include "toolkit/application.h"
#include "toolkit/button.h"
#include "toolkit/keys.h"
#include "toolkit/menu.h"
#include "toolkit/pagecontrol.h"
#include "toolkit/panel.h"
#include "toolkit/scrollbar.h"
#include "toolkit/statusbar.h"
#include "toolkit/timer.h"
#include "ui/languages/message_tables.h"
#include "ui/main/child_form.h"
#include "ui/main/windows.h"
#include "ui/objects/scene3d/object_3d_pictures.h"
#include "vector/object/vector_object.h"

namespace vuvo {

TFormObject3D* FormObject3D = nullptr;

TFormObject3D::TFormObject3D(TComponent* owner) : TForm(owner) {
    BuildControls3D();
    BuildMenus();
    BindPanelHandlers();

    OnShow = [this](TObject*) { FormShow(); };
    OnPaint = [this](TObject*) { UpdateDisplay(); };
    TForm::OnResize = [this](TObject*) { FormResize(); };
    OnMouseDown = [this](TObject*, TMouseButton b, TShiftState, int x, int y) {
        // Translates the toolkit's button into the scene view's own numbers; anything but middle
        // or right counts as left.
        FormMouseDown(b == mbMiddle ? kButtonMiddle : b == mbRight ? kButtonRight : kButtonLeft, x, y);
    };
    OnMouseMove = [this](TObject*, TShiftState, int x, int y) { FormMouseMove(x, y); };
    OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int x, int y) { FormMouseUp(x, y); };
    OnMouseWheelDown = [this](TObject*, TShiftState, TPoint, bool& handled) {
        FormMouseWheelDown();
        handled = true;
    };
    OnMouseWheelUp = [this](TObject*, TShiftState, TPoint, bool& handled) {
        FormMouseWheelUp();
        handled = true;
    };
    OnDblClick = [this](TObject*) { FormDblClick(); };
    OnKeyDown = [this](TObject*, uint16_t& key, TShiftState) { FormKeyDown(key); };
    OnCloseQuery = [this](TObject*, bool& canClose) { canClose = FormCloseQuery(); };
    BitBtnOk->OnClick = [this](TObject*) { BitBtnOkClick(); };
    // Scrolling goes through Redraw, so the scene is rendered again as well as the list.
    ScrollBar->OnChange = [this](TObject*) { Redraw(); };
    Timer->OnTimer = [this](TObject*) {
        if (Visible()) UpdateCursor();
    };

    // FormCreate.
    NewObjectColor = CObject3D::ColorDefault();
    for (int i = 0; i < 3; ++i) {
        AxisImages[static_cast<size_t>(i)] = DrawObject3DAxisLetter(i);
        ToolIcons[static_cast<size_t>(i)] = DrawObject3DToolIcon(i);
    }
    Scene.Initialize(&Objects);
    for (int i = 0; i < 3; ++i) Scene.axisLabel[i] = &AxisImages[static_cast<size_t>(i)];
    // The list begins below the tool strip and the page control, so its top is the sum of both
    // heights.
    ListView.Initialize(ScrollBar, PageControl->Height() + kObject3DToolStripHeight);
    ListView.objects = &Objects;
    ListView.scene = &Scene;
    ToolStrip.Resize(PageControl->Width(), kObject3DToolStripHeight);
    SceneView = std::make_unique<CScene3DView>(&Scene);
    for (TTabSheet* sheet : {TabSheetBox, TabSheetPlane, TabSheetCamera}) sheet->SetTabVisible(false);
    MouseIsDown = false;
    InstallHooks();
    StatusKind = 0;
    UpdateStatus();
}

// The hooks go first: each gives its control its own handling back.
TFormObject3D::~TFormObject3D() {
    for (CHookMessage& hook : hooks_) hook.Set(nullptr, nullptr, 0);
    // The view holds a pointer to Scene, so it goes while Scene still exists.
    SceneView.reset();
    // Cleared only when it names this form, so another instance's pointer survives.
    if (FormObject3D == this) FormObject3D = nullptr;
}

int TFormObject3D::RightColumn() const { return ClientWidth() - PageControl->Width(); }

// TargetRect must be set before this call, because the scene rectangle takes its size from it.
void TFormObject3D::InitScene() {
    Objects.Clear();
    int index = 0;
    if (CObject3D* stage = Objects.Add(&index)) {
        stage->SetPlaneXZ(364, 273, 1, 1);
        TBpp32 c = CObject3D::ColorDefault();
        c.c |= 0xFF000000u;
        stage->color = c;
        // 364 / 4 and 273 / 3 are both 91, so the stage is divided into square cells.
        stage->divlong = 4;
        stage->divshort = 3;
        stage->SetBottom(0);
        stage->stage = true;
        stage->name = Object3DStr(12);
        Objects.SelectOnly(index);
    }
    Scene.Initialize(&Objects);
    // Named through the base class because the scene's own Initialize, called above, takes the
    // list.
    Scene.CCamera3D::Initialize();
    // A new scene starts like a loaded one: select tool, clear mark, the scene's own default flags.
    const CScene3D defaults;
    Scene.culling = defaults.culling;
    Scene.shadowing = defaults.shadowing;
    SceneView->mode = 0;
    SceneView->modified = false;
    SceneView->sceneRect = NRECT(0, 0, TargetRect.w, TargetRect.h);
    UpdateControl();
    OnResize();
}

void TFormObject3D::GetStyle(const CDidudVector* object) {
    if (!object) return;
    Objects.Copy(object->objects3d.get());
    Scene.Copy(&object->scene);
    // Bound after the copy, so that the scene works on the form's list and not on the object's.
    Scene.Initialize(&Objects);
    SceneView->sceneRect = NRECT(0, 0, object->rect.w, object->rect.h);
    TargetRect = object->rect;
    SceneView->mode = 0;
    SceneView->modified = false;
    UpdateControl();
    OnResize();
}

void TFormObject3D::SetStyle(CDidudVector* object) const {
    if (!object) return;
    // An object may come without a list; it gets one before the copy. Its scene is then bound to
    // that list, so nothing in it refers to the form's Objects.
    if (!object->objects3d) object->objects3d = std::make_unique<CObjects3DList>();
    object->objects3d->Copy(&Objects);
    object->scene.Copy(&Scene);
    object->scene.Initialize(object->objects3d.get());
    object->objects3d->AfterEdit();
}

void TFormObject3D::UpdateView() {
    if (FormObject3D != this || !Visible()) return;
    Redraw();
}

void TFormObject3D::Redraw() {
    if (!Visible()) return;
    // Rendered without showing: the display below shows the view once, with the list and the strip.
    SceneView->UpdateView(nullptr);
    UpdateDisplay();
}

bool TFormObject3D::IgnoreKeyMessage(const TMsg& message) const {
    return Visible() && message.wParam == vk::Space;
}

void TFormObject3D::FormShow() {
    SceneView->UpdateView(Handle());
    UpdateCaption();
}

void TFormObject3D::FormResize() {
    if (FormObject3D == this && Visible()) OnResize();
}

void TFormObject3D::OnResize() {
    // Without an active document nothing is laid out or drawn here.
    if (!ActiveDocument()) return;
    const int pageWidth = PageControl->Width();
    const int v = ClientWidth() - pageWidth;
    // The status bar's height is taken off first, so the scene, the list and the OK panel all end
    // above it. The list gets what the strip, the pages and the panel leave, at least 0.
    const int h = ClientHeight() - StatusBar->Height();
    // The right column keeps to the right edge.
    const int listHeight = std::max(0, h - kObject3DToolStripHeight - PageControl->Height() - Panel->Height());
    PageControl->SetLeft(v);
    Panel->SetBounds(v, h - Panel->Height(), pageWidth, Panel->Height());
    ScrollBar->SetBounds(v + pageWidth - kObject3DScrollWidth, kObject3DToolStripHeight + PageControl->Height(),
                         kObject3DScrollWidth, listHeight);
    if (SceneOverlayItem->Checked()) {
        if (TargetRect.w == 0 || TargetRect.h == 0) return;
        const CWaitCursor wait;
        // The overlay is made as large as the picture fitted into the scene area, and the
        // document's part under TargetRect is drawn to that size.
        const NRECT fitted = SceneView->ImgRect(v, h);
        CanvasOverlay.Resize(fitted.w, fitted.h);
        if (TMDIChild* child = ActiveDocument(); child && child->Engine())
            child->Engine()->GetOverlay3D(TargetRect, NRECT(0, 0, fitted.w, fitted.h), CanvasOverlay);
        SceneView->UpdateView(Handle());
    }
    // A window narrower than the column makes v negative, for example 150 - 196 = -46; the view
    // still gets at least one pixel.
    SceneView->OnResize(Handle(), std::max(v, 1), std::max(h, 1));
    ListArea.Resize(pageWidth - kObject3DScrollWidth, listHeight);
    // Follows the column, because the list turns client coordinates into its own through left and
    // top.
    ListView.left = v;
    ListView.OnResize(ListArea.width, ListArea.height);
    UpdateDisplay();
}

void TFormObject3D::UpdateDisplay() {
    // OnPaint is bound before the constructor creates SceneView, so a paint may find none.
    if (!SceneView) return;
    SceneView->Display(Handle());
    ListView.UpdateView(Handle());
    DrawToolStrip();
    ToolStrip.Display(Handle(), RightColumn(), 0);
}

void TFormObject3D::DrawToolStrip() {
    ToolStrip.FillChecker(TBpp32{0xFFFFFFFFu}, TBpp32{0xFFE8E8E8u}, 5);
    for (int i = 0; i < 3; ++i) {
        ToolStrip.Blt(i * 24, 0, &ToolIcons[static_cast<size_t>(i)]);
        // Darkens the tools that are not the current mode; the three icons stand at x = 0, 24 and
        // 48.
        if (i != SceneView->mode) ToolStrip.Fill(i * 24, 0, 24, kObject3DToolStripHeight, TBpp32{0xFF000000u}, 64);
    }
}

bool TFormObject3D::FormCloseQuery() {
    if (!SceneView->modified) return true;
    return ShowDialog(Handle(), Object3DStr(22), kDialogInformation, kDialogYesNo) == kAnswerYes;
}

// With the mark cleared, FormCloseQuery lets the window close without asking.
void TFormObject3D::BitBtnOkClick() { SceneView->modified = false; }

}  // namespace vuvo
