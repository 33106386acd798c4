/*
 * Runs one document window: it owns the engine and connects it to the view, the input events, the
 * undo history and the controls around the canvas. Mouse and key handlers pass their input to
 * Event, which answers with refresh flags; the flags go to the main window, and then the caption
 * and cursor are brought up to date. Composing the view and showing it are separate steps:
 * composing waits while the engine is busy, and a paint request only shows what was composed last.
 * The active window's services sit in program-wide slots, so activation, replacement of the engine
 * and destruction each have to keep those pointers current. New documents are opened by first
 * creating the window with an engine of its own, then filling or replacing that engine and sizing
 * the view.
 */
#include "ui/main/child_form.h"

#include <cmath>
#include <ctime>
#include <locale.h>
#include <random>
#include <unordered_map>

#include "algorithms/filter_frame.h"
#include "core/dialog/dialog.h"
#include "core/text/text_encoding.h"
#include "engine/document/engine.h"
#include "engine/layer/layer.h"
#include "engine/selection/select.h"
#include "engine/services/window_services.h"
#include "engine/settings/bench.h"
#include "engine/settings/system.h"
#include "engine/snap/align.h"
#include "engine/tool/didud_control.h"
#include "engine/tool/didud_tool.h"
#include "input/route/rubber_band.h"
#include "input/snap/event_ruler.h"
#include "input/tablet.h"
#include "operations/transform/layer_transform.h"
#include "platform/clock.h"
#include "platform/ui_services.h"
#include "toolkit/application.h"
#include "toolkit/button.h"
#include "toolkit/checkbox.h"
#include "toolkit/combobox.h"
#include "toolkit/label.h"
#include "toolkit/menu.h"
#include "toolkit/panel.h"
#include "toolkit/screen.h"
#include "toolkit/scrollbar.h"
#include "toolkit/statusbar.h"
#include "toolkit/view_draw.h"
#include "view/update/update_state.h"
#include "ui/devtools/debug_log.h"
#include "ui/languages/message_tables.h"
#include "ui/main/commands/command_routines.h"
#include "ui/main/document/document_common.h"
#include "ui/main/files/auto_save.h"
#include "ui/main/files/open_project.h"
#include "ui/main/files/save_project.h"
#include "ui/main/form_resource.h"
#include "ui/main/main_form.h"
#include "ui/main/windows.h"
#include "ui/toolwindows/navi_form.h"
#include "ui/toolwindows/snap_form.h"
#include "vector/object/vector_object.h"
#include "vector/object/vector_prop.h"
#include "view/commands/view_event.h"
#include "view/draw/view_draw.h"
#include "view/draw/view_filter.h"
#include "view/floating/floating.h"
#include "view/overlay/view_aux.h"
#include "view/view_engine_services.h"
#include "view/view_window_services.h"

