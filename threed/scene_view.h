// CScene3DView: the interactive picture of a 3D scene in the scene editor. It fits the scene picture into
// the view area with the scene's aspect, draws it with a frame and, in the rotate mode, three rotation
// tracks, and turns mouse, wheel and key input into changes of the camera and of the current object.
//
// Modes: 0 select (a click picks), 1 move (a drag moves the current object), 2 rotate (the tracks set its
// angles). In every mode Space or Alt turns a drag into a camera operation, and Ctrl with either into a zoom;
// the keys are read from the platform key state at the moment of the call. The camera distance never drops
// below kMinCameraDistance, so the eye stays in front of the aim point however far the user zooms.
//
// All coordinates are view-area pixels. A null window handle redraws without presenting.
#pragma once

#include <cstdint>

#include "core/image/image32.h"
#include "core/image/image_view.h"
#include "core/geometry/rect.h"
#include "platform/window_handle.h"
#include "threed/scene.h"

namespace vuvo {

// The mouse button of a press (named apart from the canvas input's button type, which windows include beside it).
enum TSceneButton : int {
    kButtonNone = 0,
    kButtonLeft = 1,
    kButtonRight = 2,
    kButtonMiddle = 4,
};

// What a mouse step did, for the editor's status line.
enum TSceneViewResult : int {
    kViewNothing = 0,
    kViewRotated = 1,
    kViewMoved = 2,
    kViewRefused = 3,
};

class CScene3DView {
public:
    static constexpr double kMinCameraDistance = 1.0;

    CScene3D* scene;
    CImageViewWin32 viewImage;
    CImage32 sceneImage;
    CImage32 shadowImage;
    // Drawn under the scene when set; not owned.
    CImage32* background = nullptr;
    // Only the size counts: the aspect of the scene picture.
    NRECT sceneRect{0, 0, 640, 480};
    bool modified = false;
    bool dragging = false;
    int lastX = 0;
    int lastY = 0;
    TSceneButton button = kButtonNone;
    bool trackX = false;
    bool trackY = false;
    bool trackZ = false;
    int mode = 0;

    explicit CScene3DView(CScene3D* s);

    NRECT ImgRect(int w, int h) const;
    void OnResize(HWND wnd, int w, int h);
    void UpdateView(HWND wnd);
    void Display(HWND wnd) const;
    int OnMouseDown(HWND wnd, int x, int y, TSceneButton b);
    int OnMouseMove(HWND wnd, int x, int y);
    void OnMouseUp(HWND wnd, int x, int y, TSceneButton b);
    void OnDoubleClick(HWND) {}
    void OnKeyDown(HWND wnd, uint16_t key);
    void OnWheelDown(HWND wnd);
    void OnWheelUp(HWND wnd);

    // The track of ry (top right), rx (right edge) and rz (bottom left), each 180 pixels for -pi .. pi.
    NRECT RotateTrackX() const;
    NRECT RotateTrackY() const;
    NRECT RotateTrackZ() const;
    bool CanRotateX(const CObject3D* o) const;
    bool CanRotateY(const CObject3D* o) const;
    bool CanRotateZ(const CObject3D* o) const { return CanRotateX(o); }

    static bool CameraKeyDown();
    static bool ZoomKeyDown();
    static bool NoKeyDown();
    int ObjectIndex(int x, int y);

    static double correctAimDist(double d);
    static double correctAimMove(double d);
    static double correctObjectMove(double d);

private:
    CObject3D* CurrentObject() const;
    // Changes the camera distance by delta, never below kMinCameraDistance.
    void Zoom(double delta);
    void DrawTracks(const CObject3D* o);
};

}  // namespace vuvo
