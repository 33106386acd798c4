// The routing of the canvas input: which route a press takes (after the engine, lock and key-mode checks of
// OnMouseDown), the running drag's moves and release, the double click, the cancels, and the commands and
// queries the document window asks of the dispatcher.
#include <cmath>

#include "engine/brush_info/brush_info.h"
#include "engine/document/engine.h"
#include "engine/settings/system.h"
#include "engine/tool/didud_control.h"
#include "engine/tool/didud_tool.h"
#include "engine/undo/undo.h"
#include "engine/update_flags.h"
#include "engine/working/edit_lock.h"
#include "input/event.h"
#include "input/route/curve_ruler_route.h"
#include "input/route/tool_routes.h"
#include "operations/clipboard/clipboard_ops.h"
#include "operations/fill/select_fill.h"
#include "operations/selection/select_commands.h"
#include "view/commands/view_event.h"
#include "view/floating/floating.h"
#include "view/overlay/view_aux.h"
#include "vector/object/vector_object.h"
#include "view/view.h"

namespace vuvo {
namespace route {

// Taken before an operation and compared afterwards by HistoryGrew. Without an undo the mark keeps
// the serial it is created with.
THistoryMark MarkHistory(const CDidudEvent& e) {
    THistoryMark m;
    if (e.Undo() == nullptr) return m;
    m.serial = e.Undo()->Serial();
    return m;
}

// Tests for inequality, so any change of the serial since the mark counts.
bool HistoryGrew(const CDidudEvent& e, const THistoryMark& before) {
    return MarkHistory(e).serial != before.serial;
}

bool ActiveEditable(const CDidudEvent& e) {
    const CDidudEngine* doc = e.Engine();
    if (doc == nullptr || doc->ActiveLayer() == nullptr) return false;
    // A folder's lock and visibility hold for what it holds.
    const int active = doc->ActiveIndex();
    // Asked of the document by index instead of reading the layer's own flags, which would miss a
    // locked or hidden folder around it.
    return doc->LayerVisible(active) && !doc->LayerLocked(active);
}

bool ActiveIsVector(const CDidudEvent& e) {
    const CDidudEngine* doc = e.Engine();
    const CDidudLayer* layer = doc != nullptr ? doc->ActiveLayer() : nullptr;
    return layer != nullptr && layer->TypeVector();
}

}  // namespace route

// The view's own event object wins over the dispatcher's viewEvent_. The result can be null when
// neither exists, so callers test it before use.
CDidudViewEvent* CDidudEvent::ViewEvent() const {
    if (view_ != nullptr && view_->event != nullptr) return view_->event.get();
    return viewEvent_.get();
}

COperationContext CDidudEvent::OperationContext() const {
    COperationContext c;
    c.engine = Engine();
    c.undo = undo_;
    c.control = control_;
    c.tool = tool_;
    // A pressed button counts as dragging, even before the pointer has moved.
    c.dragging = mouse.pressed;
    c.viewAngle = view_ != nullptr ? view_->info->rot : 0.0;
    return c;
}

// Decides the route by the order of its tests: button and view modes first, then a floating
// transform, the right button, the rulers, the remaining key modes and last the tool. Moving a
// test changes which one wins. The engine, tool and control are dereferenced without a test, so
// the checks of OnMouseDown must come first.
int CDidudEvent::RoutePress(HWND window, TButtonType button, double x, double y, double pressure) {
    // The press that follows a finishing double click belongs to the double click.
    if (route.swallow) {
        // The flag serves one press. It hands over to swallowRelease, so that the release
        // belonging to this press is dropped by RouteRelease as well.
        route.swallow = false;
        route.swallowRelease = true;
        mouse.pressed = false;
        return 0;
    }
    route.afterTextPopup = false;
    // Start and previous position begin at the same point, so the first move measures its step
    // from the press.
    route.startX = route.prevX = mouse.pressImageX;
    route.startY = route.prevY = mouse.pressImageY;
    CDidudEngine& doc = *Engine();
    const int mode = mouse.latchedMode;
    // The middle button moves the view whatever mode is latched, even KeyHandRot.
    if (button == ButtonMiddle) return route::PressHand(*this, window, TDragKind::Hand);
    // The view modes come before the transform and polygon tests, so the view can be moved or
    // zoomed while either is unfinished.
    switch (mode) {
        case KeyHand: return route::PressHand(*this, window, TDragKind::Hand);
        case KeyHandRot: return route::PressHand(*this, window, TDragKind::HandRot);
        case KeyZoomIn: return route::PressZoom(*this, window, true);
        case KeyZoomOut: return route::PressZoom(*this, window, false);
        default: break;
    }
    // While a floating transform is open it takes the left presses and the right ones do nothing;
    // the rulers, the eyedropper and the tools below are not reached.
    if (view_->floating != nullptr && view_->floating->TransformMode()) {
        return button == ButtonLeft ? route::PressTransform(*this, window) : 0;
    }
    if (button == ButtonRight) {
        // An open polygon is finished by the right button before that button can mean colour
        // picking or erasing.
        if (!polygon.empty()) {
            mouse.pressed = false;
            return FinishPolygon(window);
        }
        if (doc.system->rightSpoit) {
            // The colour is taken at the press, and the drag kind makes RouteMove go on taking it
            // along the way.
            mouse.drag = TDragKind::Spoit;
            return DoSpoit(mouse.pressImageX, mouse.pressImageY);
        }
        // A right click that does not move draws nothing, so the window's pop-up can open.
        if (tool_->IsBrush() && FreehandBrushTool() && mode == KeyNone) mouse.drag = TDragKind::PendingErase;
        return 0;
    }
    if (button != ButtonLeft) return 0;
    // KeyBasePoint is let through because it is the mode of a held Ctrl, which the set-up reads
    // itself. Other modes, such as KeySpoit, keep their meaning during the set-up.
    if (CRulerSetup::Running(*doc.align) && tool_->BrushSnappable() && (mode == KeyNone || mode == KeyBasePoint)) {
        // Presses place the ruler's points; a kind that needs none ends the set-up and the tool takes the press.
        bool consumed = false;
        // The set-up gets the scene pick as a callback, so it can ask for a scene without knowing
        // the document's ruler.
        const int setupFlags = rulerSetup.Press(*doc.align, TAlignPoint{mouse.pressImageX, mouse.pressImageY},
                                                keyState.Ctrl(), view_->info->zoom, &consumed,
                                                [this](TAlignPoint p) { return PickSnapScene(p); });
        if (consumed) {
            mouse.drag = TDragKind::RulerSetup;
            return setupFlags | ShowRulerSetup();
        }
        // Routes the same press again now that the set-up has ended. The Running test above then
        // fails, so the call goes one level deep, and the flags of both passes are joined.
        if (!CRulerSetup::Running(*doc.align)) return setupFlags | RoutePress(window, button, x, y, pressure);
    }
    // A press that misses the ruler's controls falls through to the tool, so strokes can still be
    // drawn beside the curve.
    if (CurveRulerEditable(*doc.align, *tool_) && (mode == KeyNone || mode == KeyBasePoint)) {
        int curveFlags = 0;
        if (PressCurveRuler(x, y, &curveFlags)) return curveFlags;
    }
    if (mode == KeySpoit) {
        mouse.drag = TDragKind::Spoit;
        return DoSpoit(mouse.pressImageX, mouse.pressImageY);
    }
    if (mode == KeyBrushSize && (tool_->IsBrush() || tool_->IsSelectPen())) return route::PressBrushSize(*this, window);
    // Asked before the switch, so the selection pen draws through the brush route whatever its
    // kind is.
    if (tool_->IsSelectPen()) return PressBrush(window, x, y, pressure);
    switch (tool_->kind) {
        case tkBrush:
            // A shape needs both a line mode other than freehand and no key mode; with
            // KeyBasePoint latched the press goes to PressBrush even in a shape mode.
            if (control_->lineMode != lmFreehand && mode == KeyNone) return route::PressShape(*this, window);
            return PressBrush(window, x, y, pressure);
        case tkSelect: return route::PressSelect(*this, window);
        case tkFill:
        case tkDiv:
        case tkGrad:
        case tkText: return route::PressShape(*this, window);
        case tkMove: {
            // The pick is a statement of its own because the operands of | have no fixed order,
            // and PressMove must find the picked layer already active.
            const int picked = control_->moveActive ? route::PickMoveLayer(*this) : 0;
            return picked | route::PressMove(*this, window);
        }
        case tkPath: return route::PressPath(*this, window);
        case tkView:
            switch (tool_->viewMode) {
                case vmMove: return route::PressHand(*this, window, TDragKind::Hand);
                case vmRotate: return route::PressHand(*this, window, TDragKind::HandRot);
                case vmSpoit:
                    mouse.drag = TDragKind::Spoit;
                    return DoSpoit(mouse.pressImageX, mouse.pressImageY);
                case vmZoomIn: return route::PressZoom(*this, window, true);
                case vmZoomOut: return route::PressZoom(*this, window, false);
                case vmRuler:
                    // A drag sets the parallel ruler's angle at the release.
                    mouse.drag = TDragKind::Ruler;
                    // RouteMove has no case for this kind, so nothing changes until RouteRelease
                    // reads the start and end points.
                    return 0;
                default: return 0;
            }
        default: return 0;
    }
}

// Follows the drag kind set at the press, not the keys held now. Stroke, PendingErase and Ruler
// have no case here and give 0.
int CDidudEvent::RouteMove(HWND window, double, double, double) {
    int flags = 0;
    switch (mouse.drag) {
        case TDragKind::Rubber:
        case TDragKind::Polygon:
        case TDragKind::SelectMove:
            // These three kinds are shared by the selection, path and shape routes, so the tool
            // has to tell them apart; RouteRelease splits them the same way.
            if (tool_->IsSelect())
                flags = route::MoveSelect(*this, window);
            else if (tool_->IsPath())
                flags = route::MovePath(*this, window);
            else
                flags = route::MoveShape(*this, window);
            break;
        case TDragKind::Anchor:
        case TDragKind::CurveEdit: flags = route::MovePath(*this, window); break;
        case TDragKind::Material: flags = route::MoveMaterial(*this, window); break;
        case TDragKind::MaterialRotate: flags = route::MoveMaterialRotate(*this, window); break;
        case TDragKind::BrushSize: flags = route::MoveBrushSize(*this, window); break;
        case TDragKind::Rotate: flags = route::MoveRotate(*this, window); break;
        case TDragKind::Move:
        case TDragKind::MovePart: flags = route::MoveMove(*this, window); break;
        case TDragKind::Transform: flags = route::MoveTransform(*this, window); break;
        case TDragKind::Hand:
        case TDragKind::HandRot: flags = route::MoveHand(*this, window); break;
        case TDragKind::Zoom: flags = route::MoveZoom(*this, window); break;
        // Outside the canvas DoSpoit gives 0 and the last colour stays.
        case TDragKind::Spoit: flags = DoSpoit(mouse.lastImageX, mouse.lastImageY); break;
        case TDragKind::CurveRuler:
            curveRuler.Move(*Engine()->align, TAlignPoint{mouse.lastImageX, mouse.lastImageY}, keyState.Ctrl());
            // The overlay is filled after the move, so it receives the points where the curve lies
            // now.
            flags = ShowCurveRuler();
            break;
        case TDragKind::RulerSetup:
            flags = rulerSetup.Move(*Engine()->align, TAlignPoint{mouse.lastImageX, mouse.lastImageY}) |
                    ShowRulerSetup();
            break;
        default: break;
    }
    // Updated after the route has run: inside it, last minus prev is the step of this move.
    // Updated earlier, that step would be zero.
    route.prevX = mouse.lastImageX;
    route.prevY = mouse.lastImageY;
    return flags;
}

int CDidudEvent::RouteRelease(HWND window, double, double) {
    // Must come before the pressed test: the swallowed press has cleared pressed, so the other
    // order would leave the flag set and drop the release of a later press.
    if (route.swallowRelease) {
        route.swallowRelease = false;
        return 0;
    }
    if (!mouse.pressed) return 0;
    switch (mouse.drag) {
        case TDragKind::Rubber:
        case TDragKind::Polygon:
        case TDragKind::SelectMove:
            if (tool_->IsSelect()) return route::ReleaseSelect(*this, window);
            if (tool_->IsPath()) return route::ReleasePath(*this, window);
            return route::ReleaseShape(*this, window);
        case TDragKind::Anchor:
        case TDragKind::CurveEdit: return route::ReleasePath(*this, window);
        // The last argument is false for a normal release; CancelDrag calls the same function with
        // true.
        case TDragKind::Material: return route::ReleaseMaterial(*this, window, false);
        case TDragKind::MaterialRotate: return route::ReleaseMaterialRotate(*this, window, false);
        case TDragKind::BrushSize: return route::ReleaseBrushSize(*this, window);
        case TDragKind::Rotate: return route::ReleaseRotate(*this, window);
        case TDragKind::Move:
        case TDragKind::MovePart: return route::ReleaseMove(*this, window);
        case TDragKind::Transform: return route::ReleaseTransform(*this, window);
        case TDragKind::Hand:
        case TDragKind::HandRot: return route::ReleaseHand(*this, window);
        case TDragKind::Ruler:
            // The ruler kinds are finished right here, so they clear the drag and the pressed
            // state themselves.
            mouse.drag = TDragKind::None;
            mouse.pressed = false;
            // The angle comes from the whole drag, from the press point to the last position, not
            // from its last step.
            return DefineParallelRuler(*Engine()->align, TAlignPoint{route.startX, route.startY},
                                       TAlignPoint{mouse.lastImageX, mouse.lastImageY});
        case TDragKind::CurveRuler: {
            mouse.drag = TDragKind::None;
            mouse.pressed = false;
            // Released in its own statement, so that ShowCurveRuler reads Rotating() after the
            // drag has ended.
            const int released = curveRuler.Release();
            return released | ShowCurveRuler();
        }
        case TDragKind::RulerSetup: {
            mouse.drag = TDragKind::None;
            mouse.pressed = false;
            return rulerSetup.Release(*Engine()->align, TAlignPoint{mouse.lastImageX, mouse.lastImageY});
        }
        case TDragKind::Zoom:
            // The latched key mode outranks the tool: KeyZoomOut with the zoom-in tool zooms out.
            // With neither zoom mode latched, the tool decides.
            return route::ReleaseZoom(*this, window, mouse.latchedMode == KeyZoomIn ||
                                                         (mouse.latchedMode != KeyZoomOut && tool_->IsViewZoomIn()));
        default: return 0;
    }
}

// Puts back what the drag changed, kind by kind, from the values the route kept at its start, then
// clears the state the drags share. The switch needs mouse.drag, so that is reset last.
void CDidudEvent::CancelDrag(HWND window) {
    switch (mouse.drag) {
        case TDragKind::Move:
        case TDragKind::MovePart: route::CancelMove(*this, window); break;
        case TDragKind::Anchor:
        case TDragKind::CurveEdit: route::CancelPath(*this, window); break;
        case TDragKind::CurveRuler:
            // The ruler is restored first, then copied to the overlay, and the view is updated
            // after both.
            curveRuler.Cancel(*Engine()->align);
            ShowCurveRuler();
            view_->UpdateView(window);
            break;
        case TDragKind::Material: route::ReleaseMaterial(*this, window, true); break;
        case TDragKind::MaterialRotate: route::ReleaseMaterialRotate(*this, window, true); break;
        case TDragKind::BrushSize:
            // The size is written straight into the brush during the drag, so the old one is put
            // back; without a bound brush there is nothing to restore.
            if (CBrushInfo* info = brush.BindStroke()) info->size = route.brushSize;
            break;
        case TDragKind::Rotate: route::CancelRotate(*this, window); break;
        case TDragKind::Transform:
            // Offset, zoom and rotation go back together, since one transform drag may have
            // changed any of them.
            view_->floating->SetTransformOfs(route.ofsX, route.ofsY);
            view_->floating->SetTransformZoom(route.zoomX, route.zoomY);
            view_->floating->SetTransformRot(route.rot);
            view_->UpdateView(window);
            break;
        case TDragKind::Hand:
            view_->info->SetView(route.viewX, route.viewY);
            view_->UpdateView(window);
            break;
        case TDragKind::HandRot:
            // route.rot also serves the transform case above; the two cannot clash because one
            // drag kind is active at a time.
            if (ViewEvent() != nullptr) ViewEvent()->OnSetRot(window, route.rot, true);
            break;
        case TDragKind::Rubber:
        case TDragKind::Polygon:
        case TDragKind::SelectMove: view_->DisplayView(window); break;
        default: break;
    }
    anchor.EndOperation();
    route.lasso.clear();
    // The selection's offset is dropped for every kind, so a cancelled move leaves no shift for
    // the next drag.
    mouse.selMoveX = mouse.selMoveY = 0.0;
    mouse.handMode = 0;
    mouse.drag = TDragKind::None;
}

// The first matching case takes the double click: ruler set-up, open polygon, rope selection, then
// the rotate tool. A floating transform keeps the rope case from clearing the selection.
int CDidudEvent::OnMouseDouble(HWND window) {
    CDidudEngine* doc = Engine();
    if (doc == nullptr || doc->busy || EventLocked() || tool_ == nullptr) return 0;
    int flags = 0;
    bool finished = false;
    if (CRulerSetup::Running(*doc->align) && tool_->BrushSnappable()) {
        flags = rulerSetup.DoubleClick(*doc->align);
        finished = true;
    } else if (!polygon.empty()) {
        flags = FinishPolygon(window);
        finished = true;
    } else if (tool_->IsSelectRope() && !(view_->floating != nullptr && view_->floating->TransformMode())) {
        // The clear reports nothing itself, so the history serial tells whether it did something;
        // the resize flags are answered only then.
        const route::THistoryMark before = route::MarkHistory(*this);
        EventSelectClear(OperationContext());
        if (route::HistoryGrew(*this, before)) flags = RefreshNaviResize | RefreshChildResize;
        view_->UpdateView(window);
        finished = true;
    } else if (tool_->IsViewRot() && ViewEvent() != nullptr) {
        // The double click turns the view back to angle 0.
        ViewEvent()->OnSetRot(window, 0.0, true);
        flags = RefreshScrollBars | RefreshNaviView;
        finished = true;
    }
    // Set only when a case matched, so RoutePress ignores the press that follows. Otherwise that
    // press acts as usual, and quick clicks with a brush both draw.
    if (finished) route.swallow = true;
    return flags;
}

// Shared by the right button and the double click, so both end a polygon in the same way.
int CDidudEvent::FinishPolygon(HWND window) { return route::CommitPolygon(*this, window); }

// Commands are refused while a button is pressed, so the context built below has dragging false.
// Select and copy commands give 0; clear, fill and cut pass on the refresh flags of their
// operation.
int CDidudEvent::OnEvent(HWND window, TDidudEvent code) {
    CDidudEngine* doc = Engine();
    if (doc == nullptr || doc->busy || mouse.pressed) return 0;
    const COperationContext c = OperationContext();
    switch (code) {
        case EvSelectAll: EventSelectAll(c); return 0;
        case EvSelectInverse: EventSelectInverse(c); return 0;
        case EvSelectClear: EventSelectClear(c); return 0;
        case EvClearSelected: return EventClearSelect(c);
        case EvFillSelected: return EventFillSelect(c);
        case EvCut: return EventCut(c);
        case EvCopy: EventCopy(c); return 0;
        default: break;
    }
    (void)window;
    return 0;
}

// Used by the press and by each move of a Spoit drag. A result of 0 means that the colour was left
// alone.
int CDidudEvent::DoSpoit(double ix, double iy) {
    CDidudEngine* doc = Engine();
    if (doc == nullptr || control_ == nullptr) return 0;
    if (view_->floating != nullptr && view_->floating->TransformMode()) return 0;
    // Written as a negated range test so that NaN is refused as well. With a width of 100, 99.9
    // reads pixel 99 and 100.0 is refused, which keeps the casts below inside the canvas.
    if (!(ix >= 0.0 && iy >= 0.0 && ix < doc->width && iy < doc->height)) return 0;
    const TBpp32 c = doc->PixelGetDetail(static_cast<int>(ix), static_cast<int>(iy), control_->spoitIgnoreLayerColor,
                                         control_->spoitIgnoreDraft);
    control_->SetColor(c);
    return RefreshColorSpoit;
}

// The next press is swallowed before RoutePress reaches the line that clears afterTextPopup, so
// CanAddText stays false until the press after that one.
void CDidudEvent::SetAfterTextPopup() {
    route.afterTextPopup = true;
    route.swallow = true;
}

// index is written only when the answer is true, and it is the index of the layer.
bool CDidudEvent::CanEditTextLayer(int& index) const {
    const CDidudEngine* doc = Engine();
    if (doc == nullptr || tool_ == nullptr || !tool_->IsText()) return false;
    const CDidudLayer* layer = doc->ActiveLayer();
    if (layer == nullptr || layer->type != kLayerText || !route::ActiveEditable(*this)) return false;
    // Rounded down, not cut off: -0.5 becomes -1 and misses a layer at offset 0, where a plain
    // cast would give 0 and hit it.
    const int x = static_cast<int>(std::floor(mouse.lastImageX)), y = static_cast<int>(std::floor(mouse.lastImageY));
    // The right and lower edges are outside: with ofsx 10 and a width of 5, x from 10 to 14 hits.
    if (!(x >= layer->ofsx && y >= layer->ofsy && x < layer->ofsx + layer->Width() && y < layer->ofsy + layer->Height()))
        return false;
    index = doc->ActiveIndex();
    return true;
}

// New text is possible only where no existing text can be edited, with no key held and no floating
// transform open.
bool CDidudEvent::CanAddText(double ix, double iy) const {
    const CDidudEngine* doc = Engine();
    if (doc == nullptr || tool_ == nullptr || !tool_->IsText() || route.afterTextPopup || !NoKeydown()) return false;
    if (view_->floating != nullptr && view_->floating->TransformMode()) return false;
    if (!route::ActiveEditable(*this)) return false;
    if (!(ix >= 0.0 && iy >= 0.0 && ix < doc->width && iy < doc->height)) return false;
    // A throwaway target; both queries need one, but only their answers matter here.
    int index = -1;
    if (CanEditTextLayer(index)) return false;
    // The tool check is switched off because IsText has already been tested above.
    if (CanEditTextVector(index, false)) return false;
    return true;
}

}  // namespace vuvo

