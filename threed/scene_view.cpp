/*
 * Input handlers change the scene's camera, the current object or the selection, then UpdateView
 * rebuilds the whole picture from that state. A press stores the pointer position and sets the
 * dragging and track flags, then runs OnMouseMove once with a zero offset, so a click on a track
 * takes effect without any movement. Later moves work on the offset from lastX and lastY until
 * OnMouseUp clears the flags. OnResize must have sized the three images before a useful picture
 * can appear, and drawing and picking share the same centring of the scene picture inside the
 * view.
 */
#include "threed/scene_view.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/blit/blt_info.h"
#include "core/dialog/message_pump.h"
#include "tiles/draw/line_draw.h"

namespace vuvo {

namespace {

// Windows virtual-key codes.
constexpr uint16_t kVkSpace = 0x20, kVkControl = 0x11, kVkAlt = 0x12;
constexpr uint16_t kVkPageUp = 0x21, kVkPageDown = 0x22;
// OnKeyDown tests the arrow keys as one range from kVkLeft to kVkDown, which relies on these four
// codes being consecutive.
constexpr uint16_t kVkLeft = 0x25, kVkUp = 0x26, kVkRight = 0x27, kVkDown = 0x28;
// The number pad and the main key block send different codes for plus and minus, so OnKeyDown
// checks both pairs.
constexpr uint16_t kVkAdd = 0x6B, kVkSubtract = 0x6D, kVkPlus = 0xBB, kVkMinus = 0xBD;

constexpr TBpp32 kViewBlack{0xFF000000u};
constexpr TBpp32 kViewWhite{0xFFFFFFFFu};
constexpr TBpp32 kRed{0xFFFF0000u};
// A track spans a full turn, so one pixel is 2 degrees and the middle, at 90 pixels, is angle 0.
// OnMouseMove has the half length and the track origins written out as 90, 100, 120 and 210, so a
// change here or in the RotateTrack methods has to be made there too.
constexpr int kTrackLength = 180;

// Truncation toward zero that stays defined for angles a stored scene may hold (huge or not a number).
int TruncInt(double v) {
    // NaN is the one value that differs from itself. It has to be caught first, because it would
    // fail both range tests below and reach the cast.
    if (!(v == v)) return 0;
    // Casting a double outside the int range is undefined in C++. 2000000000 still fits a 32-bit
    // int, whose top is 2147483647.
    if (v > 2e9) return 2000000000;
    if (v < -2e9) return -2000000000;
    return static_cast<int>(v);
}

// Holds a drag that runs past the end of a track at half a turn, since the pointer may leave the
// track while its flag stays set.
double ClampPi(double v) { return std::clamp(v, -std::numbers::pi, std::numbers::pi); }

// Four one-pixel lines around (x, y, w, h).
void Outline(CImage32* img, const NRECT& r, TBpp32 c, unsigned char a) {
    const int right = r.x + std::max(r.w - 1, 1), bottom = r.y + std::max(r.h - 1, 1);
    DrawLine(img, r.x, r.y, right, r.y, c, a);
    DrawLine(img, r.x, bottom, right, bottom, c, a);
    // The vertical lines leave out the rows of the horizontal ones, so that a half transparent
    // frame does not blend its corners twice.
    DrawLine(img, r.x, r.y + 1, r.x, bottom - 1, c, a);
    DrawLine(img, right, r.y + 1, right, bottom - 1, c, a);
}

}  // namespace

CScene3DView::CScene3DView(CScene3D* s) : scene(s) {
    sceneImage.Resize(1, 1);
    shadowImage.Resize(1, 1);
}

NRECT CScene3DView::ImgRect(int w, int h) const {
    NRECT r;
    FitRect(w, h, sceneRect.w, sceneRect.h, &r);
    return r;
}

void CScene3DView::OnResize(HWND wnd, int w, int h) {
    // Only the size of the fitted rectangle is used. UpdateView works out the position again by
    // centring the picture.
    const NRECT r = ImgRect(w, h);
    sceneImage.Resize(r.w, r.h);
    shadowImage.Resize(r.w, r.h);
    viewImage.Resize(w, h);
    UpdateView(wnd);
}

CObject3D* CScene3DView::CurrentObject() const {
    // Callers take a non-null answer as proof that scene is set too, and follow the scene pointer
    // without another test.
    if (!scene || !scene->objects) return nullptr;
    return scene->objects->Current();
}

void CScene3DView::UpdateView(HWND wnd) {
    CObject3D* o = CurrentObject();
    if (!o) return;
    viewImage.FillChecker(TBpp32{0xFFD0D0D0u}, TBpp32{0xFFE8E8E8u}, 8);
    sceneImage.Fill(kViewWhite);
    if (background) {
        CBltInfo<TBpp32> info;
        info.operation = kBltNormalDA;
        sceneImage.Blt(&info, 0, 0, background);
    }
    // Red marks the pixels without shadow: the same colour is the colour key when the shadow
    // picture is laid over the view. Fill and key must stay equal, or the whole scene area would
    // be tinted.
    shadowImage.Fill(kRed);
    // The aim is set before rasterizing because the handlers change only the camera's angles,
    // distance and aim point.
    scene->SetAim();
    const NRECT rect(0, 0, sceneImage.width, sceneImage.height);
    scene->Rasterlize(&sceneImage, &shadowImage, &rect);

    // Each width and height is halved on its own with integer division, and ObjectIndex undoes
    // exactly this. With a view 801 wide and a picture 640 wide, ox is 400 - 320 = 80.
    const int ox = viewImage.width / 2 - sceneImage.width / 2, oy = viewImage.height / 2 - sceneImage.height / 2;
    viewImage.Blt(ox, oy, &sceneImage);
    CBltInfo<TBpp32> shade;
    shade.operation = kBltColorKey;
    shade.colorKey = kRed;
    shade.opacity = 16;
    viewImage.Blt(&shade, ox, oy, &shadowImage);
    Outline(&viewImage, NRECT(ox, oy, sceneImage.width, sceneImage.height), kViewBlack, 128);
    if (mode == 2 && o->kind != kPrimitiveCamera && !o->IsStage()) DrawTracks(o);
    Display(wnd);
}

void CScene3DView::DrawTracks(const CObject3D* o) {
    const NRECT tracks[3] = {RotateTrackX(), RotateTrackY(), RotateTrackZ()};
    for (const NRECT& t : tracks) viewImage.Fill(t.x, t.y, t.w, t.h, kViewWhite);
    for (int i = 0; i < 4; ++i) {
        // The ticks stand at 0, 45, 90 and 135 pixels. The third is longer because it marks angle
        // 0.
        const int len = i == 2 ? 6 : 4;
        for (const NRECT* t : {&tracks[0], &tracks[2]}) {
            const int x = t->x + i * (t->w / 4);
            DrawLine(&viewImage, x, t->y, x, t->y + len, kViewBlack, 128);
        }
        const NRECT& t = tracks[1];
        const int y = t.y + i * (t.h / 4);
        DrawLine(&viewImage, t.x, y, t.x + len, y, kViewBlack, 128);
    }
    const NRECT &tx = tracks[0], &ty = tracks[1], &tz = tracks[2];
    if (!o->billboard) {
        // The minus matches the negated angle in OnMouseMove. An ry of -90 degrees gives 180 *
        // -0.25 = -45, so the marker stands at 90 + 45 = 135 pixels, where the pointer was when it
        // set that angle.
        const int x = tx.x + tx.w / 2 - TruncInt(tx.w * (Deg(o->ry) / 360));
        DrawLine(&viewImage, x, tx.y, x, tx.y + tx.h, kRed, 255);
    }
    const int y = ty.y + ty.h / 2 + TruncInt(ty.h * (Deg(o->rx) / 360));
    DrawLine(&viewImage, ty.x, y, ty.x + ty.w, y, kRed, 255);
    const int z = tz.x + tz.w / 2 + TruncInt(tz.w * (Deg(o->rz) / 360));
    DrawLine(&viewImage, z, tz.y, z, tz.y + tz.h, kRed, 255);
    for (const NRECT& t : tracks) Outline(&viewImage, t, kViewBlack, 255);
    // A billboard has no ry to set, so its track gets no marker and is darkened; CanRotateY
    // refuses the drag to match.
    if (o->billboard) viewImage.Fill(tx.x, tx.y, tx.w, tx.h, kViewBlack, 64);
}

void CScene3DView::Display(HWND wnd) const {
    if (wnd) viewImage.Display(wnd);
}

NRECT CScene3DView::RotateTrackX() const { return NRECT(viewImage.width - 210, 10, kTrackLength, 20); }
NRECT CScene3DView::RotateTrackY() const { return NRECT(viewImage.width - 30, 30, 20, kTrackLength); }
NRECT CScene3DView::RotateTrackZ() const { return NRECT(10, viewImage.height - 30, kTrackLength, 20); }

// The X and Y here name the object's axes, while the track methods name screen positions:
// RotateTrackX drives ry and asks CanRotateY, RotateTrackY drives rx and asks CanRotateX.
bool CScene3DView::CanRotateX(const CObject3D* o) const {
    return mode == 2 && o && o->kind != kPrimitiveCamera && !o->IsStage();
}

bool CScene3DView::CanRotateY(const CObject3D* o) const { return CanRotateX(o) && !o->billboard; }

// Excluding Ctrl keeps this and ZoomKeyDown from both being true. Ctrl alone satisfies neither,
// but it still makes NoKeyDown false and so blocks picking.
bool CScene3DView::CameraKeyDown() {
    const bool ctrl = IsKeydown(kVkControl);
    return (IsKeydown(kVkSpace) || IsKeydown(kVkAlt)) && !ctrl;
}

bool CScene3DView::ZoomKeyDown() {
    const bool ctrl = IsKeydown(kVkControl);
    return (IsKeydown(kVkSpace) || IsKeydown(kVkAlt)) && ctrl;
}

bool CScene3DView::NoKeyDown() { return !IsKeydown(kVkAlt) && !IsKeydown(kVkControl) && !IsKeydown(kVkSpace); }

int CScene3DView::ObjectIndex(int x, int y) {
    if (!scene) return -1;
    const int sw = sceneImage.width, sh = sceneImage.height;
    // Turns view pixels into scene picture pixels by taking off the offset used in UpdateView.
    // With the widths 801 and 640, x = 100 becomes 100 + 320 - 400 = 20.
    const int sx = x + sw / 2 - viewImage.width / 2, sy = y + sh / 2 - viewImage.height / 2;
    const NRECT rect(0, 0, sw, sh);
    return scene->ObjectIndex(&rect, sx, sy);
}

int CScene3DView::OnMouseDown(HWND wnd, int x, int y, TSceneButton b) {
    button = b;
    lastX = x;
    lastY = y;
    dragging = true;
    CObject3D* o = CurrentObject();
    if (mode == 2) {
        const NRECT tracks[3] = {RotateTrackX(), RotateTrackY(), RotateTrackZ()};
        bool* flags[3] = {&trackX, &trackY, &trackZ};
        for (int i = 0; i < 3; ++i) {
            if (!tracks[i].Inside(x, y)) continue;
            if (b == kButtonRight && o) {
                // The order follows the tracks array: the top track holds ry, the right one rx and
                // the bottom one rz. A right press resets the angle to 0, a left press starts a
                // drag.
                double* angle[3] = {&o->ry, &o->rx, &o->rz};
                *angle[i] = 0.0;
            }
            if (b == kButtonLeft) *flags[i] = true;
        }
    }
    // Picking needs all modifier keys up, so that starting a camera drag or a zoom does not change
    // the selection.
    if (mode == 0 && NoKeyDown() && scene && scene->objects) {
        CObjects3DList* list = scene->objects;
        const int cur = list->count > 0 ? list->current : -1;
        int idx = ObjectIndex(x, y);
        if (idx != cur) {
            // A click that hits no object selects the stage instead.
            if (idx == -1) idx = list->StageIndex();
            list->SelectOnly(idx);
        }
    }
    return OnMouseMove(wnd, x, y);
}

int CScene3DView::OnMouseMove(HWND wnd, int x, int y) {
    if (!dragging) return kViewNothing;
    CObject3D* o = CurrentObject();
    if (!o) return kViewNothing;
    CScene3D& c = *scene;
    const int dx = x - lastX, dy = y - lastY;
    int result = kViewNothing;
    const double pi = std::numbers::pi;
    if (trackX) {
        result = kViewRefused;
        if (CanRotateY(o)) {
            // The pointer's place on the track sets the angle directly, not the distance dragged.
            // At 135 pixels from the left end, (135 - 90) / 90 * pi is pi / 2, so ry becomes -pi /
            // 2.
            o->ry = -ClampPi(((x - (viewImage.width - 210)) - 90) / 90.0 * pi);
            modified = true;
            result = kViewRotated;
        }
    }
    if (trackY) {
        result = kViewRefused;
        if (CanRotateX(o)) {
            o->rx = ClampPi((y - 120) / 90.0 * pi);
            modified = true;
            result = kViewRotated;
        }
    }
    if (trackZ) {
        result = kViewRefused;
        if (CanRotateZ(o)) {
            o->rz = ClampPi((x - 100) / 90.0 * pi);
            modified = true;
            result = kViewRotated;
        }
    }
    if (CameraKeyDown()) {
        if (button == kButtonRight) {
            // These are the picture's left and up directions, turned by rx and then ry into the
            // scene. The aim point moves against the pointer, so the scene appears to follow it.
            CVector3 r(-1.0, 0.0, 0.0), u(0.0, 1.0, 0.0);
            r.RotateArroundX(c.rx);
            r.RotateArroundY(c.ry);
            u.RotateArroundX(c.rx);
            u.RotateArroundY(c.ry);
            const double k = correctAimMove(c.distance);
            r.Mul(dx * k);
            u.Mul(dy * k);
            c.aim.Add(&r);
            c.aim.Add(&u);
        } else if (button == kButtonLeft) {
            // 100 pixels of drag turn the camera by one radian.
            c.rx -= dy * 0.01;
            c.ry -= dx * 0.01;
        }
        modified = true;
    } else if (ZoomKeyDown()) {
        // Only the direction of dy counts, not its size. At distance 50 each step down brings the
        // camera 2.5 closer.
        const double s = correctAimDist(c.distance) / 2;
        if (dy > 0) Zoom(-s);
        if (dy < 0) Zoom(s);
        modified = true;
    } else if (mode == 1 && o->kind != kPrimitiveCamera) {
        if (o->IsStage()) {
            result = kViewRefused;
        } else {
            const double k = correctObjectMove(c.distance);
            if (button == kButtonLeft) {
                const double a = c.ry;
                // Turns the drag by the camera's ry so that the object follows the pointer across
                // the floor. With ry = 0 the move is (dx * k, -dy * k); with ry = pi / 2 it is (dy
                // * k, dx * k).
                o->MovePos((dx * std::cos(a) + dy * std::sin(a)) * k, (dx * std::sin(a) - dy * std::cos(a)) * k);
                result = kViewMoved;
            } else if (button == kButtonRight) {
                o->MoveY(-dy * k);
                result = kViewMoved;
            }
            modified = true;
        }
    }
    if (dragging) UpdateView(wnd);
    lastX = x;
    lastY = y;
    return result;
}

void CScene3DView::OnMouseUp(HWND, int, int, TSceneButton) { dragging = trackX = trackY = trackZ = false; }

void CScene3DView::Zoom(double delta) {
    if (!scene) return;
    scene->distance = std::max(scene->distance + delta, kMinCameraDistance);
}

void CScene3DView::OnKeyDown(HWND wnd, uint16_t key) {
    CObject3D* o = CurrentObject();
    if (!o) return;
    const double step = correctAimDist(scene->distance);
    if (key == kVkPageUp || key == kVkAdd || key == kVkPlus) {
        Zoom(-step);
        UpdateView(wnd);
    } else if (key == kVkPageDown || key == kVkSubtract || key == kVkMinus) {
        Zoom(step);
        UpdateView(wnd);
    } else if (mode == 2 && key >= kVkLeft && key <= kVkDown) {
        // Whole degrees, then on to the next multiple of 15 in the key's direction.
        int a = TruncInt(Deg(o->rx)), b = TruncInt(Deg(o->ry));
        const int r = a % 15, q = b % 15;
        // An rx of 20 degrees has the remainder 5, so Up leads to 30 and Down to 15; from exactly
        // 30 they lead to 45 and 15.
        if (key == kVkUp) a = r != 0 ? a + 15 - r : a + 15;
        if (key == kVkDown) a = r != 0 ? a - r : a - 15;
        if (key == kVkRight) b = q != 0 ? b + 15 - q : b + 15;
        if (key == kVkLeft) b = q != 0 ? b / 15 * 15 : b - 15;
        o->rx = Rad(a);
        o->ry = Rad(b);
        UpdateView(wnd);
    }
}

void CScene3DView::OnWheelDown(HWND wnd) {
    if (!scene) return;
    Zoom(-correctAimDist(scene->distance));
    UpdateView(wnd);
    modified = true;
}

void CScene3DView::OnWheelUp(HWND wnd) {
    if (!scene) return;
    Zoom(correctAimDist(scene->distance));
    UpdateView(wnd);
    modified = true;
}

// Steps grow with the distance, so zooming feels even at any scale. The step comes from the
// distance before the change, so in and out need not cancel: 100 goes in by 10 to 90, but 90 goes
// out by 5 to 95.
double CScene3DView::correctAimDist(double d) {
    d = std::fabs(d);
    if (d < 10) return 1;
    if (d < 30) return 2;
    if (d < 100) return 5;
    if (d < 400) return 10;
    if (d < 600) return 15;
    if (d < 800) return 20;
    if (d < 2000) return 40;
    return 100;
}

double CScene3DView::correctAimMove(double d) {
    d = std::fabs(d);
    if (d < 10) return 0.1;
    if (d < 30) return 0.25;
    if (d < 100) return 0.5;
    if (d < 500) return 1;
    if (d < 1000) return 2;
    return 5;
}

double CScene3DView::correctObjectMove(double d) {
    d = std::fabs(d);
    if (d < 300) return 0.25;
    if (d < 1000) return 1;
    if (d < 3000) return 2;
    return 5;
}

}  // namespace vuvo
