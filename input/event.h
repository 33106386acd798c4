// CDidudEvent: the canvas input of one document window. It takes the window's mouse, key and pen events
// with their client coordinates and turns them into brush strokes (and, through the tool routes, into the
// tool operations). It links the view (and through it always the view's current engine), the current tool,
// the history, the settings and the pen reader, and owns none of them.
//
// Two guards hold everywhere: while the engine is busy a move only records the pointer and presses, releases
// and keys do nothing; while the edit lock is set no press starts a stroke.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "input/anchor_info.h"
#include "input/caption/didud_caption.h"
#include "input/cursor/tool_cursor.h"
#include "input/event_brush.h"
#include "input/event_mouse.h"
#include "input/event_types.h"
#include "input/key_state.h"
#include "input/route/route_state.h"
#include "input/snap/curve_edit.h"
#include "input/snap/ruler_setup.h"
#include "input/stroke_ruler.h"
#include "platform/pen.h"
#include "operations/frame/operation_context.h"
#include "platform/window_handle.h"
#include "tiles/geometry/vector2.h"

namespace vuvo {

class CDidudView;
class CDidudViewEvent;
class CDidudEngine;
class CDidudTool;
class CDidudUndo;
class CDidudControl;
class CTablet;
class CEventRuler;

class CDidudEvent {
public:
    CDidudEvent();
    ~CDidudEvent();
    CDidudEvent(const CDidudEvent&) = delete;
    CDidudEvent& operator=(const CDidudEvent&) = delete;

    void Initialize(CDidudView* view, CDidudTool* tool, CDidudUndo* undo, CDidudControl* control, CTablet* tablet);

    CDidudView* View() const { return view_; }
    CDidudEngine* Engine() const;
    CDidudTool* Tool() const { return tool_; }
    CDidudUndo* Undo() const { return undo_; }
    CDidudControl* Control() const { return control_; }
    CTablet* Tablet() const { return tablet_; }
    CDidudEventMouse& Mouse() { return mouse; }
    CDidudEventBrush& BrushPart() { return brush; }
    CDidudKeyState& Keys() { return keyState; }
    const CDidudKeyState& Keys() const { return keyState; }
    // The view's commands (zoom, rotation, pointer): the view's own when it has them.
    CDidudViewEvent* ViewEvent() const;

    // ---- Mouse ----
    int OnMouseDown(HWND window, TButtonType button, double x, double y, double pressure);
    int OnMouseMove(HWND window, TButtonType button, double x, double y, double pressure);
    int OnMouseUp(HWND window, TButtonType button, double x, double y, double pressure);
    // Finishes a polygon, clears the lasso's selection, turns the view back upright; then the press and
    // release that follow the double click do nothing.
    int OnMouseDouble(HWND window);

    // ---- Commands, eyedropper, polygons, text ----
    int OnEvent(HWND window, TDidudEvent code);
    // Takes the colour under the image point as the foreground colour.
    int DoSpoit(double ix, double iy);
    // Hands the polygon being entered to the current tool's operation and empties it.
    int FinishPolygon(HWND window);
    bool CanAddText(double ix, double iy) const;
    bool CanEditTextVector(int& index, bool toolCheck) const;
    bool CanEditTextLayer(int& index) const;
    void SetAfterTextPopup();
    // What the operations are handed.
    COperationContext OperationContext() const;

    // ---- View commands ----
    int OnWheelDown(HWND window);
    int OnWheelUp(HWND window);
    int OnWheelDownCenter(HWND window);
    int OnWheelUpCenter(HWND window);
    int OnSetZoom(HWND window, double factor);
    int OnViewRotate(HWND window, bool right, int stepDeg);
    void OnNaviMouseMove(HWND doc, int x, int y);
    void OnNaviZoom(HWND doc, int cx, int cy, int d);
    void OnNaviMouseUp(HWND doc);

    // ---- Keys ----
    int OnKeyDown(HWND window, uint16_t vk);
    int OnKeyUp(HWND window, uint16_t vk);
    void ClearKeyState(HWND window);
    bool NoKeydown() const { return keyState.NoKeydown(); }