namespace vuvo {

// Here index is the object's place within the active vector layer, not a layer index as in
// CanEditTextLayer, and it is untouched when the answer is false.
bool CDidudEvent::CanEditTextVector(int& index, bool toolCheck) const {
    const CDidudEngine* doc = Engine();
    if (doc == nullptr || tool_ == nullptr) return false;
    if (toolCheck && !tool_->IsText() && !tool_->IsPath()) return false;
    const CDidudLayer* layer = doc->ActiveLayer();
    if (layer == nullptr || !layer->TypeVector() || !layer->visible) return false;
    const double x = mouse.lastImageX, y = mouse.lastImageY;
    // The topmost text under the pointer.
    for (int i = layer->VectorNum() - 1; i >= 0; --i) {
        // An object that is not a CDidudVector gives null from the cast and is skipped, as are
        // hidden objects and those of another type.
        const auto* o = dynamic_cast<const CDidudVector*>(layer->Vector(i));
        if (o == nullptr || !o->Visible() || o->prop.type != kVectorText) continue;
        const NRECT r = o->RegionRect();
        // The test uses the bounding region, so a hit between the letters counts; the right and
        // lower edges are outside.
        if (x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h) {
            index = i;
            return true;
        }
    }
    return false;
}

// Copies the set-up's pointer and direction start to the overlay, which draws from that copy. It
// must be called again after each step, as RoutePress and RouteMove do, or the overlay keeps the
// old position.
int CDidudEvent::ShowRulerSetup() {
    if (view_ == nullptr || view_->aux == nullptr) return 0;
    view_->aux->snapEdit.pointer = rulerSetup.Pointer();
    view_->aux->snapEdit.base = rulerSetup.DirectionStart();
    return RefreshChildView;
}

}  // namespace vuvo
