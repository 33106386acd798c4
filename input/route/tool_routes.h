// The tool routes of the canvas input, one group per file: what a press of each tool starts, what its drag
// does and what its release commits. Each works on the dispatcher's public state (the mouse part, the route
// state, the polygon list) and answers the update flags.
#pragma once

#include <cstdint>

#include "input/event.h"
#include "platform/window_handle.h"

namespace vuvo {
namespace route {

// The history as it stands, to tell afterwards whether an operation recorded something.
struct THistoryMark {
    uint64_t serial = 0;
};
THistoryMark MarkHistory(const CDidudEvent& e);
bool HistoryGrew(const CDidudEvent& e, const THistoryMark& before);

// The active layer exists, is visible and not locked.
bool ActiveEditable(const CDidudEvent& e);
bool ActiveIsVector(const CDidudEvent& e);

// The current image point snapped by the shape ruler where the tool snaps.
void SnapPoint(const CDidudEvent& e, double x, double y, double* ox, double* oy);
// The dragged box from the press (route.start) to (x1, y1): canvas box and its size along the view's axes.
struct TBox {
    double x = 0, y = 0, w = 0, h = 0, vw = 0, vh = 0;
};
TBox DragBox(const CDidudEvent& e, double x1, double y1, bool aspect, bool centre);
// The outline of a dragged box on the canvas, turned with the view: its four corners and the first again,
// or with ellipse the inscribed ellipse.
CPointList BoxOutline(const CDidudEvent& e, const TBox& b, bool ellipse);
// The box the current tool's drag would commit, with its options.
TBox ToolBox(const CDidudEvent& e);

// Selection tool (rectangle, ellipse, polygon, lasso, wand, dragging the selection).
int PressSelect(CDidudEvent& e, HWND window);
int MoveSelect(CDidudEvent& e, HWND window);
int ReleaseSelect(CDidudEvent& e, HWND window);
int SelectOp(const CDidudEvent& e);

// Fill tool shapes, bucket, gradation and the brush's shape modes.
int PressShape(CDidudEvent& e, HWND window);
int MoveShape(CDidudEvent& e, HWND window);
int ReleaseShape(CDidudEvent& e, HWND window);
// Commits the polygon list for the current tool; fewer points than the shape needs cancel it.
int CommitPolygon(CDidudEvent& e, HWND window);
// The tool enters points one click at a time.
bool PolygonTool(const CDidudEvent& e);

// Move tool (layers, the selected part) and the floating transform.
int PressMove(CDidudEvent& e, HWND window);
int MoveMove(CDidudEvent& e, HWND window);
int ReleaseMove(CDidudEvent& e, HWND window);
void CancelMove(CDidudEvent& e, HWND window);
int PressTransform(CDidudEvent& e, HWND window);
int MoveTransform(CDidudEvent& e, HWND window);
int ReleaseTransform(CDidudEvent& e, HWND window);

// Path tool on a vector layer: handle drags, object moves, vertex insertion and deletion.
int PressPath(CDidudEvent& e, HWND window);
int MovePath(CDidudEvent& e, HWND window);
int ReleasePath(CDidudEvent& e, HWND window);
void CancelPath(CDidudEvent& e, HWND window);
// A material of a raster layer dragged with the path tool; cancel puts it back.
int MoveMaterial(CDidudEvent& e, HWND window);
int ReleaseMaterial(CDidudEvent& e, HWND window, bool cancel);
// The rotate icon of a picture material's bar: the picture turns about its centre with the pointer (Ctrl:
// in 15 degree steps); one step at the release, none for a cancel.
int MoveMaterialRotate(CDidudEvent& e, HWND window);
int ReleaseMaterialRotate(CDidudEvent& e, HWND window, bool cancel);
// Move tool, rotation mode: the selected objects of a vector layer turn about their common centre.
int PressRotate(CDidudEvent& e, HWND window);
int MoveRotate(CDidudEvent& e, HWND window);
int ReleaseRotate(CDidudEvent& e, HWND window);
void CancelRotate(CDidudEvent& e, HWND window);

// Ctrl+Alt with a brush: the working size follows a horizontal drag; a click resets it to the stored size.
int PressBrushSize(CDidudEvent& e, HWND window);
int MoveBrushSize(CDidudEvent& e, HWND window);
int ReleaseBrushSize(CDidudEvent& e, HWND window);
// With the option on, the move tool first makes the topmost visible layer with a pixel under p0 active.
int PickMoveLayer(CDidudEvent& e);

// View tool and the view-moving key modes: hand, rotation, zoom drags and clicks.
int PressHand(CDidudEvent& e, HWND window, TDragKind kind);
int MoveHand(CDidudEvent& e, HWND window);
int ReleaseHand(CDidudEvent& e, HWND window);
int PressZoom(CDidudEvent& e, HWND window, bool in);
int MoveZoom(CDidudEvent& e, HWND window);
int ReleaseZoom(CDidudEvent& e, HWND window, bool in);

}  // namespace route
}  // namespace vuvo
