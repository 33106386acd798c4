/*
 * Carries out the commands that menus, keys and other windows share. A routine finds the active
 * document, refuses what the present state does not allow, changes the document or sends it an
 * event, and then refreshes the panels and menus that show the result. Vector layers are edited
 * through the object window, while the other layers go through the document's event object. Panels
 * are looked up by name at the moment of use, so a routine still works when one of them has not
 * been built.
 */
#include "ui/main/commands/command_routines.h"

#include <algorithm>
#include <cmath>

#include "algorithms/filter_frame.h"
#include "algorithms/tone/color_adjust.h"
#include "core/bridge/clipboard.h"
#include "core/dialog/dialog.h"
#include "engine/brush_info/brush_info.h"
#include "engine/document/engine.h"
#include "engine/layer/layer.h"
#include "engine/layer/layer_types.h"
#include "engine/selection/select.h"
#include "engine/settings/progress_glue.h"
#include "engine/text/engine_strings.h"
#include "engine/tool/didud_control.h"
#include "engine/tool/didud_tool.h"
#include "engine/undo/undo_apply.h"
#include "engine/working/edit_lock.h"
#include "input/key_mode.h"
#include "operations/clipboard/clipboard_ops.h"
#include "operations/filter_bracket/filter_bracket.h"
#include "platform/clipboard_own.h"
#include "platform/ui_services.h"
#include "platform/wait_cursor.h"
#include "toolkit/bring_to_front.h"
#include "toolkit/screen.h"
#include "ui/main/child_form.h"
#include "ui/main/main_form.h"
#include "ui/main/windows.h"
#include "ui/panels/color_palette.h"
#include "view/commands/view_event.h"