namespace vuvo {

// The snap rulers every document shares: the snap window's.
CDidudAlign& ChildFormSharedAlign() { return SnapWindowRulers(); }

namespace {

// Documents open beside the tool window: its width is taken from their default width.
int ChildFormToolWidth() {
    // Gives 0 while there is no tool window, so that nothing is taken off the document's width.
    const TForm* tools = Windows().Form(u"FormToolbar");
    return tools ? tools->Width() : 0;
}

// Engines are given the address of this object, so the fallback is static: it has to outlive every
// engine created without a main window.
CDidudSystem& ChildFormSystem() {
    static CDidudSystem fallback;
    return MainForm ? MainForm->system : fallback;
}

// Falls back to a point when the locale names no separator.
char16_t ChildFormDecimalSeparator() {
    const lconv* conv = localeconv();
    return conv && conv->decimal_point && conv->decimal_point[0] ? static_cast<char16_t>(conv->decimal_point[0]) : u'.';
}

// A button that is neither right nor middle counts as the left one.
int ChildFormButton(TMouseButton button) {
    if (button == mbRight) return ButtonRight;
    if (button == mbMiddle) return ButtonMiddle;
    return ButtonLeft;
}

bool ChildFormDebugLogShown() { return FormDebugLog && FormDebugLog->Visible(); }

// The drags whose step times the navigator shows: a hand scroll, a move, a free transform.
bool ChildFormTimedDrag(TDragKind drag) {
    return drag == TDragKind::Hand || drag == TDragKind::HandRot || drag == TDragKind::Move ||
           drag == TDragKind::MovePart || drag == TDragKind::Transform;
}

// The bar is enabled only when its range has room to move: 0 .. 0 disables it, 0 .. 1 enables it.
void ChildFormApplyScrollBar(TScrollBar* bar, const TScrollBarModel& m) {
    if (!bar) return;
    bar->SetParams(m.position, m.minimum, m.maximum);
    bar->SetPageSize(m.page);
    bar->SetSmallChange(m.smallChange);
    bar->SetLargeChange(m.largeChange);
    bar->SetEnabled(m.maximum > m.minimum);
}

}  // namespace

CDidudAlign& SharedAlign() { return ChildFormSharedAlign(); }

// ---- The view's scroll bars -----------------------------------------------------------------------------

void CDidudViewBCB::InitScrollBar() { ResizeScrollBar(); }

// Carries the view's state to the bars. Nothing happens until both bars are bound, so the view may
// be set up before its controls are. EffectScrollBar is the opposite direction.
void CDidudViewBCB::ResizeScrollBar() {
    if (!horizontal_ || !vertical_) return;
    TScrollBarModel h, v;
    ScrollBarsOf(*this, &h, &v);
    ChildFormApplyScrollBar(horizontal_, h);
    ChildFormApplyScrollBar(vertical_, v);
}

void CDidudViewBCB::CorrectScrollBar() { ResizeScrollBar(); }

// Carries the bars' positions into the view without drawing; ScrollBarScroll composes the view
// afterwards.
void CDidudViewBCB::EffectScrollBar() {
    if (!horizontal_ || !vertical_) return;
    EffectScrollBars(*this, horizontal_->Position(), vertical_->Position());
}

// ---- The document's services ----------------------------------------------------------------------------

// The window's document holds the engine's part for good; the window installs both for the program while
// it is the active one. The engine's redraw marks go to its view and the view's requests to this window and
// the main window.
struct TMDIChild::DocumentServices : ViewWindowServices {
    // Both the owner and the view are held as plain pointers into the window, so this object must
    // not outlive it.
    explicit DocumentServices(TMDIChild* child) : owner(child), engineServices(&child->View) {}
    void RequestRedraw(HWND, const NRECT&) override { owner->Invalidate(); }
    void PostUpdateFlags(int flags) override {
        if (MainForm && flags) MainForm->FormUpdate(static_cast<uint32_t>(flags));
    }
    TMDIChild* owner;
    CViewEngineServices engineServices;
};

// Windows activate in any order and close in any order, so no window puts back what it found: the one that
// becomes active installs its own, and a closing window takes out only its own.
void TMDIChild::InstallDocumentServices() {
    // Created at the first activation and reused at later ones, so the addresses given to the
    // engine and the slots stay the same until RemoveDocumentServices.
    if (!services_) services_ = std::make_unique<DocumentServices>(this);
    if (engine_) engine_->SetViews(&services_->engineServices);
    ViewServicesSlot::Install(&services_->engineServices);
    ViewWindowServicesSlot::Install(services_.get());
}

// The engine and the slots hold plain pointers to these services, so they are cleared before the
// object is destroyed. If another window was activated since, the slots hold its services and the
// comparisons leave them in place.
void TMDIChild::RemoveDocumentServices() {
    if (!services_) return;
    if (engine_) engine_->SetViews(nullptr);
    if (&ViewServicesSlot::Get() == &services_->engineServices) ViewServicesSlot::Install(nullptr);
    if (&ViewWindowServicesSlot::Get() == services_.get()) ViewWindowServicesSlot::Install(nullptr);
    services_.reset();
}

// ---- Construction ---------------------------------------------------------------------------------------

namespace {
// The open document windows by id.
std::unordered_map<uint32_t, TMDIChild*>& ChildWindowIds() {
    // The map doesn't own the windows: the constructor enters each one and the destructor takes it
    // out, so a listed pointer belongs to a window that still exists.
    static std::unordered_map<uint32_t, TMDIChild*> ids;
    return ids;
}

uint32_t NewChildWindowId() {
    // Random per process, so that a block another run left on the clipboard is unlikely to name a window.
    static std::mt19937 generator{std::random_device{}()};
    const auto& ids = ChildWindowIds();
    // Draws again on 0 or on an id already in use. Since 0 is never given out, FindByWindowId(0)
    // finds nothing.
    for (;;) {
        const uint32_t id = static_cast<uint32_t>(generator());
        if (id != 0 && ids.find(id) == ids.end()) return id;
    }
}
}  // namespace

// Gives null for an unknown id, which includes the id of a window closed since, so an id may be
// kept longer than a pointer.
TMDIChild* TMDIChild::FindByWindowId(uint32_t id) {
    const auto& ids = ChildWindowIds();
    const auto it = ids.find(id);
    return it != ids.end() ? it->second : nullptr;
}

// The list is a copy, so windows may open or close while a caller walks it, but an entry whose
// window has closed must no longer be used. The order is that of the hash map, not the order of
// opening.
std::vector<TMDIChild*> TMDIChild::OpenWindows() {
    std::vector<TMDIChild*> windows;
    for (const auto& [id, window] : ChildWindowIds()) windows.push_back(window);
    return windows;
}

// Only the controls and handlers are made here. The engine comes later, in FormCreate, which is
// why the methods test engine_ before they use it.
TMDIChild::TMDIChild(TComponent* owner) : TForm(owner), windowId_(NewChildWindowId()) {
    ChildWindowIds()[windowId_] = this;
    SetName(u"");
    SetClientWidth(562);
    SetClientHeight(435);
    SetPosition(poDefault);
    SetAcceptFiles(true);
    BuildControls();
    OnCreate = [this](TObject*) { FormCreate(); };
    OnCloseQuery = [this](TObject*, bool& canClose) { FormCloseQuery(canClose); };
    // The window is freed by its own closing. The lock on the document's file is released here,
    // while the engine still knows the file's name.
    OnClose = [this](TObject*, TCloseAction& action) {
        action = caFree;
        if (MainForm && engine_) MainForm->files->LockRelease(engine_->name);
    };
    OnResize = [this](TObject*) { FormResize(); };
    OnPaint = [this](TObject*) { UpdateDisplay(); };
    OnActivate = [this](TObject*) { InstallDocumentServices(); };
    OnMouseDown = [this](TObject*, TMouseButton b, TShiftState s, int x, int y) { FormMouseDown(b, s, x, y); };
    OnMouseMove = [this](TObject*, TShiftState s, int x, int y) { FormMouseMove(s, x, y); };
    OnMouseUp = [this](TObject*, TMouseButton b, TShiftState s, int x, int y) { FormMouseUp(b, s, x, y); };
    OnDblClick = [this](TObject*) { FormDblClick(); };
    OnKeyDown = [this](TObject*, uint16_t& key, TShiftState) { FormKeyDown(key); };
    OnKeyUp = [this](TObject*, uint16_t& key, TShiftState) { FormKeyUp(key); };
    // A wheel step down goes to ZoomIn and a step up to ZoomOut. With the cursor outside the
    // canvas there is no useful point under it, so the centre variant is asked for.
    OnMouseWheelDown = [this](TObject*, TShiftState, TPoint, bool&) {
        if (DocumentIdle()) ZoomIn(!input.CursorInside);
    };
    OnMouseWheelUp = [this](TObject*, TShiftState, TPoint, bool&) {
        if (DocumentIdle()) ZoomOut(!input.CursorInside);
    };
}

// The id goes first, so that a search can't find a window being destroyed. The services go before
// the engine, because removing them still calls the engine.
TMDIChild::~TMDIChild() {
    ChildWindowIds().erase(windowId_);
    RemoveDocumentServices();
    engine_.reset();
}

void TMDIChild::BuildControls() {
    StatusBar = new TStatusBar(this);
    StatusBar->SetName(u"StatusBar");
    StatusBar->SetParent(this);
    // Five panels, matching the five texts that UpdateCaption writes by index; the two numbers
    // have to change together.
    for (int width : {80, 110, 110, 60, 50}) StatusBar->AddPanel()->SetWidth(width);
    ScrollBarX = new TScrollBar(this);
    ScrollBarX->SetName(u"ScrollBarX");
    ScrollBarX->SetParent(this);
    ScrollBarX->SetKind(sbHorizontal);
    ScrollBarX->SetAlign(alBottom);
    ScrollBarX->SetHeight(18);
    ScrollBarX->SetEnabled(false);
    ScrollBarX->SetTabStop(false);
    ScrollBarY = new TScrollBar(this);
    ScrollBarY->SetName(u"ScrollBarY");
    ScrollBarY->SetParent(this);
    ScrollBarY->SetKind(sbVertical);
    ScrollBarY->SetAlign(alRight);
    ScrollBarY->SetWidth(19);
    ScrollBarY->SetEnabled(false);
    ScrollBarY->SetTabStop(false);
    // The new position is stored in the bar first, because ScrollBarScroll reads the positions
    // back from the bars and not from this argument.
    ScrollBarX->OnScroll = [this](TObject*, TScrollCode, int& position) {
        ScrollBarX->SetPosition(position);
        ScrollBarScroll();
    };
    ScrollBarY->OnScroll = [this](TObject*, TScrollCode, int& position) {
        ScrollBarY->SetPosition(position);
        ScrollBarScroll();
    };

    popups.Build();

    transformBars.Build();

}

// Completes the window once its controls exist. The order matters: the engine comes first, the
// view is initialised with it, then the events get the view and the history gets the engine. The
// services and the first resize come last, as they use all of these.
void TMDIChild::FormCreate() {
    transformBars.HookKeys();
    input.CursorInside = false;
    fileState.Recovered = false;
    // The rulers and the settings are passed by address and shared by the documents; the engine
    // itself belongs to this window.
    engine_ = std::make_unique<CDidudEngine>(&ChildFormSharedAlign(), &ChildFormSystem());
    engine_->SetWindows(windowServices_);
    View.Initialize(engine_.get());
    View.Bind(ScrollBarX, ScrollBarY);
    Event.Initialize(&View, &DidudTool(), &Undo, MainForm ? MainForm->DidudControl.get() : nullptr,
                     MainForm ? MainForm->pen.Tablet.get() : nullptr);
    Undo.Bind(engine_.get());
    if (FormResource && View.aux) {
        for (int i = 0; i < 5; ++i) View.aux->SetMaterialOpIcon(i, FormResource->MaterialIcon(i));
    }
    // The curve ruler's control icons, as the snap window holds them.
    if (FormAlign && View.aux) {
        for (int i = 0; i < kSnapCurveIconCount; ++i) View.aux->snapEdit.curveIcons[i].Copy(FormAlign->CurveIcons[static_cast<size_t>(i)]);
    }
    // The count is held to at least 1 for the placement, so a count of 0 places the window like
    // the first one.
    const int count = MainForm ? MainForm->MDIChildCount() : 1;
    if (MainForm) {
        const TChildRect r = ChildPlacement(MainForm->mainConfig, std::max(1, count), MainForm->Width(),
                                            MainForm->Height(), ChildFormToolWidth());
        SetBounds(r.left, r.top, r.width, r.height);
    }
    // The new identifier starts from the time in whole seconds, so two windows opened within one
    // second would begin alike. The identifiers of the other windows are passed along to keep them
    // apart, since each one names an auto-save folder.
    std::vector<std::string> openIds;
    if (MainForm) {
        for (int i = 0; i < MainForm->MDIChildCount(); ++i) {
            auto* other = dynamic_cast<TMDIChild*>(MainForm->MDIChildren(i));
            if (other && other != this) openIds.push_back(other->fileState.AutoSaveId);
        }
    }
    fileState.AutoSaveId = ChildUniqueAutoSaveId(static_cast<int64_t>(std::time(nullptr)), openIds,
                                       MainForm ? MainForm->autoSave->AutoSaveFolder : std::u16string());
    SetAcceptFiles(true);
    BindSaveRoad(*this);
    // Installed here as well as on activation, so that the resize below already draws with this
    // window's services.
    InstallDocumentServices();
    FormResize();
}

// Takes ownership of the engine and destroys the old one. The view and the history still hold the
// old address at that point, so both are bound again before anything draws. Event needs no new
// binding, since it was given the view and not the engine. Nothing is repainted here;
// CreateNewChild calls FormResize afterwards.
void TMDIChild::SetCore(std::unique_ptr<CDidudEngine> engine) {
    // The history's records hold layers of the document being replaced, which point back into it.
    Undo.Clear();
    engine_ = std::move(engine);
    if (engine_) engine_->SetWindows(windowServices_);
    if (engine_ && services_) engine_->SetViews(&services_->engineServices);
    View.Initialize(engine_.get());
    Undo.Bind(engine_.get());
    NoteDiskState(*this);
}

// Remembered as well as passed on, so that an engine created or installed later receives the same
// services.
void TMDIChild::SetWindowServices(WindowServices* services) {
    windowServices_ = services;
    if (engine_) engine_->SetWindows(services);
}

void TMDIChild::InitWindowPos() {
    if (!MainForm) return;
    ChildInitWindowPos(MainForm->mainConfig, MainForm->Width(), MainForm->Height(), ChildFormToolWidth());
}

std::u16string TMDIChild::Str(int index) const { return ChildStr(index); }
UnicodeString TMDIChild::NStr(int index) const { return UnicodeString(ChildStr(index)); }

// ---- Closing ----------------------------------------------------------------------------------------------

void TMDIChild::FormCloseQuery(bool& canClose) {
    // Without an engine there is nothing to ask about, and canClose keeps the value the caller
    // gave it.
    if (!engine_) return;
    // An open free transform is cancelled before the facts are gathered, so the change count and
    // the edited mark are read after its end.
    if (View.floating && View.floating->TransformMode() && transformBars.Transforming()) transformBars.CancelTransform();
    TCloseFacts facts;
    facts.blocked = CloseBlocked();
    facts.changeCount = Undo.ModifiedCount();
    facts.edited = engine_->edited;
    facts.recovered = fileState.Recovered;
    facts.path = engine_->name;
    // The decision is made from the facts and two callbacks, one that asks and one that saves.
    // Without a save handler the second answers Failed, so the document isn't taken for saved.
    const TCloseOutcome outcome = ChildCloseQuestion(
        facts,
        [this](const std::u16string& text) {
            return ShowDialog(Handle(), text, kDialogQuestion, kDialogYesNoCancel);
        },
        [this](const std::u16string& path) { return fileState.SaveProject ? fileState.SaveProject(path) : TSaveResult::Failed; });
    if (outcome == TCloseOutcome::SaveAs && fileState.SaveProjectAs) fileState.SaveProjectAs();
    if (outcome == TCloseOutcome::SaveFailed) {
        ShowDialog(Handle(), MainForm ? MainForm->Str(46) : std::u16string(u"Failed to save the file"), kDialogWarning,
                   kDialogOk);
    }
    canClose = ChildCloseAllowed(outcome);
    // The auto-save files and their folder are removed only once the window may close. After a
    // refusal they stay, as the document is still open.
    if (canClose && MainForm) MainForm->autoSave->AutoSaveClean(fileState.AutoSaveId, true);
}

// ---- Input ------------------------------------------------------------------------------------------------

bool TMDIChild::CloseBlocked() const {
    // Stricter than DocumentIdle: a visible progress display also prevents closing, though it does
    // not stop input by itself.
    return engine_ && (engine_->busy || (View.filter && View.filter->previewing) || CurrentWindowServices().ProgressVisible());
}

// Presses, releases, double clicks, keys and wheel steps ask this first, so they don't reach the
// document while the engine works or a filter preview is shown.
bool TMDIChild::DocumentIdle() const {
    return engine_ && !engine_->busy && !(View.filter && View.filter->previewing);
}

namespace {
double ChildFormPressure() { return MainForm ? MainForm->pen.MousePressure : 1.0; }
}  // namespace

// The overlay is drawn after the refresh, so that a repaint caused by the flags doesn't cover it.
void TMDIChild::AfterInput(int flags) {
    if (MainForm) MainForm->FormUpdate(static_cast<uint32_t>(flags));
    DrawInputOverlay();
}

// Draws the rubber band straight onto the window, over the composed view. Fewer than two points
// make no line. A polygon gets its first point again at the end to close it, so three corners are
// drawn with four points.
void TMDIChild::DrawInputOverlay() {
    const TRubberBand band = RubberBandOf(Event);
    if (band.kind == TRubberBand::Kind::None || band.points.size() < 2) return;
    std::vector<TSurfacePoint> points;
    for (const auto& p : band.points) points.push_back({static_cast<int>(p.x), static_cast<int>(p.y)});
    if (band.kind == TRubberBand::Kind::Polygon) points.push_back(points.front());
    ViewDrawPolyline(Handle(), points);
}

void TMDIChild::FormMouseDown(TMouseButton button, TShiftState, int x, int y) {
    if (!DocumentIdle()) return;
    // Remembered for the whole drag: a move event names no button, and the release handler uses
    // this value instead of its own argument.
    input.PressButton = ChildFormButton(button);
    if (input.PressButton == ButtonMiddle) input.MiddlePressTick = NTick();
    input.PressX = x;
    input.PressY = y;
    // Read before the event runs, since handling the press may change the mode, and the test
    // further down is about the mode at the moment of the press.
    const int mode = Event.keyMode;
    if (MainForm) UpdateIriNuki(*MainForm);
    // A stroke starting here follows the curve ruler by the snap window's options.
    Event.DocumentRuler().curveOptions = SnapWindowCurveOptions();
    AfterInput(Event.OnMouseDown(Handle(), static_cast<TButtonType>(input.PressButton), x, y, ChildFormPressure()));
    UpdateCaption();
    UpdateCursor(Event.Cursor());
    // In this mode the stroke's times are logged at the press; for other strokes FormMouseUp does
    // it.
    if (mode == 10) {
        if (ChildFormDebugLogShown()) FormDebugLog->PushString("Straight:");
        StrokeDebugLog(true);
    }
}

void TMDIChild::FormMouseMove(TShiftState, int x, int y) {
    UpdateCursor(Event.Cursor());
    // The measured time covers the event and the refresh that AfterInput starts, so the navigator
    // shows the cost of the whole step.
    const uint64_t t0 = NTick();
    AfterInput(Event.OnMouseMove(Handle(), static_cast<TButtonType>(input.PressButton), x, y, ChildFormPressure()));
    // The navigator shows how long each step of a view drag takes.
    if (FormNavi && ChildFormTimedDrag(Event.mouse.drag)) FormNavi->FpsCaption(static_cast<int>(NTick() - t0));
    UpdateCaption();
    CheckCursorInside();
    // The scroll cache's figures are logged only while Space (0x20) is held.
    ScrollDebugLog(CurrentUiServices().IsKeyDown(0x20));
}

void TMDIChild::FormMouseUp(TMouseButton, TShiftState, int x, int y) {
    // Comes before the idle test, so a release postpones the auto-save even when the document
    // doesn't take the input.
    fileState.AutoSaveState.Postponement();
    if (!DocumentIdle()) return;
    transformBars.AfterRelease();
    // These three are read before OnMouseUp, which may end the stroke and the drag; afterwards it
    // could no longer be told what the release finished.
    const bool strokeOpen = Event.brush.StrokeOpen();
    const bool timedDrag = ChildFormTimedDrag(Event.mouse.drag);
    const bool bucketLog = Event.Tool() && Event.Tool()->IsFillBucket() && Event.Control() &&
                           Event.Control()->bucketGap > 0;
    AfterInput(Event.OnMouseUp(Handle(), static_cast<TButtonType>(input.PressButton), x, y, ChildFormPressure()));
    popups.OpenAfterRelease(x, y);
    AddTextAfterRelease(x, y);
    if (FormNavi && timedDrag) FormNavi->ClearCaption();
    UpdateCaption();
    UpdateCursor(Event.Cursor());
    DocumentRefreshUndoControl();
    StrokeDebugLog(strokeOpen);
    if (bucketLog) {
        int timers[24];
        for (int i = 0; i < 24; ++i) timers[i] = DidudBench().Ms(i);
        if (ChildFormDebugLogShown()) FormDebugLog->PushString(unicode_to_utf8(ChildBucketLogLine(timers)));
        // Cleared after the log, so the next fill starts from zero instead of adding to this one's
        // times.
        DidudBench().ClearBucket();
    }
}

// The text tool places a new text where it is let go, when both its press and its release may take one.
void TMDIChild::AddTextAfterRelease(int x, int y) {
    // The release point is converted from window to image coordinates and cut to whole pixels, so
    // 12.7 becomes 12. Press and release are tested separately: a drag with only one end at a
    // permitted place adds nothing.
    double ix = 0.0, iy = 0.0;
    View.ClientToImage(x, y, &ix, &iy);
    const int pressX = static_cast<int>(Event.mouse.lastImageX), pressY = static_cast<int>(Event.mouse.lastImageY);
    const int releaseX = static_cast<int>(ix), releaseY = static_cast<int>(iy);
    if (!Event.CanAddText(pressX, pressY) || !Event.CanAddText(releaseX, releaseY)) return;
    if (auto* objects = Windows().Get<IObjectWindowCommands>(u"FormObject")) objects->AddText(releaseX, releaseY);
}

void TMDIChild::FormDblClick() {
    if (!DocumentIdle()) return;
    AfterInput(Event.OnMouseDouble(Handle()));
    // A text object or a text layer under the text tool opens its dialog; the release that follows adds
    // no new text.
    int index = -1;
    // The call sets index to the object to edit. The release is told to add no text only if a
    // window was there to open the dialog.
    if (Event.CanEditTextVector(index, true)) {
        if (auto* objects = Windows().Get<IObjectWindowCommands>()) {
            objects->PopupProp(index);
            Event.SetAfterTextPopup();
        }
    }
    // Reset because the search for an object may have changed it, and the search for a layer is a
    // separate one.
    index = -1;
    if (Event.CanEditTextLayer(index)) {
        if (auto* layers = Windows().Get<ILayerWindowCommands>()) {
            layers->PopupProp(index);
            Event.SetAfterTextPopup();
        }
    }
}

void TMDIChild::FormKeyDown(uint16_t key) {
    if (!DocumentIdle()) return;
    // Key 0x12 is Alt. CPenHook compares this time with the release: Alt let go within 400 ms is
    // left to the toolkit, and one let go later is handed to the canvas. So 250 ms stays with the
    // toolkit and 500 ms does not.
    if (key == 0x12 && Event.keyMode == 0) input.KeyTick = NTick();
    AfterInput(Event.OnKeyDown(Handle(), key));
    UpdateCaption();
    UpdateCursor(Event.Cursor());
    // Ctrl and Space held turn a left drag on the navigator into a zoom: its cursor says so.
    if (FormNavi) FormNavi->UpdateCursor();
}

void TMDIChild::FormKeyUp(uint16_t key) {
    if (!DocumentIdle()) return;
    // Here any key sets the time, unlike in FormKeyDown, so an Alt released shortly after another
    // key also counts as recent.
    input.KeyTick = NTick();
    AfterInput(Event.OnKeyUp(Handle(), key));
    UpdateCaption();
    UpdateCursor(Event.Cursor());
    DocumentRefreshUndoControl();
    if (FormNavi) {
        FormNavi->UpdateCursor();
        FormNavi->AddHandLog();
    }
}

// Applies a wheel step down, at the cursor or at the centre. The layer window's preview is cleared
// first. The flags go directly to the main window and not through AfterInput, so no rubber band is
// drawn, and the scroll bars are adjusted last to the new zoom.
void TMDIChild::ZoomIn(bool centre) {
    if (auto* layers = Windows().Get<ILayerWindowCommands>(u"FormLayer")) layers->ClearLayerPreview();
    const int flags = centre ? Event.OnWheelDownCenter(Handle()) : Event.OnWheelDown(Handle());
    UpdateCaption();
    if (MainForm) MainForm->FormUpdate(static_cast<uint32_t>(flags));
    View.ResizeScrollBar();
}

void TMDIChild::ZoomOut(bool centre) {
    if (auto* layers = Windows().Get<ILayerWindowCommands>(u"FormLayer")) layers->ClearLayerPreview();
    const int flags = centre ? Event.OnWheelUpCenter(Handle()) : Event.OnWheelUp(Handle());
    UpdateCaption();
    if (MainForm) MainForm->FormUpdate(static_cast<uint32_t>(flags));
    View.ResizeScrollBar();
}

void TMDIChild::Zoom(double factor) {
    const int flags = Event.OnSetZoom(Handle(), factor);
    UpdateCaption();
    if (MainForm) MainForm->FormUpdate(static_cast<uint32_t>(flags));
    View.ResizeScrollBar();
}

void TMDIChild::FitWindow() {
    if (!engine_) return;
    const bool rulers = engine_->system && engine_->system->rulerShow;
    // The rotation and the rulers both enter the calculation, as they change how much of the
    // canvas the image needs. A result of 0 or less leaves the view as it was.
    const double zoom =
        ChildFitZoom(View.clientWidth, View.clientHeight, engine_->width, engine_->height, rulers, View.info->rot);
    if (zoom <= 0.0) return;
    // The zoom is set before the view is centred, and the shift that makes room for the rulers
    // comes after, as centring again would lose it. FormResize then adjusts the bars and draws.
    View.info->SetZoom(zoom);
    View.SetViewCenter();
    if (rulers) View.info->AddView(10, 10);
    FormResize();
}

// The bars' positions are taken over even while the engine is busy; only the drawing is skipped
// then.
void TMDIChild::ScrollBarScroll() {
    View.EffectScrollBar();
    if (engine_ && !engine_->busy) {
        View.UpdateView(Handle());
        UpdateCaption();
    }
}

void TMDIChild::CheckCursorInside() {
    const TPoint p = ScreenToClient(Mouse->CursorPos());
    // A margin of two pixels along each edge counts as outside: with a canvas 500 wide, x from 2
    // to 497 is inside.
    const bool inside = p.x >= 2 && p.y >= 2 && p.x < View.clientWidth - 2 && p.y < View.clientHeight - 2;
    // The rest runs only when the cursor crosses the border. The pen's cue is cleared at that
    // moment, except during a drag, which keeps it.
    if (inside == input.CursorInside) return;
    if (Event.Tablet() && !Event.mouse.dragging) Event.Tablet()->ClearCue();
    View.SetCursorInside(inside);
    input.CursorInside = inside;
}

// ---- Repaint ----------------------------------------------------------------------------------------------

void TMDIChild::UpdateView() {
    // Composes the whole view and shows it, which is skipped while the engine is busy.
    // UpdateDisplay has no such test, as it only shows the last composition.
    if (!engine_ || engine_->busy) return;
    View.UpdateView(Handle());
    UpdateCaption();
}

void TMDIChild::UpdateViewDirty() {
    if (!engine_ || engine_->busy) return;
    // The whole view is composed again and shown now (the marks alone would only show the last composition),
    // so no redraw request is queued besides.
    View.AddDirty();
    UpdateViewMarked();
}

// Fills in the area and the mask for a filter from the view's preview, so the view must have its
// filter object. The mask is null when the active selection has no tile; the offsets are written
// either way.
void SetViewFilterInfo(CDidudView& view, CFilterInfo* info) {
    CDidudViewFilter& preview = *view.filter;
    info->area = preview.ShownClientFilter();
    const CDidudSelect* select = view.engine ? view.engine->ActiveSelect() : nullptr;
    info->mask = select && select->mask.HasAnyTile() ? preview.Mask() : nullptr;
    preview.MaskOfs(&info->maskOffsetX, &info->maskOffsetY);
}

void TMDIChild::SetFilterInfo(CFilterInfo* info) { SetViewFilterInfo(View, info); }

// Draws only what was marked since the marks were last taken: the whole view, or a single
// rectangle. Without marks it returns before any drawing. UpdateViewDirty uses it after marking
// everything.
void TMDIChild::UpdateViewMarked() {
    if (!engine_ || engine_->busy) return;
    NRECT area;
    bool whole = false;
    if (!View.TakeDirty(&area, &whole)) return;
    if (whole) {
        View.UpdateView(Handle());
    } else {
        CUpdateViewState part;
        View.UpdateViewPart(Handle(), area.x, area.y, area.w, area.h, part);
    }
    UpdateCaption();
}

// Takes the marks and drops them, so that a later UpdateViewMarked does not draw those areas
// again.
void TMDIChild::TakeMarks() {
    NRECT area;
    bool whole = false;
    View.TakeDirty(&area, &whole);
}

// The paint handler. It composes nothing, so the window can be shown again even while the engine
// is busy.
void TMDIChild::UpdateDisplay() {
    if (!engine_) return;
    View.DisplayView(Handle());
}

void TMDIChild::FormResize() {
    if (!engine_ || engine_->busy) return;
    // The canvas gets what the status bar, the scroll bars and the transform bars leave over: a
    // client width of 562 less a bar of 19 gives 543. The size is held to at least 1, so a very
    // small window can't pass zero or a negative size on.
    int height = ClientHeight() - StatusBar->Height() - ScrollBarX->Height();
    height -= transformBars.ShownHeight();
    View.event->OnResize(std::max(1, ClientWidth() - ScrollBarY->Width()), std::max(1, height));
    View.ResizeScrollBar();
    View.UpdateView(Handle());
    UpdateCaption();
    if (MainForm) MainForm->FormUpdate(RefreshNaviView);
}

void TMDIChild::ResizeScrollBars() { View.ResizeScrollBar(); }

// ---- Caption and cursor -----------------------------------------------------------------------------------

void TMDIChild::UpdateCaption() {
    if (!engine_) return;
    if (engine_->name != fileState.DiskStampPath) NoteDiskState(*this);  // a road that names the document after reading it
    const double zoom = View.info->zoom;
    const bool fullPath = MainForm && MainForm->mainConfig.DisplayFullPath;
    const UnicodeString caption(ChildCaption(engine_->name, zoom, fullPath));
    // Texts are set only when they differ, here and in the panels, because this method runs at
    // every mouse move.
    if (Caption() != caption) SetCaption(caption);
    const std::vector<std::u16string> panels =
        ChildPanels(zoom, View.info->UseMirror(), engine_->width, engine_->height, engine_->Dpi(),
                    Event.caption.caption, ChildFormDecimalSeparator());
    for (int i = 0; i < 5; ++i) {
        const UnicodeString text(panels[static_cast<size_t>(i)]);
        if (StatusBar->Panels(i)->Text() != text) StatusBar->Panels(i)->SetText(text);
    }
    if (MainForm) {
        // Written at every call, so a message another part placed in the status line lasts only
        // until the next caption update.
        MainForm->SetInfoStatus(UnicodeString(Event.caption.info));
        MainForm->SetHintStatus(UnicodeString(Event.caption.hint));
    }
}

// Compares with the cursor this method set last, not with the control's own. A cursor set in
// another way goes unnoticed until a different one is asked for here.
void TMDIChild::UpdateCursor(int toolCursor) {
    const TCursor cursor = ChildCursorFor(toolCursor);
    if (cursor == shownCursor_) return;
    shownCursor_ = cursor;
    SetCursor(cursor);
}

// ---- Diagnostics ------------------------------------------------------------------------------------------

void TMDIChild::StrokeDebugLog(bool show) {
    // The times are formatted only when asked for and while the log window is visible. A layer
    // with an effect above 0 gets the watercolour form of the lines.
    if (show && ChildFormDebugLogShown()) {
        int timers[24];
        for (int i = 0; i < 24; ++i) timers[i] = DidudBench().Ms(i);
        const CDidudLayer* layer = engine_ ? engine_->ActiveLayer() : nullptr;
        const bool watercolour = layer && layer->effect > 0;
        for (const std::u16string& line : ChildStrokeLogLines(timers, watercolour)) {
            FormDebugLog->PushString(unicode_to_utf8(line));
        }
    }
    // The counters are cleared even when nothing was logged, so the times of one stroke don't run
    // into the next.
    DidudBench().ClearBrush();
    DidudBench().ClearMB();
    DidudBench().ClearWCE();
}

void TMDIChild::ScrollDebugLog(bool show) {
    if (!show || !ChildFormDebugLogShown()) return;
    int filled = 0, entries = 0;
 const int mb = View.scrollCache.ScrollCacheMB(&filled, &entries);
    FormDebugLog->UpdateLabel("SC: " + std::to_string(View.scrollCache.hitRate) + " % , " + std::to_string(mb) +
                              " [MB] , " + std::to_string(filled) + "/" +
                              std::to_string(entries) + " [units]");
}

// An unfinished polygon or a running drag blocks undo, and redo likewise, since both work on the
// document as it is now and are not yet in the history.
bool TMDIChild::CanUndo() const { return Undo.CanUndo() && Event.polygon.empty() && !Event.mouse.dragging; }

bool TMDIChild::CanRedo() const { return Undo.CanRedo() && Event.polygon.empty() && !Event.mouse.dragging; }

// ---- New documents ----------------------------------------------------------------------------------------

TMDIChild* ActiveChild() { return MainForm ? dynamic_cast<TMDIChild*>(MainForm->AC()) : nullptr; }

namespace {

// The form style is set before DoCreate, because FormCreate places the window among the main
// window's children. When this returns, the window has its engine. It frees itself on closing, so
// callers don't delete it.
TMDIChild* ChildFormOpenWindow() {
    auto* child = new TMDIChild(Application);
    child->SetFormStyle(fsMDIChild);
    child->DoCreate();
    child->SetCaption(u"");
    return child;
}

}  // namespace

// Opens a window and sets up the engine it already has, instead of replacing it. A template kind
// outside 0 .. 3 means no template.
TMDIChild* CreateDocument(int width, int height, int dpi, int32_t layerType, bool paperOpaque, TBpp32 paperColour,
                          int templateKind) {
    TMDIChild* child = ChildFormOpenWindow();
    CDidudEngine* engine = child->Engine();
    engine->Initialize(width, height, layerType);
    engine->SetDpi(dpi);
    if (paperOpaque) {
        engine->checkerBG = false;
        // An opaque paper must have full alpha whatever the caller passed: 0x00FFFFFF becomes
        // 0xFFFFFFFF.
        paperColour.c |= 0xFF000000u;
        engine->bgColor = paperColour;
    }
    if (templateKind >= 0 && templateKind <= 3) {
        int index = 0;
        if (CDidudLayer* layer = engine->AddLayerVector(&index, false)) {
            layer->name = MainForm ? MainForm->Str(31) : std::u16string(u"Background");
            CVectorObject* object = engine->AddVector(layer, 0);
            if (auto* comic = dynamic_cast<CDidudVector*>(object)) {
                comic->SetParent(engine);
                comic->SetComic(MainForm ? MainForm->Str(14 + templateKind) : std::u16string());
                // The kind holds two choices. Kinds 0 and 2 use the first set of measures, 1 and 3
                // the second, and 2 and 3 are open. Kind 3 is therefore the second set, open,
                // named by text 14 + 3 = 17.
                if (templateKind == 0 || templateKind == 2) {
                    InitComicTemplatePro(&comic->prop.comic);
                } else {
                    InitComicTemplateDoujin(&comic->prop.comic);
                }
                comic->prop.comic.open = templateKind >= 2;
                comic->ResizeThumb();
                comic->UpdateThumb();
            }
            // The template lies under the drawing layer, which stays the active one.
            engine->MoveLayerSlot(0, engine->ActiveIndex());
            engine->SetActive(1);
        }
    }
    // The history is emptied after the setup, so that undo can't take the new document apart.
    child->Undo.Clear();
    child->ViewReady = true;
    // The resize comes first, because FitWindow computes the zoom from the canvas size that it
    // stores in the view.
    child->FormResize();
    child->FitWindow();
    return child;
}

// Builds the engine from the images given and puts it in place of the one the new window created.
// Null images are skipped. The name is emptied, so the document belongs to no file yet. Unlike
// CreateDocument, it does not fit the image to the window.
TMDIChild* CreateNewChild(const CImage32* image32, const CImage8* image8, const CImage1* image1, int dpi) {
    auto engine = std::make_unique<CDidudEngine>(&ChildFormSharedAlign(), &ChildFormSystem());
    if (image32) engine->SetImage(*image32);
    if (image8) engine->SetImage(*image8);
    if (image1) engine->SetImage(*image1);
    engine->SetDpi(dpi);
    engine->name.clear();
    TMDIChild* child = ChildFormOpenWindow();
    child->SetCore(std::move(engine));
    child->ViewReady = true;
    child->FormResize();
    return child;
}

}  // namespace vuvo
