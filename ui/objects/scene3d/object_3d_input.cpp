// The 3D editor's mouse and keys: presses routed by region (3D area, tool strip, object list), the wheel,
// the tool keys 1 to 3, and the status line, caption and cursor that follow them.
#include <cmath>
#include <numbers>

#include "core/text/string_helpers.h"
#include "platform/ui_services.h"
#include "platform/wait_cursor.h"
#include "toolkit/keys.h"
#include "toolkit/pagecontrol.h"
#include "toolkit/statusbar.h"
#include "ui/languages/message_tables.h"
#include "ui/objects/scene3d/object_3d_form.h"

namespace vuvo {

namespace {

// Cursor number the zoom key gives in CursorFor; it applies ahead of the tool's own cursor.
constexpr TCursor kObject3DZoomCursor = 15;

// Radians as whole degrees, cut toward zero.
std::u16string Object3DDegrees(double radians) {
    // The cast drops the fraction: pi/2 gives 90, 1 radian (57.29) gives 57, and -0.02 (-1.15)
    // gives -1.
    return IntToStringN(static_cast<int>(radians / (2.0 * std::numbers::pi) * 360.0));
}

// True for the key of this message and also for one that is merely down at the moment, so the
// order in which a caller tests its keys decides between two held ones.
bool Object3DKeyHeld(uint16_t pressed, uint16_t key) {
    return pressed == key || CurrentUiServices().IsKeyDown(key);
}

}  // namespace

// The tool number serves twice, as the view's mode and as the index of its hint text, so tools 0
// to 2 need messages 0 to 2. Nothing is drawn here; callers follow with Redraw.
void TFormObject3D::SetTool(int tool) {
    SceneView->mode = tool;
    StatusBar->SetSimpleText(Object3DStr(tool));
}

void TFormObject3D::FormMouseDown(TSceneButton button, int x, int y) {
    MouseButton = button;
    MouseIsDown = true;
    const int v = RightColumn();
    // Taken before the press is passed on, since the view or the list may change the selection;
    // the panel is refreshed only if it did.
    const int before = Objects.current;
    if (x < v) {
        SceneView->OnMouseDown(Handle(), x, y, MouseButton);
        if (Objects.current != before) {
            UpdateControl();
            ListView.UpdateView(Handle());
        }
    } else if (y >= kObject3DToolStripHeight) {
        ListView.OnMouseDown(x, y, MouseButton);
        if (Objects.current != before) UpdateControl();
        const CWaitCursor wait;
        Redraw();
    } else {
        // Three icons of 24 pixels each: an offset of 50 gives tool 2, and 71 is the last pixel
        // that counts. A press further right changes no tool.
        if (x - v >= 0 && x - v <= 71) SetTool((x - v) / 24);
        const CWaitCursor wait;
        Redraw();
    }
    UpdateCaption();
}

void TFormObject3D::FormMouseMove(int x, int y) {
    UpdateCursor();
    // The view gets the move even over the right column; the list gets it only there.
    const int r = SceneView->OnMouseMove(Handle(), x, y);
    // The view's answer picks the text UpdateStatus builds: 2 for a refused move, 1 for the
    // object's angles, 0 for the camera line.
    StatusKind = r == kViewRefused ? 2 : r == kViewRotated ? 1 : 0;
    UpdateStatus();
    if (x >= RightColumn()) {
        ListView.OnMouseMove(x, y);
        ListView.UpdateView(Handle());
    }
    MouseX = x;
    MouseY = y;
}

void TFormObject3D::FormMouseUp(int x, int y) {
    {
        const CWaitCursor wait;
        MouseIsDown = false;
        SceneView->OnMouseUp(Handle(), x, y, MouseButton);
        if (x >= RightColumn()) {
            const int before = Objects.current;
            ListView.OnMouseUp(x, y, MouseButton);
            if (Objects.current != before) UpdateControl();
            ListView.UpdateView(Handle());
        }
    }
    UpdateCameraButton();
    // With tool 2 the release ends on the angle text, whatever the last move reported.
    if (SceneView->mode == 2) {
        StatusKind = 1;
        UpdateStatus();
    }
}

void TFormObject3D::FormMouseWheelDown() {
    SceneView->OnWheelDown(Handle());
    UpdateDisplay();
    UpdateStatus();
    UpdateCameraButton();
}

void TFormObject3D::FormMouseWheelUp() {
    SceneView->OnWheelUp(Handle());
    UpdateDisplay();
    UpdateStatus();
    UpdateCameraButton();
}

// The event carries no position, so the one kept by the last mouse move decides whether the list
// was hit. An answer of -1 opens nothing.
void TFormObject3D::FormDblClick() {
    if (MouseX < RightColumn()) return;
    const int i = ListView.OnDoubleClick();
    if (i != -1) Prop(i);
}

void TFormObject3D::FormKeyDown(uint16_t key) {
    SceneView->OnKeyDown(Handle(), key);
    UpdateDisplay();
    // The chain tests 1 before 2 before 3 and counts held keys, so pressing 2 while 1 is still
    // down picks tool 0.
    if (Object3DKeyHeld(key, '1') || Object3DKeyHeld(key, vk::Numpad0 + 1)) {
        SetTool(0);
        Redraw();
    } else if (Object3DKeyHeld(key, '2') || Object3DKeyHeld(key, vk::Numpad0 + 2)) {
        SetTool(1);
        Redraw();
    } else if (Object3DKeyHeld(key, '3') || Object3DKeyHeld(key, vk::Numpad0 + 3)) {
        SetTool(2);
        Redraw();
    }
    UpdateCursor();
}

void TFormObject3D::UpdateStatus() {
    const CObject3D* o = Objects.Current();
    // Each early return leaves the status line as it was, which lets the hint from SetTool stay.
    if (!o || MouseX >= RightColumn()) return;
    std::u16string text;
    if (StatusKind == 1) {
        text = Object3DStr(4) + Object3DDegrees(o->ry) + u" deg / " + Object3DStr(5) + Object3DDegrees(o->rx) +
               u" deg / " + Object3DStr(6) + Object3DDegrees(o->rz) + u" deg " + Object3DStr(7);
    } else if (StatusKind == 2) {
        text = Object3DStr(o->IsStage() ? 9 : 8);
    } else {
        // The camera line belongs to tool 0; with another tool it appears only while Alt is held.
        if (!CurrentUiServices().IsKeyDown(vk::Menu) && SceneView->mode != 0) return;
        text = Object3DStr(10) + IntToStringN(static_cast<int>(Scene.distance)) + u" cm / " + Object3DStr(11) +
               Object3DDegrees(Scene.ry) + u" deg ";
    }
    StatusBar->SetSimpleText(text);
}

void TFormObject3D::UpdateCaption() { SetCaption(Object3DStr(SceneView->mode == 1 ? 21 : 20)); }

// Needs an active object, because modes 1 and 2 read it without a test; UpdateCursor checks first.
// The tests run by priority: right column, zoom key, camera key, then the tool.
TCursor TFormObject3D::CursorFor() const {
    if (MouseX >= RightColumn()) return crDefault;
    if (CScene3DView::ZoomKeyDown()) return kObject3DZoomCursor;
    if (CScene3DView::CameraKeyDown()) return crHandPoint;
    const CObject3D* o = Objects.Current();
    const bool alt = CurrentUiServices().IsKeyDown(vk::Menu);
    // While Alt is held, an object that cannot move shows the plain cursor instead of the refusal
    // sign.
    const TCursor refused = alt ? crDefault : crNo;
    switch (SceneView->mode) {
        case 1: return o->CanMove() ? crSizeAll : refused;
        case 2: return o->CanMove() ? crDefault : refused;
        default: return crDefault;
    }
}

void TFormObject3D::UpdateCursor() {
    if (!Objects.Current()) return;
    const TCursor cursor = CursorFor();
    // Mouse moves and keys come here constantly, so the cursor is set only when it differs from
    // the last one set.
    if (cursor == shownCursor_) return;
    shownCursor_ = cursor;
    SetCursor(cursor);
}

}  // namespace vuvo