namespace vuvo {

namespace {

constexpr uint16_t kRoutineSpaceKey = 0x20;

// The refresh method is passed as a member pointer, so one helper serves all panels. A window that
// is missing or lacks the interface is skipped.
void RoutineRefresh(const char16_t* formName, void (IRefreshTarget::*call)()) {
    if (auto* w = Windows().Get<IRefreshTarget>(formName)) (w->*call)();
}

// No active layer counts as not vector, so callers then take their pixel branch.
bool RoutineVectorLayer(const TMDIChild& child) {
    const CDidudLayer* layer = child.Engine()->ActiveLayer();
    return layer != nullptr && layer->type == kLayerVector;
}

// The tool windows in the order they are hidden and shown, with the index of their hide setting.
struct RoutineTabWindow {
    const char16_t* form;
    int flag;
};
// The flag is the index into the stored hide settings and not the position in this table: FormUndo
// stands before FormProject but has 11 to its 10. ChangeTabState also recognises the project
// window by the 10, so a renumbering must change both places.
constexpr RoutineTabWindow kRoutineTabWindows[] = {
    {u"FormNavi", 0},  {u"FormLayer", 1},   {u"FormObject", 2},  {u"FormBrush", 3},
    {u"FormBrushControl", 4}, {u"FormColor", 5}, {u"FormPalette", 6}, {u"FormToolbar", 7},
    {u"FormControl", 8}, {u"FormAlign", 9}, {u"FormUndo", 11}, {u"FormProject", 10},
};

}  // namespace

// Mode 1 shows the ants, 2 the colour and 3 both. The ants command drops the ants from 3 to 2 and
// adds them from 2 to 3; from 1 it goes to 2, as switching the ants off alone would leave no
// display. The colour command mirrors this with 1 to 3, 3 to 1 and 2 to 1. An unknown mode is
// returned unchanged.
int NextSelectView(int mode, bool ants) {
    switch (mode) {
        case 1: return ants ? 2 : 3;
        case 2: return ants ? 3 : 1;
        case 3: return ants ? 2 : 1;
        default: return mode;
    }
}

int SelectAlphaFromPosition(double position) {
    // 100.9 becomes 100, and 15.9 becomes 15 and is then raised to 16.
    const int value = static_cast<int>(std::trunc(position));
    return std::clamp(value, 16, 240);
}

std::u16string RemoveKakko(const std::u16string& caption) {
    const size_t open = caption.find(u'(');
    const size_t close = caption.find(u')');
    // In "Open(&O)..." the brackets stand at 4 and 7, so the test passes and the text from 8 on is
    // kept, giving "Open...". The distance also guarantees that open + 4 is at most the length,
    // which substr accepts.
    if (open == std::u16string::npos || close == std::u16string::npos || close != open + 3) return caption;
    return caption.substr(0, open) + caption.substr(open + 4);
}

bool StrokeInProgress() {
    TMDIChild* child = ActiveChild();
    return child != nullptr && child->Event.brush.StrokeOpen();
}

// Runs one step and then chooses between two ways of redrawing. The step is refused while the
// space key or a hand mode is active, since the user is then moving the view.
void UndoRedo(TMainForm& form, int mode) {
    TMDIChild* child = ActiveDocument();
    if (!child) return;
    if (CurrentUiServices().IsKeyDown(kRoutineSpaceKey) || child->Event.mouse.HandMode() != HandNone) return;
    // A key may come while a drag or a long operation runs; the step would pull the document from under it.
    if (!child->DocumentIdle() || child->Event.mouse.pressed) return;
    // The step reports its kind here. The -1 matches no pixel kind, so a step that reports nothing
    // gets the full redraw.
    int kind = -1;
    child->TakeMarks();
    const int flags = UndoRedoAct(mode, child->Handle(), child->Engine(), nullptr, &child->Undo, &kind);
    // A step of pixels in a rectangle marked only its rectangle dirty: redrawing that keeps undo quick on
    // large pages. Every other step redraws the whole view.
    const bool areaOnly = flags != 0 && (kind == kUndoRect32 || kind == kUndoRect8 || kind == kUndoRect1);
    // For a pixel step the child view bit is taken out of the flags, and the marked area is drawn
    // by the next line instead. Leaving the bit in would redraw the whole view and lose the gain.
    // AfterSelectMenu is told the same through its argument.
    form.FormUpdate(static_cast<uint32_t>(areaOnly ? flags & ~RefreshChildView : flags));
    if (areaOnly) child->UpdateViewMarked();
    RoutineRefresh(u"FormUndo", &IRefreshTarget::UpdateControl);
    form.AfterSelectMenu(!areaOnly);
}

void DoSelect(TMainForm& form, int kind) {
    TMDIChild* child = ActiveDocument();
    if (!child) return;
    {
        // The inner block ends the wait cursor before the menus and the view are refreshed.
        const CWaitCursor wait;
        static constexpr TDidudEvent kCodes[] = {EvSelectAll, EvSelectClear, EvSelectInverse};
        // The kind is the index into the event table. A value outside 0 to 2 sends no event, but
        // the refresh below still runs.
        if (kind >= 0 && kind < 3) child->Event.OnEvent(child->Handle(), kCodes[kind]);
    }
    form.AfterSelectMenu();
    child->FormResize();
}

// The parallel snap works as a switch when a document is there: the first call starts setting the
// direction, and a call during that setting ends it. Other kinds, and the parallel one without a
// document, are stored directly.
void DoSnapBrush(TMainForm& form, int kind) {
    (void)form;
    CDidudAlign& align = SharedAlign();
    TMDIChild* child = ActiveDocument();
    if (kind == kAlignBrushParallel && child) {
        if (align.editing) {
            align.editing = false;
        } else {
            // The direction starts from the last mouse position in image coordinates, with the
            // fraction cut off towards zero: 12.9 becomes 12.
            const int x = static_cast<int>(child->Event.mouse.lastImageX);
            const int y = static_cast<int>(child->Event.mouse.lastImageY);
            child->Event.rulerSetup.StartDirection(align, x, y);
        }
    } else {
        align.SetBrush(static_cast<TDidudAlignBrush>(kind));
    }
    RoutineRefresh(u"FormAlign", &IRefreshTarget::UpdateControl);
}

void SetView(TMainForm& form, int kind) {
    TMDIChild* child = ActiveDocument();
    if (!child) return;
    {
        const CWaitCursor wait;
        CDidudViewEvent* view = child->Event.ViewEvent();
        // Mirror and reset need the view event object and are skipped without it. The turns go
        // through the document's event object, with the angle from the settings.
        if (kind == kViewMirror && view) view->OnReverse(child->Handle());
        if (kind == kViewReset && view) view->OnClearRotMirror(child->Handle());
        if (kind == kViewTurnLeft || kind == kViewTurnRight) {
            child->Event.OnViewRotate(child->Handle(), kind == kViewTurnRight, form.system.viewRotDeg);
        }
    }
    RoutineRefresh(u"FormNavi", &IRefreshTarget::UpdateView);
    child->UpdateCaption();
    form.AfterSelectMenu();
}

// Runs the chosen filter on a 32-bit layer. On other layers nothing is filtered, but the view is
// still resized at the end.
void FilterMono(TMainForm& form, int kind) {
    (void)form;
    TMDIChild* child = ActiveDocument();
    // A key can reach the command while a long operation holds the edit lock.
    if (!child || EventLocked()) return;
    CDidudEngine& doc = *child->Engine();
    {
        const CProgressBracket progress(false);
        CDidudLayer* layer = doc.ActiveLayer();
        const COperationContext context = child->Event.OperationContext();
        NRECT area;
        const std::string label = kind == kMonoLuminance ? "Filter (Mono/Y)" : "Filter (Mono/RGB)";
        // The area must be known before the before event is sent, and that event must succeed
        // before a pixel changes. The after event sits in the same branch, so it is sent only when
        // the before event was accepted.
        if (layer && layer->type == kLayer32 && FilterArea(context, &area) && EventFilterBefore(context, label)) {
            CFilterInfo info;
            info.callback = DidudCallback();
            info.area = area;
            CDidudSelect* select = doc.ActiveSelect();
            // The mask is passed on only when it holds tiles. The layer's offsets go with it,
            // because mask and layer can have different origins.
            if (select && select->mask.HasAnyTile()) {
                info.mask = &select->mask;
                info.maskOffsetX = layer->ofsx;
                info.maskOffsetY = layer->ofsy;
            }
            if (kind == kMonoLuminance) {
                FilterMonoY(&info, &layer->image32);
            } else {
                FilterMonoRGB(&info, &layer->image32);
            }
            EventFilterAfter(context);
        }
    }
    child->FormResize();
}

// The colours live both in the control and in the colour window's palette. The same operation is
// applied to the two so that they stay in step; without the window the control alone changes.
void DoColor(TMainForm& form, int kind) {
    if (StrokeInProgress() || !form.DidudControl) return;
    auto* colour = Windows().Get<IColorWindowCommands>(u"FormColor");
    CColorPalette* colourSlots = colour ? colour->Palette() : nullptr;
    if (kind == kColorReset) {
        form.DidudControl->InitColor();
        if (colourSlots) colourSlots->InitColor();
    } else if (kind == kColorSwap) {
        form.DidudControl->SwapColor();
        if (colourSlots) colourSlots->SwapColor();
    }
    RoutineRefresh(u"FormColor", &IRefreshTarget::UpdateView);
    RoutineRefresh(u"FormColor", &IRefreshTarget::OnSpoit);
}

void DoCut(TMainForm& form) {
    TMDIChild* child = ActiveDocument();
    if (!child) return;
    const CDidudLayer* layer = child->Engine()->ActiveLayer();
    // The lock is tested before the layer kind, so a locked vector layer is refused with the same
    // warning.
    if (layer && layer->locked) {
        ShowDialog(form.Handle(), S(59), kDialogWarning, kDialogOk);
        return;
    }
    if (RoutineVectorLayer(*child)) {
        if (auto* objects = Windows().Get<IObjectWindowCommands>(u"FormObject")) objects->SetClipboardCut();
    } else {
        form.FormUpdate(static_cast<uint32_t>(child->Event.OnEvent(child->Handle(), EvCut)));
    }
    form.AfterSelectMenu();
}

void DoCopy(TMainForm& form) {
    TMDIChild* child = ActiveDocument();
    if (!child) return;
    auto* objects = Windows().Get<IObjectWindowCommands>(u"FormObject");
    if (RoutineVectorLayer(*child)) {
        if (objects) objects->SetClipboardCopy();
    } else {
        // Emptying has to come before the copy event; done afterwards it would throw away the
        // fresh copy.
        SetClipboardEmpty();
        if (objects) objects->ChangeCutState();
        RoutineRefresh(u"FormObject", &IRefreshTarget::UpdateView);
        child->Event.OnEvent(child->Handle(), EvCopy);
    }
    form.AfterSelectMenu();
}

void DoPaste(TMainForm& form) {
    TMDIChild* child = ActiveDocument();
    if (!child) return;
    // An image on the clipboard is pasted through the document even when a vector layer is active.
    // The object window gets the paste only for a vector layer with no image waiting.
    if (ClipboardIsImage() || !RoutineVectorLayer(*child)) {
        const int flags = EventPaste(child->Event.OperationContext(), child->Handle());
        form.FormUpdate(static_cast<uint32_t>(flags | RefreshNaviResize | RefreshChildResize));
    } else if (auto* objects = Windows().Get<IObjectWindowCommands>(u"FormObject")) {
        objects->PasteClipboard();
    }
    form.AfterSelectMenu();
    if (auto* layers = Windows().Get<ILayerWindowCommands>(u"FormLayer")) layers->UpdateStatus();
}

void DoTransBG(TMainForm& form) {
    if (TMDIChild* child = ActiveDocument()) {
        CDidudEngine& doc = *child->Engine();
        // The undo record is pushed before the flag is flipped, so it holds the old state.
        child->Undo.PushUndoBG(doc, "BG Color");
        doc.checkerBG = !doc.checkerBG;
        child->View.AddDirty();
        RoutineRefresh(u"FormNavi", &IRefreshTarget::FormResize);
    }
    form.AfterSelectMenu();
}

void RedrawActivePaper() {
    if (TMDIChild* child = ActiveDocument()) {
        child->View.AddDirtyPaper();
        child->UpdateView();
    }
}

// The dialog works directly on the document's colour. Accepting records one undo step, and
// cancelling lets the dialog put the old colour back without a record.
void DoBGColor(TMainForm& form) {
    TMDIChild* child = ActiveDocument();
    auto* dialog = Windows().Get<IBgColorDialog>(u"FormBgColor");
    if (!child || !dialog) return;
    CDidudEngine& doc = *child->Engine();
    const TBpp32 before = doc.bgColor;
    dialog->InitColor(&doc, before);
    if (dialog->Run()) {
        const TBpp32 chosen = doc.bgColor;
        // The record keeps the colour from before the dialog, which showed its choices live.
        doc.bgColor = before;
        child->Undo.PushUndoBG(doc, "BG Color");
        doc.bgColor = chosen;
        child->View.AddDirty();
        RoutineRefresh(u"FormNavi", &IRefreshTarget::FormResize);
    } else {
        dialog->RevertColor();
    }
    form.AfterSelectMenu();
}

void LayerClear(TMainForm& form) {
    TMDIChild* child = ActiveDocument();
    if (!child) return;
    const CWaitCursor wait;
    // On a vector layer the command deletes objects through their window and does not send the
    // clear event.
    if (RoutineVectorLayer(*child)) {
        if (auto* objects = Windows().Get<IObjectWindowCommands>(u"FormObject")) objects->ObjectDeleteItemClick();
    } else {
        form.FormUpdate(static_cast<uint32_t>(child->Event.OnEvent(child->Handle(), EvClearSelected)));
    }
}

// Hides or shows the tool windows that the settings mark, depending on the present state. Windows
// with their setting off are left as they are.
void ChangeTabState(TMainForm& form) {
    {
        const CWaitCursor wait;
        for (const RoutineTabWindow& w : kRoutineTabWindows) {
            if (!form.mainConfig.tabFlags[w.flag]) continue;
            TForm* window = Windows().Form(w.form);
            if (!window) continue;
            // The project window takes part only while a project is open.
            if (w.flag == 10) {
                auto* project = dynamic_cast<IProjectWindowState*>(window);
                if (!project || !project->ProjectOpen()) continue;
            }
            if (form.ToolWindowsShown) {
                window->Hide();
            } else if (auto* place = dynamic_cast<IToolWindowPlace*>(window)) {
                // Showing goes by what the window remembers, so it is not forced to appear.
                window->SetVisible(place->RememberedVisible());
            }
        }
    }
    BringToFront(form);
    // The state is flipped after the loop, since the loop reads it to decide the direction.
    form.ToolWindowsShown = !form.ToolWindowsShown;
}

void UpdateIriNuki(TMainForm& form) {
    CDidudControl* control = form.DidudControl.get();
    if (!control) return;
    // Both values are cleared first, so a change to another tool or brush drops the taper left
    // from the last press.
    control->redraw = 0;
    control->taper = 0;
    const CBrushInfo* brush = control->BrushNormal();
    if (DidudTool().IsBrushBrush() && brush && brush->type == btPen && brush->iriNuki) {
        control->redraw = 1;
        control->taper = 1;
    }
}

void MDIChildItemClick(TMainForm& form, int index) {
    TForm* child = form.MDIChildren(index);
    if (!child) return;
    // Restoring comes before raising, so the window is already at its normal size when it comes to
    // the front.
    if (child->WindowState() == wsMinimized) child->SetWindowState(wsNormal);
    BringToFront(*child);
    form.AfterSelectMenu();
}

// With the form at 100, a caption of 23, a menu of 20 and a border of 1, the limit is 152: a top
// of 120 becomes 152, and 200 stays.
int MaxTop(const TMainForm& form, int top) {
    const int limit = form.Top() + GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYMENU) +
                      GetSystemMetrics(SM_CYBORDER) + 8;
    return std::max(top, limit);
}

}  // namespace vuvo
