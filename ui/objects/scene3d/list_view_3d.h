// CDidudViewList3D: the object list of the 3D scene editor. One 40-pixel row per object, the last object
// at the top: a visibility cell on the left, a line naming the kind with its sizes, the name and a colour
// swatch. A press on a row's text makes its object active (a camera row also hands its stored camera to the
// scene), a drag moves the object to another place in the list, a press on the visibility cell shows or
// hides the object (with Ctrl: every other object), and a double click names the object whose properties
// the window opens.
//
// The view owns only its image. The object list, the scene and the scroll bar are the window's and are not
// owned. Coordinates given to the mouse calls are the window's client coordinates; the list lies at
// (left, top) in them.
#pragma once

#include <string>

#include "core/image/image_view.h"
#include "platform/window_handle.h"
#include "threed/object3d.h"

namespace vuvo {

class CScene3D;
class TScrollBar;

class CDidudViewList3D {
public:
    static constexpr int kRowHeight = 40;
    // The visibility cell takes the first 20 pixels of a row.
    static constexpr int kCellWidth = 20;
    // A drag shows, and drops, only once the pointer left the press by this many pixels vertically.
    static constexpr int kDragThreshold = 20;

    CDidudViewList3D();
    ~CDidudViewList3D();
    CDidudViewList3D(const CDidudViewList3D&) = delete;
    CDidudViewList3D& operator=(const CDidudViewList3D&) = delete;

    // The window's scroll bar (its position is the scroll offset in pixels) and the list's top offset.
    void Initialize(TScrollBar* bar, int topOffset);
    // Resizes the image and fits the scroll bar to the rows.
    void OnResize(int width, int height);
    // Draws the list and shows it in the window at (left, top).
    void UpdateView(HWND window);
    // Draws the list into the image only.
    void Draw();

    // Buttons as the scene view numbers them: 1 left, 2 right, 4 middle (two headers name that type, so
    // the list takes the number). All return 0; the window compares the list's active index before and after.
    static constexpr int kLeftButton = 1;
    int OnMouseDown(int x, int y, int button);
    int OnMouseMove(int x, int y);
    int OnMouseUp(int x, int y, int button);
    // The object whose properties to open, or -1. The press that follows is swallowed.
    int OnDoubleClick();

    // The object index a dragged row would be dropped at, or -1.
    int DragPos() const;
    // The object under the pointer, or -1.
    int CurrentPos() const;
    // The scroll offset; 0 without a scroll bar.
    int BarPos() const;
    // The object under a point relative to the list's top-left corner, or -1.
    int ObjectAt(int y) const;
    int Count() const;

    // The two text lines of a row: the kind with its sizes, and the name ("*" before both for the default
    // camera).
    static std::u16string KindLine(const CObject3D& object);
    static std::u16string NameLine(const CObject3D& object);

    TScrollBar* scrollBar = nullptr;
    CObjects3DList* objects = nullptr;
    CScene3D* scene = nullptr;
    int top = 0;
    int left = 0;
    CImageViewWin32 image;
    bool mouseDown = false;
    int pointerX = -1;
    int pointerY = -1;
    int pressX = 0;
    int pressY = 0;
    bool dragging = false;
    int draggedIndex = -1;
    bool doubleClickMark = false;
    int hoverIndex = -1;
};

}  // namespace vuvo
