/*
 * Runs the periodic work of the main window for the document in front. Watch detects a change of
 * active window by comparing it with watchedChild, refreshes the tool windows for it, then uses
 * pauses in editing to update the histogram, the thumbnail and the selection's state. Tablet
 * shifts the view while a held drag or an open polygon has the cursor at the canvas edge. Ant
 * draws one frame of the selection outline, gives auto-save its turn and answers the interval for
 * the next frame.
 */
#include "ui/main/main_timers.h"

#include <cmath>

#include "engine/document/engine.h"
#include "engine/layer/layer.h"
#include "engine/selection/select.h"
#include "engine/services/window_services.h"
#include "engine/tool/didud_tool.h"
#include "engine/working/edit_lock.h"
#include "platform/clock.h"
#include "toolkit/screen.h"
#include "toolkit/statusbar.h"
#include "ui/main/child_form.h"
#include "ui/main/files/auto_save.h"
#include "ui/main/main_form.h"
#include "ui/main/windows.h"
#include "ui/toolwindows/navi_form.h"
#include "view/ants/view_ants.h"
#include "view/floating/floating.h"

namespace vuvo {

// Slower frames get longer pauses: 100 ms gives 200, 101 gives 500, and 350 falls through to 1500.
unsigned AntIntervalFor(uint64_t dt) {
    if (dt <= 100) return 200;
    if (dt <= 200) return 500;
    if (dt <= 300) return 1000;
    return 1500;
}

// With width 800, x from 0 to 2 gives +40 and x from 798 gives -40; a position outside the window
// counts as the nearer edge. Under 5 pixels of width both tests can match, and the later one wins.
void EdgeScrollShift(int x, int y, int width, int height, int* dx, int* dy) {
    *dx = 0;
    *dy = 0;
    if (x < 3) *dx = 40;
    if (x >= width - 2) *dx = -40;
    if (y < 3) *dy = 40;
    if (y >= height - 2) *dy = -40;
}

// The first test keeps the unsigned subtraction from wrapping when the edit is later than now.
// With quietMs 1000 and an edit at 4000, 5000 is still too early and 5001 is quiet.
bool QuietSince(uint64_t now, uint64_t editTick, uint64_t quietMs) { return now > editTick && now - editTick > quietMs; }

void CMainTimers::Watch() {
    TMDIChild* child = ActiveChild();
    // Leaving before watchedChild is stored means that a switch to a busy or unready window is
    // picked up on a later tick.
    if (child && (!child->ViewReady || !child->Engine() || child->Engine()->busy)) return;
    if (static_cast<const void*>(child) != watchedChild) {
        if (child) {
            // States left from the window's last turn in front go; a press it already took (the click that
            // brought it, or the program, back to the front) is this turn's own.
            if (!child->Event.mouse.pressed) child->Event.InitStates(true);
            child->FormResize();
            // The dither screen follows the resolution of the document in front.
            if (IDitherUpdate* dither = Windows().Get<IDitherUpdate>()) dither->DitherUpdate(*child->Engine(), false);
        }
        if (FormNavi) FormNavi->UpdateToolbar();
        if (MainForm) MainForm->RefreshAll();
        // The layer window shows the new document's layer and memory.
        if (IRefreshTarget* layers = Windows().Get<IRefreshTarget>(u"FormLayer")) layers->UpdateControl();
        if (auto* layers = Windows().Get<ILayerWindowCommands>(u"FormLayer")) layers->UpdateStatus();
        ++watchRefreshes;
        if (child && MainForm) {
            MainForm->SetInfoStatus(u"");
            MainForm->SetHintStatus(u"");
        }
        watchedChild = child;
    }
    if (IRefreshTarget* layers = Windows().Get<IRefreshTarget>(u"FormLayer")) layers->AutoScroll();
    // A null child still went through the refresh above, so the tool windows react when no
    // document is left.
    if (!child) return;
    CDidudEngine& doc = *child->Engine();
    CDidudLayer* layer = doc.ActiveLayer();
    if (!layer) return;
    const uint64_t now = NTick();
    const bool quiet = QuietSince(now, layer->EditTime(), 1000);
    const bool held = EventLocked() || child->Event.mouse.pressed;
    if (quiet && layer->edited && !held) {
        layer->UpdateHistogram();
        if (MainForm) MainForm->FormUpdate(RefreshLayerView | RefreshObjectView);
        if (auto* layers = Windows().Get<ILayerWindowCommands>(u"FormLayer")) layers->UpdateStatus();
    }
    // The thumbnail follows the document once the layer rests.
    if (quiet && !child->Event.mouse.pressed && FormNavi) FormNavi->CheckDirty();
    CDidudSelect* select = doc.ActiveSelect();
    if (select && QuietSince(now, select->EditTime(), 5000) && select->edited && !held) select->SetEdited(false);
}

void CMainTimers::Tablet() {
    TMDIChild* child = ActiveDocument();
    if (!child) return;
    child->CheckCursorInside();
    CDidudEvent& event = child->Event;
    const CDidudTool* tool = event.Tool();
    if (!tool) return;
    const bool pressed = event.mouse.pressed;
    const bool eligible = (tool->UIRect() && pressed && event.keyState.OnSelectable(*tool)) ||
                          (tool->UIPolygon(event.Control()) && event.NoKeydown() && !event.polygon.empty()) ||
                          (tool->IsViewRuler() && pressed) || (tool->IsGrad() && pressed);
    if (!eligible || child->input.CursorInside) return;
    if (child->View.floating && child->View.floating->TransformMode()) return;
    const TPoint p = child->ScreenToClient(Mouse->CursorPos());
    int dx = 0, dy = 0;
    EdgeScrollShift(p.x, p.y, child->View.clientWidth, child->View.clientHeight, &dx, &dy);
    if (dx == 0 && dy == 0) return;
    child->View.info->AddViewOnWindow(dx, dy);
    child->UpdateView();
    if (MainForm) MainForm->FormUpdate(RefreshNaviView);
}

unsigned CMainTimers::Ant(unsigned currentInterval) {
    TMDIChild* child = ActiveDocument();
    if (!child) return currentInterval;
    CDidudEvent& event = child->Event;
    // A skipped frame keeps the interval, and leaves out the counter and auto-save as well.
    if (child->Engine()->busy || event.brush.StrokeOpen() || event.mouse.HandMode() != 0 ||
        CurrentWindowServices().ProgressVisible())
        return currentInterval;
    const uint64_t t0 = NTick();
    // Adding 0.5 before floor rounds halves upward for negative moves too: -2.5 becomes -2.
    const int x = static_cast<int>(std::floor(event.SelectMoveX() + 0.5));
    const int y = static_cast<int>(std::floor(event.SelectMoveY() + 0.5));
    if (child->View.ants) child->View.ants->OnAnts(child->Handle(), antCounter, x, y, event.mouse.selectDrag, false);
    ++antCounter;
    // Measured before AutoSave, so time spent saving does not slow the ants.
    const unsigned next = AntIntervalFor(NTick() - t0);
    if (MainForm) MainForm->autoSave->AutoSave();
    return next;
}

}  // namespace vuvo
