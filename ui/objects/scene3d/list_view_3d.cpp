/*
 * Draws the objects of a 3D scene as a scrolling list and turns the mouse into selection,
 * visibility and a new order. Rows run against the indices, with the last object on top; ObjectAt
 * and DragPos do this conversion for the drawing and the mouse methods alike. OnMouseMove has to
 * store the pointer before a press, release or double click, since these look up the row from it.
 * A press starts a drag, Draw shows where it would land, and the release carries it out.
 */
#include "ui/objects/scene3d/list_view_3d.h"

#include <cstdlib>

#include "core/dialog/message_pump.h"
#include "core/pixel/ui_colors.h"
#include "core/text/string_helpers.h"
#include "threed/scene.h"
#include "tiles/disc/circle_fill_plain.h"
#include "tiles/draw/line_draw.h"
#include "toolkit/scroll_bar_fit.h"
#include "toolkit/scrollbar.h"
#include "ui/panels/panel_text.h"
#include "ui/ui_helpers.h"

namespace vuvo {
namespace {

constexpr uint16_t kList3DVkCtrl = 17;
constexpr TBpp32 kList3DBlack{0xFF000000u};
constexpr TBpp32 kList3DWhite{0xFFFFFFFFu};
constexpr TBpp32 kList3DGrey{0xFF808080u};
constexpr TBpp32 kList3DRed{0xFFFF0000u};
// How far the rows between the dragged object and its drop place step aside.
constexpr int kList3DDragShift = 10;

std::u16string List3DNumber(double v) { return DoubleToStringN(v, 2); }

// Four lines round the rectangle x0..x1 by y0..y1: the rows full, the columns between them.
void List3DFrame(CImage32* image, int x0, int y0, int x1, int y1, TBpp32 colour, unsigned char opacity) {
    DrawLine(image, x0, y0, x1, y0, colour, opacity);
    DrawLine(image, x0, y1, x1, y1, colour, opacity);
    // The columns leave out the corners, which the rows have already drawn; at partial opacity a
    // second pass would make them darker.
    DrawLine(image, x0, y0 + 1, x0, y1 - 1, colour, opacity);
    DrawLine(image, x1, y0 + 1, x1, y1 - 1, colour, opacity);
}

}  // namespace

CDidudViewList3D::CDidudViewList3D() = default;
CDidudViewList3D::~CDidudViewList3D() = default;

void CDidudViewList3D::Initialize(TScrollBar* bar, int topOffset) {
    scrollBar = bar;
    top = topOffset;
}

int CDidudViewList3D::Count() const { return objects != nullptr ? objects->count : 0; }

int CDidudViewList3D::BarPos() const { return scrollBar != nullptr ? scrollBar->Position() : 0; }

void CDidudViewList3D::OnResize(int width, int height) {
    image.Resize(width, height);
    if (objects != nullptr && scrollBar != nullptr) {
        FitScrollBar(scrollBar, objects->count, kRowHeight, height);
        ForceScrollBar(scrollBar);
    }
}

// Gives the index of the object at height y of the image, or -1 outside the image or past the last
// row. With five objects the top row is index 4 and the fifth row index 0.
int CDidudViewList3D::ObjectAt(int y) const {
    const int s = BarPos(), n = Count();
    if (y < 0 || y >= image.height || y + s < -(kRowHeight - 1)) return -1;
    const int r = (y + s) / kRowHeight;
    if (r < 0 || r >= n) return -1;
    return n - 1 - r;
}

int CDidudViewList3D::CurrentPos() const { return ObjectAt(pointerY); }

// Gives the index where the dragged object would land, or -1 while the pointer is over its own
// row, has moved less than kDragThreshold or has left the image.
int CDidudViewList3D::DragPos() const {
    if (ObjectAt(pointerY) == draggedIndex) return -1;
    if (std::abs(pointerY - pressY) < kDragThreshold || pointerY < 0 || pointerY >= image.height) return -1;
    // The threshold is taken off again in the direction of the press, so the pointer must go that
    // far into a neighbouring row before the row counts as the target.
    const int y = (pointerY < pressY ? pointerY + kDragThreshold : pointerY - kDragThreshold) + BarPos();
    if (y < -(kRowHeight - 1)) return -1;
    const int r = y < 0 ? 0 : y / kRowHeight;
    const int n = Count();
    return r < n ? n - 1 - r : -1;
}

int CDidudViewList3D::OnMouseMove(int x, int y) {
    pointerX = x - left;
    pointerY = y - top;
    hoverIndex = ObjectAt(pointerY);
    return 0;
}

int CDidudViewList3D::OnMouseDown(int x, int y, int button) {
    pressX = x - left;
    pressY = y - top;
    mouseDown = true;
    if (pressX < 0) return 0;
    // OnDoubleClick leaves this mark, and the next press only uses it up: it selects nothing,
    // toggles nothing and starts no drag.
    if (doubleClickMark) {
        doubleClickMark = false;
        mouseDown = false;
        return 0;
    }
    const int i = ObjectAt(pointerY);
    if (i < 0 || button != kLeftButton) return 0;
    CObject3D* object = objects->get(i);
    if (object == nullptr) return 0;
    // Right of the cell a press selects the object and starts a drag; inside the cell it only
    // changes visibility.
    if (pressX >= kCellWidth) {
        if (objects->current != i) {
            const HCURSOR old = BeginWaitCursor();
            objects->SelectOnly(i);
            EndWaitCursor(old);
        }
        // This stands outside the test above, so pressing the row of the camera that is already
        // current sets the scene's view again.
        if (object->kind == kPrimitiveCamera && scene != nullptr) scene->Set(object->camera);
        draggedIndex = i;
        dragging = true;
    } else if (!IsKeydown(kList3DVkCtrl)) {
        if (object->kind != kPrimitiveCamera) object->visible = !object->visible;
    } else {
        // With Ctrl each other object is flipped on its own, cameras excepted, not set to one
        // common state. With A and B visible and C hidden, a press on A hides B and shows C.
        for (int k = 0; k < objects->count; ++k) {
            CObject3D* other = objects->get(k);
            if (k != i && other->kind != kPrimitiveCamera) other->visible = !other->visible;
        }
    }
    return 0;
}

int CDidudViewList3D::OnMouseUp(int, int, int) {
    // Read before the fields are reset below, because DragPos depends on draggedIndex.
    const int p = DragPos();
    if (p != -1 && dragging && p != draggedIndex && objects != nullptr) {
        const HCURSOR old = BeginWaitCursor();
        // The flags move with their objects, so the selection stays with the object it belongs to.
        if (objects->insert(p, draggedIndex)) {
            objects->flags.insert(p, draggedIndex);
            objects->SelectOnly(p);
        }
        EndWaitCursor(old);
    }
    draggedIndex = -1;
    dragging = false;
    mouseDown = false;
    return 0;
}

int CDidudViewList3D::OnDoubleClick() {
    doubleClickMark = true;
    if (pointerX < kCellWidth) {
        // The press given here only takes the mark, so the double click's own second press toggles the
        // cell once more, as a click of its own.
        OnMouseDown(pointerX + left, pointerY + top, kLeftButton);
        // Tells the caller that the cell has used the double click; elsewhere it gets the index of
        // the row, if there is one.
        return -1;
    }
    return ObjectAt(pointerY);
}

// The star marks the default camera, here and in NameLine. A kind not listed gives an empty line.
std::u16string CDidudViewList3D::KindLine(const CObject3D& o) {
    std::u16string line = o.kind == kPrimitiveCamera && o.camera.defaultCamera ? u"*" : u"";
    switch (o.kind) {
        case kPrimitiveCamera: line += u"Camera [" + List3DNumber(o.camera.angle) + u" deg]"; break;
        case kPrimitiveBox:
            line += u"Box [" + List3DNumber(o.boxX) + u" x " + List3DNumber(o.boxY) + u" x " + List3DNumber(o.boxZ) +
                    u" cm]";
            break;
        case kPrimitivePlaneXZ: line += u"Plane [" + List3DNumber(o.planeX) + u" x " + List3DNumber(o.planeZ) + u" cm]"; break;
        case kPrimitiveRoof:
            line += u"Roof [" + List3DNumber(o.roofX) + u" x " + List3DNumber(o.roofY) + u" x " +
                    List3DNumber(o.roofZ) + u" cm]";
            break;
        case kPrimitiveStairway:
            line += u"Stairway [" + List3DNumber(o.stairwayX) + u" x " + List3DNumber(o.stairwayY) + u" x " +
                    List3DNumber(o.stairwayZ) + u" cm]";
            break;
        case kPrimitiveObj: line += u"Obj [" + IntToStringN(o.vertices.Count()) + u" vertices]"; break;
        default: break;
    }
    return line;
}

std::u16string CDidudViewList3D::NameLine(const CObject3D& o) {
    return (o.kind == kPrimitiveCamera && o.camera.defaultCamera ? u"*" : u"") + o.name;
}

void CDidudViewList3D::Draw() {
    image.Fill(kList3DGrey);
    const int n = Count();
    if (n == 0 || image.width <= 0 || image.height <= 0) return;
    hoverIndex = ObjectAt(pointerY);
    const int p = DragPos();
    // The mode says which cells get the red tint below: 1 the one under the pointer, 2 all the
    // others while Ctrl is held, 0 none.
    int mode = 0;
    if (pointerX >= 0 && pointerX < kCellWidth) mode = IsKeydown(kList3DVkCtrl) ? 2 : 1;
    const int active = objects->current;
    const bool valid = dragging && p != -1 && p != active && draggedIndex >= 0 && draggedIndex < n;
    const int s = BarPos(), w = image.width;
    // One row bitmap serves all the rows, so it is filled anew each time and the dragged row has
    // to be copied out of it.
    CImage32 row(w, kRowHeight);
    CImage32 floating;
    bool haveFloating = false;
    for (int r = 0; r < n; ++r) {
        const int i = n - 1 - r;
        const int y = kRowHeight * r - s;
        const bool seen = y + kRowHeight > 0 && y < image.height;
        // The dragged row is drawn off screen too: its copy follows the pointer.
        if (!seen && !(valid && i == draggedIndex)) continue;
        const CObject3D& o = *objects->get(i);
        const bool camera = o.kind == kPrimitiveCamera;
        row.Fill(kList3DWhite);
        if (i == active) row.Fill(kCellWidth, 0, w - kCellWidth, kRowHeight, UIColorHighlight(), 128);
        if (i == hoverIndex && !dragging && mode == 0)
            row.Fill(kCellWidth, 0, w - kCellWidth, kRowHeight, UIColorHighlight(), 24);
        List3DFrame(&row, 0, 0, kCellWidth - 1, kRowHeight - 1, kList3DBlack, 128);
        // A visible object shows a black dot with a white centre, fainter for a camera, whose
        // visibility a press does not change.
        if (o.visible) {
            CCircleInfo<TBpp32> dot;
            dot.color = kList3DBlack;
            dot.opacity = camera ? 16 : 64;
            FillCircleAA(&row, 10, 20, 5, &dot);
            dot.color = kList3DWhite;
            dot.opacity = camera ? 24 : 96;
            FillCircleAA(&row, 10, 20, 2.5, &dot);
        }
        if ((mode == 1 && i == hoverIndex) || (mode == 2 && i != hoverIndex))
            row.Fill(0, 0, kCellWidth, kRowHeight, kList3DRed, 12);
        PanelText(&row, KindLine(o), 28, 5, 12, kList3DBlack);
        PanelText(&row, NameLine(o), 28, 21, 14, kList3DBlack, i == active);
        List3DFrame(&row, 0, 0, w - 1, kRowHeight - 1, kList3DBlack, 255);
        if (!camera) {
            row.Fill(w - 16, 24, 12, 12, kList3DGrey);
            // The OR forces full alpha, so the swatch is opaque whatever alpha the object's colour
            // holds.
            row.Fill(w - 15, 25, 10, 10, TBpp32{o.color.c | 0xFF000000u});
        }
        int shift = 0;
        if (valid) {
            // A higher index lies higher on screen, so dragging from 1 to 3 moves rows 1 to 3 down
            // by 10 pixels; dragging the other way moves them up.
            if (p > draggedIndex && draggedIndex <= i && i <= p) shift = kList3DDragShift;
            if (p < draggedIndex && p <= i && i <= draggedIndex) shift = -kList3DDragShift;
        }
        if (valid && i == draggedIndex) {
            floating.Copy(row);
            haveFloating = true;
            // The dragged row stays behind as a faint ghost while its copy follows the pointer.
            UiBlit(&image, &row, 0, y + shift, kBltNormal, 64);
        } else {
            image.Blt(0, y + shift, &row);
        }
    }
    // Drawn after the loop so that it lies over all the rows.
    if (valid && haveFloating) image.Blt(pointerX - pressX + 50, pointerY - 20, &floating);
}

void CDidudViewList3D::UpdateView(HWND window) {
    Draw();
    image.Display(window, left, top);
}

}  // namespace vuvo
