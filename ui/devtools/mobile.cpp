// The facade's stack, its display and history calls and its canvas operations.
#include "ui/devtools/mobile.h"

#include <cmath>

#include "engine/document/engine.h"
#include "engine/layer/layer.h"
#include "engine/settings/progress_glue.h"
#include "engine/settings/system.h"
#include "engine/snap/align.h"
#include "engine/tool/didud_control.h"
#include "engine/tool/didud_tool.h"
#include "engine/undo/undo.h"
#include "engine/undo/undo_apply.h"
#include "input/event.h"
#include "operations/mirror/canvas_commands.h"
#include "ui/panels/navi_view.h"
#include "view/ants/view_ants.h"
#include "view/commands/view_event.h"
#include "view/geometry/view_info.h"
#include "view/view.h"
#include "view/view_engine_services.h"

namespace vuvo {

namespace {

// The marching ants' phase, shared by every facade of the process.
int mobileAntPhase = 0;

// Resetting members through this helper makes the release order explicit and lets the observer
// follow it.
template <class T>
void MobileRelease(std::unique_ptr<T>& member, const char* name) {
    if (CDidudMobile::releaseObserver != nullptr) CDidudMobile::releaseObserver(name);
    member.reset();
}

}  // namespace

// Objects are created before those that receive their raw pointers: the engine needs the snap
// rulers and settings, the view needs the engine, and the dispatcher needs the view, history and
// control. The facade starts with a 500 by 700 document of 32 bits, so it is usable before any
// CanvasNew call.
CDidudMobile::CDidudMobile() {
    align_ = std::make_unique<CDidudAlign>();
    control_ = std::make_unique<CDidudControl>();
    system_ = std::make_unique<CDidudSystem>();
    undo_ = std::make_unique<CDidudUndo>();
    engine_ = std::make_unique<CDidudEngine>(align_.get(), system_.get());
    engine_->Initialize(500, 700, kLayer32);
    undo_->Bind(engine_.get());
    view_ = std::make_unique<CDidudView>();
    view_->Initialize(engine_.get());
    services_ = std::make_unique<CViewEngineServices>(view_.get());
    engine_->SetViews(services_.get());
    navigator_ = std::make_unique<CDidudNaviView>();
    navigator_->OnResize(view_.get(), 128, 128, true);
    event_ = std::make_unique<CDidudEvent>();
    event_->Initialize(view_.get(), &DidudTool(), undo_.get(), control_.get(), nullptr);
    system_->grid.shown = false;
    // Without rulers the marching ants use the whole window.
    system_->rulerShow = false;
    // Stroke points are joined by straight segments.
    control_->bezier = 0;
}

// The order is written out because the default, the reverse of declaration, would destroy the
// services first, and the settings and snap rulers before the engine that was given pointers to
// them.
CDidudMobile::~CDidudMobile() {
    // The engine outlives the view and the services here, so it is detached first and cannot call
    // into either once they are gone.
    if (engine_) engine_->SetViews(nullptr);
    MobileRelease(event_, "event");
    MobileRelease(navigator_, "navigator");
    MobileRelease(view_, "view");
    MobileRelease(services_, "services");
    MobileRelease(undo_, "undo");
    MobileRelease(engine_, "engine");
    MobileRelease(control_, "control");
    MobileRelease(align_, "align");
    MobileRelease(system_, "system");
}

CDidudLayer* CDidudMobile::Layer(int i) const { return engine_->LayerAt(i); }

COperationContext CDidudMobile::Context() const { return event_->OperationContext(); }

// A selection object without any mask tile counts as not in use, just like no selection object at
// all.
bool CDidudMobile::SelectionInUse() const {
    const CDidudSelect* select = engine_->ActiveSelect();
    return select != nullptr && select->mask.HasAnyTile();
}

// The canvas operations change the engine directly, so each calls this after its change to keep
// the view from showing stale content.
void CDidudMobile::Dirty() { view_->AddDirty(); }

// ---- Display and history ----------------------------------------------------------------------------

void CDidudMobile::OnResize(int w, int h) { view_->event->OnResize(w, h); }

void CDidudMobile::OnResizeNavi(int w, int h) { navigator_->OnResize(view_.get(), w, h, true); }

void CDidudMobile::OnAnts(HWND window) {
    if (!SelectionInUse()) return;
    // Floor rather than a plain cast keeps the steps even across zero: an offset of -0.25 becomes
    // -1, where a cast would give 0 and make the cell around zero twice as wide.
    const int dx = static_cast<int>(std::floor(event_->SelectMoveX()));
    const int dy = static_cast<int>(std::floor(event_->SelectMoveY()));
    // The phase advances only when the ants are drawn, and since it is shared, two facades
    // animating at once each move it on.
    view_->ants->OnAnts(window, mobileAntPhase++, dx, dy, event_->mouse.selectDrag, false);
}

int CDidudMobile::Undo(HWND window) {
    // Stays -1 unless UndoRedoAct reports the kind of a step.
    int kind = -1;
    UndoRedoAct(kUndoModeUndo, window, engine_.get(), services_.get(), undo_.get(), &kind);
    return kind;
}

int CDidudMobile::Redo(HWND window) {
    int kind = -1;
    UndoRedoAct(kUndoModeRedo, window, engine_.get(), services_.get(), undo_.get(), &kind);
    return kind;
}

bool CDidudMobile::CanUndo() const { return undo_->CanUndo(); }
bool CDidudMobile::CanRedo() const { return undo_->CanRedo(); }

// ---- Canvas -------------------------------------------------------------------------------------------

void CDidudMobile::NewCanvas(int w, int h, int32_t type) {
    // The history belongs to the document being replaced, so it is emptied first; undo cannot step
    // back across a new canvas.
    undo_->Clear();
    engine_->Initialize(w, h, type);
    view_->info->mirrorX = 1.0;
    view_->info->SetRot(0.0);
    // The engine object stays, its content is new: the view's caches must not show the old one.
    Dirty();
}

void CDidudMobile::CanvasNew(int w, int h, int dpi) {
    NewCanvas(w, h, kLayer32);
    engine_->SetDpi(dpi);
}

void CDidudMobile::CanvasNew1(int w, int h) { NewCanvas(w, h, kLayer1); }

void CDidudMobile::CanvasNew8(int w, int h) { NewCanvas(w, h, kLayer8); }

// Does the same reset as NewCanvas but takes its content from the image, and unlike the other
// canvas operations it calls UpdateView itself instead of leaving that to the caller.
void CDidudMobile::CanvasNew(HWND window, CImageViewWin32& image) {
    undo_->Clear();
    engine_->SetImage(static_cast<const CImage32&>(image));
    view_->info->mirrorX = 1.0;
    view_->info->SetRot(0.0);
    Dirty();
    view_->UpdateView(window);
}

// The centre is read before the change and the same coordinates are put back afterwards. The table
// is indexed by kind, so its rows must keep the order of TMobileRotate: kind 2 records kUndoMirror
// and runs kRotateMirror, while kind 4 skips the table and leaves no undo record.
void CDidudMobile::CanvasRotate(int kind) {
    double cx = 0.0, cy = 0.0;
    view_->GetViewCenter(&cx, &cy);
    static constexpr struct {
        TUndoRotType recorded;
        int engineKind;
    } kMobileRotations[] = {
        {kUndoRotLeft, kRotateLeft},
        {kUndoRotRight, kRotateRight},
        {kUndoMirror, kRotateMirror},
        {kUndoUpsideDown, kRotateUpsideDown},
    };
    if (kind >= 0 && kind < 4) {
        undo_->PushUndoRotate(kUndoRotate, kMobileRotations[kind].recorded, "");
        engine_->Rotate(kMobileRotations[kind].engineKind, nullptr);
        Dirty();
    }
    view_->SetViewCenter(cx, cy);
}

void CDidudMobile::CanvasCrop() {
    // Returning before the push keeps a crop without a selection from adding an undo step that
    // changes nothing.
    if (!SelectionInUse()) return;
    undo_->PushUndoCore(*engine_, "");
    EventTrim(Context(), nullptr);
    Dirty();
}

void CDidudMobile::CanvasResize(int w, int h, int anchor) {
    // Recorded before the resize, since the record has to hold the state to return to; the crop
    // and the resampling keep the same order.
    undo_->PushUndoCore(*engine_, "");
    engine_->Resize(w, h, anchor, nullptr);
    Dirty();
}

void CDidudMobile::CanvasResolution(int w, int h, int dpi) {
    undo_->PushUndoCore(*engine_, "");
    {
        // The braces end the progress bracket as soon as the resampling is done, before the
        // resolution is set and the view marked.
        const CProgressBracket progress(*engine_, false);
        engine_->Resample(w, h, DidudCallback());
    }
    engine_->SetDpi(dpi);
    Dirty();
}

}  // namespace vuvo
