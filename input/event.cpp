/*
 * Turns mouse, key and pen input into brush strokes and routed drags, and returns flags that tell
 * the caller what to refresh. A press stores its position and latches the key mode before it is
 * routed; moves then follow mouse.drag, and the release closes an open stroke or is routed. A
 * stroke can come from the mouse, the tablet or a pen pointer, and brush.Source() keeps samples of
 * the other two out while it is open. Initialize must run first: without a view Engine() is null,
 * and presses and keys are ignored.
 */
#include "input/event.h"

#include <algorithm>
#include <cmath>

#include "engine/document/engine.h"
#include "engine/settings/system.h"
#include "engine/tool/didud_control.h"
#include "engine/tool/didud_tool.h"
#include "engine/update_flags.h"
#include "engine/working/edit_lock.h"
#include "input/snap/event_ruler.h"
#include "input/tablet.h"
#include "tiles/disc/circle_dither.h"
#include "view/commands/view_event.h"
#include "view/view.h"

namespace vuvo {
namespace {

// Above this width at full pressure the brush draws from mouse events, at their rate.
constexpr double kBigBrush = 100.0;

}  // namespace

CDidudEvent::CDidudEvent() : brush(this), ownRuler_(std::make_unique<CEventRuler>(*this)) {
    ruler_ = ownRuler_.get();
    DitherTableUpdate();
}

CDidudEvent::~CDidudEvent() = default;

// The pointers are stored as given, so the objects must outlive their use here. A null view is
// accepted and drops the view event helper too.
void CDidudEvent::Initialize(CDidudView* view, CDidudTool* tool, CDidudUndo* undo, CDidudControl* control,
                             CTablet* tablet) {
    view_ = view;
    tool_ = tool;
    undo_ = undo;
    control_ = control;
    tablet_ = tablet;
    viewEvent_ = view != nullptr ? std::make_unique<CDidudViewEvent>(view) : nullptr;
    // The view draws the overlays of the tool this input works with.
    if (view != nullptr) view->SetTool(tool);
}

CDidudEngine* CDidudEvent::Engine() const { return view_ != nullptr ? view_->engine : nullptr; }

bool CDidudEvent::LowBrushLatency() const {
    return control_ != nullptr && control_->lowLatency && tablet_ != nullptr && tablet_->open && tablet_->proximity;
}

// The selection pen counts as freehand in every line mode; a brush does so only in lmFreehand.
bool CDidudEvent::FreehandBrushTool() const {
    if (tool_ == nullptr || control_ == nullptr) return false;
    if (tool_->IsSelectPen()) return true;
    return tool_->IsBrush() && control_->lineMode == lmFreehand;
}

// The order ranks the sources: the mouse setting and a big brush override a near pen, and the
// tablet goes before the pen pointer. With the pen near, a width of 100 still draws from the
// tablet, while 101 draws from the mouse, unless the brush asks for mouse events anyway.
TStrokeSource CDidudEvent::StrokeSourceNow() {
    if (control_ == nullptr || tool_ == nullptr) return TStrokeSource::Mouse;
    const CBrushInfo* info = brush.BindStroke();
    const bool big = info->Width(1.0) > kBigBrush || info->UseMouseEvent();
    if (control_->tabletAsMouse || big) return TStrokeSource::Mouse;
    if (tablet_ != nullptr && tablet_->open && tablet_->proximity) return TStrokeSource::Tablet;
    if (control_->pointerPenActive && control_->pointerPenOverDoc) return TStrokeSource::PenPointer;
    return TStrokeSource::Mouse;
}

void CDidudEvent::RecordPointer(double x, double y) {
    // A position the toolkit could not give keeps the last one.
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    // Converting a double outside the range of int is undefined, so the view event gets
    // coordinates held within 2^30 either way. The stored client position keeps the unclamped
    // value.
    constexpr double kFar = 1 << 30;
    if (viewEvent_)
        viewEvent_->OnMouseMove(static_cast<int>(std::clamp(x, -kFar, kFar)), static_cast<int>(std::clamp(y, -kFar, kFar)));
    mouse.lastClientX = x;
    mouse.lastClientY = y;
    if (view_ != nullptr) view_->ClientToImage(x, y, &mouse.lastImageX, &mouse.lastImageY);
}

// Reads control_ without a null test once the pen is near, so callers must have checked it.
TStrokeSample CDidudEvent::MouseSample(double x, double y, double pressure) const {
    TStrokeSample s;
    s.x = x;
    s.y = y;
    s.pressure = pressure;
    // A big brush with the pen near still follows the pen's pressure, at the rate of the mouse events.
    if (tablet_ != nullptr && tablet_->open && tablet_->proximity && !control_->tabletAsMouse) s.pressure = tablet_->pressure;
    // The sign of the altitude carries the button: -1 for the right one, 1 for the others.
    s.altitude = mouse.button == ButtonRight ? -1.0 : 1.0;
    return s;
}

// ---- Mouse ----

int CDidudEvent::OnMouseDown(HWND window, TButtonType button, double x, double y, double pressure) {
    CDidudEngine* doc = Engine();
    // A refused press leaves mouse.pressed unset, so the moves after it are treated as hovering.
    if (doc == nullptr || doc->busy || EventLocked() || tool_ == nullptr || control_ == nullptr) return 0;
    if (!std::isfinite(x) || !std::isfinite(y)) return 0;
    keyState.Sync();
    doc->UpdateKeyState();
    RecordPointer(x, y);
    mouse.pressed = true;
    mouse.dragging = false;
    mouse.button = button;
    mouse.pressClientX = x;
    mouse.pressClientY = y;
    mouse.pressImageX = mouse.lastImageX;
    mouse.pressImageY = mouse.lastImageY;
    mouse.divX = mouse.lastImageX;
    mouse.divY = mouse.lastImageY;
    // The key mode must be fresh before it is latched. PressBrush reads the latched copy, so keys
    // pressed or released during the drag do not change what this press means.
    if (mouse.drag == TDragKind::None) UpdateKeyMode();
    mouse.latchedMode = keyMode;
    // A pen packet opened the stroke already: the press only records the mouse part.
    if (brush.Drawing()) return 0;
    return RoutePress(window, button, x, y, pressure);
}

// Tries the key modes first and the ordinary stroke last. Engine(), tool_ and control_ are used
// without a null test, so the press must have passed the checks in OnMouseDown.
int CDidudEvent::PressBrush(HWND window, double x, double y, double pressure) {
    if (!FreehandBrushTool() && !tool_->IsBrush()) return 0;
    CDidudEngine& doc = *Engine();
    const int mode = mouse.latchedMode;
    if (mode == KeyBasePoint) {
        doc.align->marks[0] = TAlignPoint{mouse.pressImageX, mouse.pressImageY};
        return RefreshChildView;
    }
    if (mode == KeyStampPick) {
        // The pick only marks the source as pending; the offset is not known until the next stroke
        // begins.
        mouse.stampPicked = true;
        mouse.stampPending = true;
        mouse.stampSrcX = static_cast<int32_t>(mouse.pressImageX);
        mouse.stampSrcY = static_cast<int32_t>(mouse.pressImageY);
        return 0;
    }
    if (mode == KeyStraight && tool_->IsBrush()) {
        // Shift: a straight line from the end of the last stroke; without one, an ordinary stroke.
        const TAlignPoint end = doc.align->marks[1];
        // A negative coordinate in marks[1] counts as no previous end, and control then leaves the
        // if chain for the ordinary stroke below.
        if (end.x >= 0.0 && end.y >= 0.0) {
            TStrokeSample from = MouseSample(x, y, 1.0), to = MouseSample(x, y, 1.0);
            view_->ImageToClient(end.x, end.y, &from.x, &from.y);
            // MouseSample may have put the pen's pressure in place of the 1.0 passed to it, so
            // both ends are set again to give the line full pressure.
            from.pressure = to.pressure = 1.0;
            const int flags = brush.StraightLine(window, from, to);
            // The line's end becomes the next start, so repeated Shift presses draw a connected
            // chain of lines.
            doc.align->marks[1] = TAlignPoint{mouse.pressImageX, mouse.pressImageY};
            return flags;
        }
    } else if (mode != KeyNone) {
        return 0;
    }
    if (!FreehandBrushTool()) return 0;
    if (tool_->IsBrushStamp() && control_->stampMode == 0) {
        // The clone stamp copies from the picked source, offset by where the stroke after the pick began.
        if (!mouse.stampPicked) return 0;
        // Only the first stroke after a pick sets the offset; later ones keep it, so the source
        // moves along with them. Source (100, 40) and a press at (130, 50) give patternX -30 and
        // patternY -10.
        if (mouse.stampPending) {
            mouse.stampPending = false;
            mouse.stampAnchorX = static_cast<int32_t>(mouse.pressImageX);
            mouse.stampAnchorY = static_cast<int32_t>(mouse.pressImageY);
            control_->patternBrush.patternX = mouse.stampSrcX - mouse.stampAnchorX;
            control_->patternBrush.patternY = mouse.stampSrcY - mouse.stampAnchorY;
        }
    }
    // When a pen is the source, the mouse press must not open a second stroke beside the one its
    // packets draw.
    if (StrokeSourceNow() != TStrokeSource::Mouse) return 0;
    if (brush.BeginStroke(window, TStrokeSource::Mouse, MouseSample(x, y, pressure))) mouse.drag = TDragKind::Stroke;
    return 0;
}

int CDidudEvent::OnMouseMove(HWND window, TButtonType, double x, double y, double pressure) {
    // Recorded before the busy test, so the last position stays current while the engine works.
    RecordPointer(x, y);
    CDidudEngine* doc = Engine();
    if (doc == nullptr || doc->busy) return 0;
    if (!mouse.pressed) {
        // While a ruler is placed, the guide runs from the last placed point to the pointer.
        if (CRulerSetup::Running(*doc->align)) {
            rulerSetup.Move(*doc->align, TAlignPoint{mouse.lastImageX, mouse.lastImageY});
            return ShowRulerSetup();
        }
        return 0;
    }
    mouse.dragging = true;
    switch (mouse.drag) {
        case TDragKind::PendingErase:
            // Cleared before the attempt: if the source is not the mouse or BeginStroke refuses,
            // later moves go to RouteMove instead of trying again. On success the stroke starts at
            // the press point, so the stretch up to this first move is drawn too.
            mouse.drag = TDragKind::None;
            if (StrokeSourceNow() == TStrokeSource::Mouse &&
                brush.BeginStroke(window, TStrokeSource::Mouse, MouseSample(mouse.pressClientX, mouse.pressClientY,
                                                                            pressure))) {
                mouse.drag = TDragKind::Stroke;
                brush.AddSample(window, MouseSample(x, y, pressure));
            }
            break;
        case TDragKind::Stroke:
            if (brush.Source() == TStrokeSource::Mouse) brush.AddSample(window, MouseSample(x, y, pressure));
            break;
        default: return RouteMove(window, x, y, pressure);
    }
    return 0;
}

int CDidudEvent::OnMouseUp(HWND window, TButtonType, double x, double y, double) {
    CDidudEngine* doc = Engine();
    if (doc == nullptr || doc->busy) return 0;
    RecordPointer(x, y);
    int flags = 0;
    // The release ends a stroke of any source: the pen's own end may have been lost.
    if (mouse.pressed && brush.Drawing())
        flags = brush.CloseStroke(window);
    else
        flags = RouteRelease(window, x, y);
    mouse.Reset();
    // Key events during a drag leave keyMode alone, so it catches up here with the keys held now.
    UpdateKeyMode();
    return flags;
}

// ---- Keys ----

int CDidudEvent::OnKeyDown(HWND window, uint16_t vk) {
    CDidudEngine* doc = Engine();
    if (doc == nullptr || doc->busy) return 0;
    keyState.Sync();
    keyState.OnKeyDown(vk);
    doc->UpdateKeyState();
    if (mouse.drag == TDragKind::None && !brush.Drawing()) UpdateKeyMode();
    int flags = 0;
    // Ruler placement takes Escape and Return before the polygon does, so neither key drops or
    // finishes a polygon while a ruler is being placed.
    if (CRulerSetup::Running(*doc->align) && !mouse.pressed && (vk == kVkEscape || vk == kVkReturn)) {
        flags |= vk == kVkEscape ? rulerSetup.Escape(*doc->align) : rulerSetup.Enter(*doc->align);
    } else if (vk == kVkEscape) {
        // The open stroke is cancelled before the drag and the mouse state are dropped. Escape
        // also discards the whole polygon, whereas Backspace takes back only its last point.
        if (brush.Drawing()) brush.CancelStroke(window);
        CancelDrag(window);
        if (mouse.pressed) mouse.Reset();
        polygon.clear();
    } else if (vk == kVkBack && !polygon.empty()) {
        polygon.pop_back();
    } else if (vk == kVkReturn && !polygon.empty() && !mouse.pressed) {
        flags |= FinishPolygon(window);
    }
    // Runs for every key, so that the mark follows Ctrl. view_ needs no test, since a non-null
    // engine can only have come from it.
    return flags | UpdateBrushSnapMark(&view_->brushSnapMark, keyState.Ctrl(), *doc->align);
}

int CDidudEvent::OnKeyUp(HWND, uint16_t vk) {
    CDidudEngine* doc = Engine();
    if (doc == nullptr || doc->busy) return 0;
    keyState.OnKeyUp(vk);
    keyState.Sync();
    doc->UpdateKeyState();
    if (mouse.drag == TDragKind::None && !brush.Drawing()) UpdateKeyMode();
    // Letting go of Ctrl ends the edge brush's carry-over.
    if (!keyState.Ctrl() && tool_ != nullptr && tool_->keepEdge && !brush.Drawing()) {
        doc->strokeDensity1.Clear();
        doc->strokeDensity2.Clear();
        tool_->keepEdge = false;
    }
    return UpdateBrushSnapMark(&view_->brushSnapMark, keyState.Ctrl(), *doc->align);
}

void CDidudEvent::ClearKeyState(HWND) {
    keyState.ClearKeyState();
    // The mode is recomputed even during a drag, but the press in progress keeps its latched mode.
    UpdateKeyMode();
}

// A keyModeRule, when set, replaces the default rule entirely.
void CDidudEvent::UpdateKeyMode() { keyMode = keyModeRule ? keyModeRule(*this) : DefaultKeyMode(); }

int CDidudEvent::DefaultKeyMode() const {
    if (tool_ == nullptr || control_ == nullptr) return KeyNone;
    return KeyModeFor(*tool_, *control_, keyState.HeldKeys());
}

// ---- Pen ----

int CDidudEvent::CloseSourceStroke(HWND window, TStrokeSource source) {
    // Closes only what the given source opened, so a pen leaving the tablet cannot end a mouse
    // stroke.
    if (!brush.Drawing() || brush.Source() != source) return 0;
    const int flags = brush.CloseStroke(window);
    if (mouse.drag == TDragKind::Stroke) mouse.drag = TDragKind::None;
    return flags;
}

int CDidudEvent::OnAppMessage(HWND window, const TTabletMessage& m, double x, double y, bool* isTablet) {
    if (isTablet != nullptr) *isTablet = false;
    if (tablet_ == nullptr) return 0;
    // The tablet sees the message before the other tests, so its state stays current and isTablet
    // is right even when the engine is busy and no stroke can start.
    const bool taken = tablet_->OnMessage(m);
    if (isTablet != nullptr) *isTablet = taken;
    CDidudEngine* doc = Engine();
    if (!taken || doc == nullptr || doc->busy || control_ == nullptr || tool_ == nullptr) return 0;
    if (m.kind == TTabletMessage::Kind::Proximity) {
        return m.entering ? 0 : CloseSourceStroke(window, TStrokeSource::Tablet);
    }
    if (control_->tabletAsMouse) return 0;
    TStrokeSample s;
    s.x = x;
    s.y = y;
    s.pressure = tablet_->pressure;
    s.azimuth = tablet_->azimuth;
    s.altitude = tablet_->altitude;
    s.twist = tablet_->twist;
    if (brush.Drawing()) {
        if (brush.Source() != TStrokeSource::Tablet) return 0;
        // Zero pressure is the pen's lift: it ends an open stroke, and the test further down keeps
        // a hovering pen from starting one.
        if (tablet_->pressure <= 0.0) return CloseSourceStroke(window, TStrokeSource::Tablet);
        brush.AddSample(window, s);
        return 0;
    }
    if (tablet_->pressure <= 0.0 || EventLocked() || mouse.drag != TDragKind::None) return 0;
    // A key mode's press comes from the mouse, so the pen cannot leave a stray dot before it.
    keyState.Sync();
    UpdateKeyMode();
    if (keyMode != KeyNone || !FreehandBrushTool()) return 0;
    if (tool_->IsBrushStamp() && control_->stampMode == 0) return 0;
    if (StrokeSourceNow() != TStrokeSource::Tablet) return 0;
    doc->UpdateKeyState();
    // mouse.drag stays None here. The mouse press that follows finds the stroke open and only
    // records itself, and its release closes the stroke if the pen has not.
    brush.BeginStroke(window, TStrokeSource::Tablet, s);
    return 0;
}

int CDidudEvent::OnTabletPcMove(HWND window, double x, double y, double pressure, double penValue, bool* isClose) {
    if (isClose != nullptr) *isClose = false;
    CDidudEngine* doc = Engine();
    if (doc == nullptr || doc->busy || control_ == nullptr || tool_ == nullptr || control_->tabletAsMouse) return 0;
    // The width is checked only before a stroke, so an open one goes on to its end whatever the
    // brush has become. The limits are those of StrokeSourceNow.
    if (!brush.Drawing()) {
        const CBrushInfo* info = brush.BindStroke();
        if (info->Width(1.0) > kBigBrush || info->UseMouseEvent()) return 0;
    }
    TStrokeSample s;
    s.x = x;
    s.y = y;
    s.pressure = pressure;
    s.altitude = penValue;
    if (pressure > 0.0) {
        if (brush.Drawing()) {
            if (brush.Source() == TStrokeSource::PenPointer) brush.AddSample(window, s);
            return 0;
        }
        if (EventLocked() || mouse.drag != TDragKind::None) return 0;
        UpdateKeyMode();
        if (keyMode != KeyNone || !FreehandBrushTool()) return 0;
        doc->UpdateKeyState();
        brush.BeginStroke(window, TStrokeSource::PenPointer, s);
        return 0;
    }
    if (!brush.Drawing() || brush.Source() != TStrokeSource::PenPointer) return 0;
    // Set only when this call ends a pen pointer stroke; hovering and strokes of other sources
    // leave it false.
    if (isClose != nullptr) *isClose = true;
    return CloseSourceStroke(window, TStrokeSource::PenPointer);
}

// ---- State ----

void CDidudEvent::InitStates(bool all) {
    // An open stroke is closed with its record, so layer and working copy never drift apart.
    if (brush.Drawing()) brush.CloseStroke(nullptr);
    CancelDrag(nullptr);
    mouse.Reset();
    polygon.clear();
    // Without all, the held keys and their mode survive, so a key held across the reset keeps its
    // effect.
    if (all) {
        keyState.Clear();
        keyMode = KeyNone;
    }
}

}  // namespace vuvo
