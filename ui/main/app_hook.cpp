#include "ui/main/app_hook.h"

#include <cstdio>
#include <string>

#include "core/text/text_encoding.h"
#include "engine/tool/didud_control.h"
#include "engine/tool/didud_tool.h"
#include "input/tablet.h"
#include "platform/clock.h"
#include "platform/pen.h"
#include "platform/ui_services.h"
#include "platform/wait_cursor.h"
#include "toolkit/action.h"
#include "toolkit/application.h"
#include "toolkit/keys.h"
#include "ui/main/child_form.h"
#include "ui/main/main_form.h"
#include "ui/main/window_table.h"
#include "ui/main/windows.h"
#include "ui/ui_helpers.h"

namespace vuvo {

namespace {

// A release of Alt this soon after the document window's own key handling is the window's.
constexpr uint64_t kAltReleaseOwnMs = 400;

// The pen's values for the hint panel while no document is open.
UnicodeString AppHookPenHint(const TMainForm& form, const CTablet& tablet) {
    if (!tablet.proximity) return form.NStr(25);
    char altitude[32];
    std::snprintf(altitude, sizeof altitude, "%.3f", tablet.altitude);
    return form.NStr(24) + u" : " + u" p " + UiNumber(tablet.rawPressure) + u"/" +
           UiNumber(tablet.pressureMax) + u" x " + UiNumber(static_cast<long long>(tablet.x)) + u" y " +
           UiNumber(static_cast<long long>(tablet.y)) + u" alt " + utf8_to_unicode(altitude);
}

// A key the toolkit would take for itself (Alt, Alt+Space), handed to the document's canvas.
void AppHookKeyToCanvas(TMDIChild& child, uint16_t key, bool down) {
    if (down) {
        child.Event.OnKeyDown(child.Handle(), key);
    } else {
        child.Event.OnKeyUp(child.Handle(), key);
    }
    child.UpdateCursor(child.Event.Cursor());
}

}  // namespace

CPenHook::CPenHook(TMainForm& form) : form_(form) {}

CPenHook::~CPenHook() = default;

void CPenHook::Install() {
    if (Application) {
        Application->OnMessage = [](TMsg& msg, bool& handled) {
            if (MainForm) MainForm->pen.AppMessage(msg, handled);
        };
        Application->OnRestore = [](TObject*) {
            if (MainForm) MainForm->pen.AppRestore();
        };
        // Coming back from another program, the pen reader starts afresh. Strokes are left alone: leaving
        // closed them, and the click that brings the program back may already have begun a new one.
        Application->OnActivate = [](TObject*) {
            if (MainForm) MainForm->pen.ResetTablet();
        };
        Application->OnDeactivate = [](TObject*) {
            if (MainForm) MainForm->pen.AppDeactivate();
        };
    }
    form_.OnKeyDown = [this](TObject*, uint16_t& key, TShiftState) { OnWheneverKeydown(key); };
    form_.OnKeyUp = [this](TObject*, uint16_t& key, TShiftState) { OnWheneverKeyup(key); };
    PenMessagesEnabled = PenMessagesEnabled && InitTabletPC();
}

// The pen-pointer messages of other systems have no source here.
bool CPenHook::InitTabletPC() { return false; }

void CPenHook::FreeTabletPC() {}

void CPenHook::AppMessage(TMsg& msg, bool& handled) {
    TMDIChild* child = ActiveChild();
    // The 3D scene editor uses Space for itself while it shows.
    if (msg.message == WM_KEYDOWN && msg.wParam == vk::Space && Windows().Visible(u"FormObject3D")) {
        handled = true;
        return;
    }
    if (msg.message == WM_SYSKEYDOWN && CurrentUiServices().IsKeyDown(vk::Menu) &&
        CurrentUiServices().IsKeyDown(vk::Space)) {
        if (child && (msg.wParam == vk::Space || msg.wParam == vk::Menu)) {
            AppHookKeyToCanvas(*child, static_cast<uint16_t>(msg.wParam), true);
            handled = true;
        }
        return;
    }
    if (msg.message == WM_SYSKEYUP && msg.wParam == vk::Menu && child) {
        if (TickElapsed(child->input.KeyTick, NTick()) > kAltReleaseOwnMs) {
            AppHookKeyToCanvas(*child, vk::Menu, false);
            handled = true;
        }
        return;
    }
    if (msg.message != WT_PACKET && msg.message != WT_PROXIMITY) return;
    // A packet proves a pen: one plugged in after start-up opens the reader (the reader takes it).
    if (!Tablet || (!Tablet->open && msg.message != WT_PACKET)) return;
    const TTabletMessage& m = msg.tablet;
    bool isTablet = false;
    if (child) {
        // This event's own position: the reader's last one would put the sample one packet late.
        const TPointF at = child->ScreenToClient(TPointF{m.screenX, m.screenY});
        const bool nearby = m.kind == TTabletMessage::Kind::Packet || m.entering;
        SetPenPresentImmediate(form_.DidudControl && form_.DidudControl->lowLatency && nearby);
        const int flags = child->Event.OnAppMessage(child->Handle(), m, at.x, at.y, &isTablet);
        SetPenPresentImmediate(child->Event.LowBrushLatency());
        if (flags != 0) form_.FormUpdate(static_cast<uint32_t>(flags));
    } else {
        SetPenPresentImmediate(false);
        isTablet = Tablet->OnMessage(m);
    }
    if (!isTablet || !Tablet || !Tablet->open) return;
    if (!child) form_.SetHintStatus(AppHookPenHint(form_, *Tablet));
    // The pen turned back from its eraser end: the tool chosen before.
    if (EraserByTail && Tablet->altitude >= 0.0) {
        IToolbarCommands* tools = Windows().Get<IToolbarCommands>(u"FormToolbar");
        if (const CDidudTool* chosen = tools ? tools->ChosenTool() : nullptr) DidudTool().Copy(chosen);
        if (IRefreshTarget* refresh = Windows().Get<IRefreshTarget>(u"FormToolbar")) refresh->SetActiveTool();
        if (IRefreshTarget* brushes = Windows().Get<IRefreshTarget>(u"FormBrush")) brushes->UpdateView();
        EraserByTail = false;
    }
    // The eraser end in use: the eraser, unless the selection pen draws (then the pen only erases the mask).
    if (form_.mainConfig.TailMode == 1 && !EraserByTail && !(child && child->Event.mouse.pressed) &&
        Tablet->altitude < 0.0) {
        // The tool in use is the one to come back to, however it was chosen.
        IToolbarCommands* tools = Windows().Get<IToolbarCommands>(u"FormToolbar");
        if (CDidudTool* chosen = tools ? tools->ChosenTool() : nullptr) chosen->Copy(&DidudTool());
        if (!form_.system.selectPen) DidudTool().SetBrushEraser();
        // Shown, not recorded as the user's choice.
        if (tools) tools->SetActiveToolAuto();
        if (IRefreshTarget* brushes = Windows().Get<IRefreshTarget>(u"FormBrush")) brushes->UpdateView();
        EraserByTail = true;
    }
}

bool CPenHook::ResetTablet() {
    if (!Tablet) return false;
    if (TMDIChild* child = ActiveChild(); child && child->Event.brush.StrokeOpen()) return false;
    CWaitCursor wait;
    Tablet->Reset(form_.Handle(), form_.mainConfig.TabletMode, form_.mainConfig.TabletHQ);
    return true;
}

void CPenHook::AppRestore() {
    ResetTablet();
    AppDeactivate();
}

// No stroke, drag or held key outlives a switch to another program; a stroke ends with its record. Every
// document window, not only the one in front: while the frame comes back from minimised it names none.
void CPenHook::AppDeactivate() {
    SetPenPresentImmediate(false);
    bool closed = false;
    for (int i = 0; i < form_.MDIChildCount(); ++i) {
        auto* child = dynamic_cast<TMDIChild*>(form_.MDIChildren(i));
        if (!child) continue;
        const bool drawing = child->Event.brush.Drawing();
        child->Event.InitStates(true);
        if (!drawing) continue;
        child->UpdateViewDirty();
        closed = true;
    }
    if (closed) form_.FormUpdate(RefreshLayerView | RefreshNaviView);
}

void CPenHook::OnWheneverKeydown(uint16_t key) {
    TMDIChild* child = ActiveChild();
    if (!child) return;
    form_.FormUpdate(static_cast<uint32_t>(child->Event.OnKeyDown(child->Handle(), key)));
    child->UpdateCursor(child->Event.Cursor());
    child->UpdateCaption();
}

void CPenHook::OnWheneverKeyup(uint16_t key) {
    TMDIChild* child = ActiveChild();
    if (!child) return;
    form_.FormUpdate(static_cast<uint32_t>(child->Event.OnKeyUp(child->Handle(), key)));
    child->UpdateCursor(child->Event.Cursor());
    child->UpdateCaption();
    for (const char16_t* name : {u"FormNavi", u"FormUndo"}) {
        if (IRefreshTarget* w = Windows().Get<IRefreshTarget>(name)) w->UpdateControl();
    }
}

void BindTabletActions(TMainForm& form) {
    TMainForm* f = &form;
    auto initialise = [f] {
        if (f->pen.ResetTablet()) f->SetInfoStatus(f->NStr(22));
    };
    form.Action(u"ActionFileTabletInit")->OnExecute = [initialise](TObject*) { initialise(); };
    form.Action(u"ActionFileTabletStd")->OnExecute = [f, initialise](TObject*) {
        f->mainConfig.TabletMode = 0;
        // After the menu's epilogue, whose caption refresh would wipe the announcement.
        f->AfterSelectMenu();
        initialise();
    };
    form.Action(u"ActionFileTabletPrimary")->OnExecute = [f, initialise](TObject*) {
        f->mainConfig.TabletMode = 1;
        f->AfterSelectMenu();
        initialise();
    };
    form.Action(u"ActionFileTabletHigh")->OnExecute = [f, initialise](TObject*) {
        f->mainConfig.TabletHQ = !f->mainConfig.TabletHQ;
        f->AfterSelectMenu();
        initialise();
    };
    // The mouse-coordinates switch is the file commands' own.
    for (const char16_t* name : {u"ActionFileTabletInit", u"ActionFileTabletStd", u"ActionFileTabletPrimary",
                                 u"ActionFileTabletHigh"}) {
        form.Action(name)->SetEnabled(true);
    }
}

}  // namespace vuvo