    // ---- Pen ----
    // A pen message: the reader takes it (isTablet: it did); a packet at client (x, y) feeds the stroke.
    int OnAppMessage(HWND window, const TTabletMessage& m, double x, double y, bool* isTablet);
    // A sample of the system's pen pointer: pressure above 0 draws, 0 after samples closes (isClose).
    int OnTabletPcMove(HWND window, double x, double y, double pressure, double penValue, bool* isClose);
    bool LowBrushLatency() const;
    // Where a stroke of the current tool would take its samples from now.
    TStrokeSource StrokeSourceNow();

    // ---- State ----
    // Ends a running drag cleanly (an open stroke is closed with its record) and forgets the polygon; with
    // all also the key mode and the key history.
    void InitStates(bool all);
    double SelectMoveX() const { return mouse.selMoveX; }
    double SelectMoveY() const { return mouse.selMoveY; }
    // Recomputes keyMode from the keys held (a running drag keeps the mode it started with).
    void UpdateKeyMode();

    // Hands the ruler set-up's pointer and parallel base to the view's snap guide; answers the repaint.
    int ShowRulerSetup();

    // ---- Status texts and cursor ----
    THintState HintState() const;
    TCursorState CursorState() const;
    // The cursor the window shows over the canvas now.
    TToolCursor Cursor() const;
    // The current tool's hint and no info, after a drag readout or a tool change.
    void SetCaptionDefault();

    // The brush ruler the stroke road asks on every point: the document's own by default; null: points stay.
    void SetStrokeRuler(IStrokeRuler* ruler) { ruler_ = ruler; }
    IStrokeRuler* StrokeRuler() const { return ruler_; }
    CEventRuler& DocumentRuler() { return *ownRuler_; }
    // The rule that turns the held keys into keyMode; empty: the built-in one.
    std::function<int(const CDidudEvent&)> keyModeRule;

    CDidudKeyState keyState;
    CDidudEventMouse mouse;
    CDidudEventBrush brush;
    CAnchorInfo anchor;
    // Placing a brush ruler on the canvas while the align's set-up flag is set.
    CRulerSetup rulerSetup;
    // Editing the placed curve ruler through the controls the overlay draws with it.
    CCurveRulerEdit curveRuler;
    TRouteState route;
    std::vector<CVector2<double>> polygon;
    int keyMode = KeyNone;
    // The status texts the document window shows after every event.
    CDidudCaption caption;

private:
    int DefaultKeyMode() const;
    // The brush tool in freehand, or the selection pen.
    bool FreehandBrushTool() const;
    void RecordPointer(double x, double y);
    int PressBrush(HWND window, double x, double y, double pressure);
    // The stroke of the current source closes; isClose receives whether one did.
    int CloseSourceStroke(HWND window, TStrokeSource source);
    TStrokeSample MouseSample(double x, double y, double pressure) const;
    // The tool routes (input/route/): a press after the key mode was latched, the running drag's move and
    // its release, and the cancel of whatever drag runs.
    int RoutePress(HWND window, TButtonType button, double x, double y, double pressure);
    int RouteMove(HWND window, double x, double y, double pressure);
    int RouteRelease(HWND window, double x, double y);
    void CancelDrag(HWND window);
    // A press on the placed curve ruler's controls; false when it missed them.
    bool PressCurveRuler(double x, double y, int* flags);
    // The 3D ruler's set-up press picks the snap scene under p; true when one was found.
    bool PickSnapScene(TAlignPoint p);
    // The view's copy of the edited ruler's pointer and centre marks.
    int ShowCurveRuler();

    CDidudView* view_ = nullptr;
    CDidudTool* tool_ = nullptr;
    CDidudUndo* undo_ = nullptr;
    CDidudControl* control_ = nullptr;
    CTablet* tablet_ = nullptr;
    std::unique_ptr<CEventRuler> ownRuler_;
    IStrokeRuler* ruler_ = nullptr;
    std::unique_ptr<CDidudViewEvent> viewEvent_;
};

}  // namespace vuvo
