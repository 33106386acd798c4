/*
 * Turns a style record into a working floating window and carries its place between the config
 * store and the screen. The constructor only installs event handlers; FormCreate comes later and
 * ends in RestoreSettings or, without a main window, in the default place. WindowVisible ties
 * closing, saving and restoring together, while CursorInside carries the hover state from one
 * mouse event to the next. Derived windows join in through virtual hooks, which the handlers and
 * the load and save steps call.
 */
#include "ui/toolwindows/tool_window.h"

#include "toolkit/screen.h"
#include "ui/main/main_form.h"

namespace vuvo {

TToolWindow::TToolWindow(TComponent* owner, const TToolWindowStyle& style) : TForm(owner), style_(style) {
    SetName(UnicodeString(style_.formName));
    SetBorderStyle(style_.border);
    SetFormStyle(fsStayOnTop);
    TranslatePending = style_.translate != nullptr;
    // Closing is the only handler here that clears the remembered visibility; hiding the window by
    // other means leaves it set.
    OnClose = [this](TObject*, TCloseAction&) {
        if (style_.closeClearsVisible) WindowVisible = false;
    };
    OnActivate = [this](TObject*) {
        ApplyTexts();
        Activated();
    };
    OnPaint = [this](TObject*) { UpdateView(); };
    if (style_.forwardsKeys) {
        // The key stays as it was: the window's own controls still see it.
        OnKeyDown = [this](TObject*, uint16_t& key, TShiftState) {
            if (MainForm) MainForm->pen.OnWheneverKeydown(key);
            KeyForwarded();
        };
        OnKeyUp = [this](TObject*, uint16_t& key, TShiftState) {
            if (MainForm) MainForm->pen.OnWheneverKeyup(key);
            KeyForwarded();
        };
    }
    if (style_.forwardsWheel) {
        OnMouseWheelDown = [](TObject* sender, TShiftState shift, TPoint pos, bool& handled) {
            // Looked up at each turn of the wheel, because the active document changes while this
            // window lives on. Without one, handled stays as it came.
            TForm* child = MainForm ? MainForm->AC() : nullptr;
            if (child && child->OnMouseWheelDown) child->OnMouseWheelDown(sender, shift, pos, handled);
        };
        OnMouseWheelUp = [](TObject* sender, TShiftState shift, TPoint pos, bool& handled) {
            TForm* child = MainForm ? MainForm->AC() : nullptr;
            if (child && child->OnMouseWheelUp) child->OnMouseWheelUp(sender, shift, pos, handled);
        };
    }
    OnMouseEnter = [this](TObject*) { CheckCursorInside(); };
    OnMouseLeave = [this](TObject*) { CheckCursorInside(); };
}

TToolWindow::~TToolWindow() {
    // The form hides as it goes: a pointer over it then leaves it, and the window that would answer is
    // only a form by that time.
    OnMouseEnter = nullptr;
    OnMouseLeave = nullptr;
    OnPaint = nullptr;
    OnActivate = nullptr;
}

void TToolWindow::InitWindowPos() {
    if (!MainForm) {
        InitWindowPos(TToolWindowScreen{{0, 0, 1280, 800}, 0, 0, 800}, ToolWindowAnchors());
        return;
    }
    InitWindowPos(ToolWindowScreen(*MainForm), ToolWindowAnchors());
}

void TToolWindow::InitWindowPos(const TToolWindowScreen& screen, const TToolWindowBounds& anchors) {
    const NRECT place = ToolWindowDefaultPlace(style_.kind, Width(), Height(), screen, anchors);
    SetBounds(place.x, place.y, place.w, place.h);
    WindowVisible = true;
    Show();
}

void TToolWindow::ApplyTexts() {
    if (!TranslatePending) return;
    // Cleared before the translator runs, so an activation that happens during translation cannot
    // start it a second time.
    TranslatePending = false;
    if (style_.translate) style_.translate();
}

void TToolWindow::SaveSettings() {
    if (MainForm) SaveConfig(MainForm->mainConfig.config);
}

void TToolWindow::FormCreate() {
    if (!MainForm) {
        InitWindowPos();
        return;
    }
    RestoreSettings(MainForm->mainConfig.config, ToolWindowScreen(*MainForm), ToolWindowAnchors());
}

void TToolWindow::RestoreSettings(const CConfigFile& config, const TToolWindowScreen& screen,
                                  const TToolWindowBounds& anchors) {
    const std::string section(style_.section);
    int left = 0;
    // "Left" stands for the whole stored place: without it, a stored "Top" or "Visible" is not
    // even read.
    if (!ConfigGetNum(config, section, "Left", left)) {
        InitWindowPos(screen, anchors);
        LoadOwnSettings(config);
        return;
    }
    WindowVisible = true;
    // The present bounds are the fallback, so a key that is missing leaves that one value
    // unchanged.
    int top = Top(), width = Width(), height = Height();
    ConfigGetNum(config, section, "Top", top);
    if (style_.keepsSize) {
        ConfigGetNum(config, section, "Width", width);
        ConfigGetNum(config, section, "Height", height);
    }
    SetBounds(left, top, width, height);
    ConfigGetBool(config, section, "Visible", WindowVisible);
    // Comes before SetVisible, so the window appears with its own values already restored.
    LoadOwnSettings(config);
    SetVisible(WindowVisible);
}

void TToolWindow::SaveConfig(CConfigFile& config) {
    const std::string section(style_.section);
    ConfigSetNum(config, section, "Left", Left());
    ConfigSetNum(config, section, "Top", Top());
    if (style_.keepsSize) {
        ConfigSetNum(config, section, "Width", Width());
        ConfigSetNum(config, section, "Height", Height());
    }
    ConfigSetBool(config, section, "Visible", WindowVisible);
    SaveOwnSettings(config);
}

void TToolWindow::CheckCursorInside() { CheckCursorInside(ScreenToClient(Mouse->CursorPos())); }

void TToolWindow::CheckCursorInside(TPoint client) {
    const NRECT view = HoverRect();
    // Returning early leaves CursorInside untouched, so if the pointer left during a drag, the
    // next check after the release still sees the change and clears the hover.
    if (view.w <= 0 || view.h <= 0 || HoverSuspended()) return;
    // Half-open: the right and bottom edges are outside.
    const bool inside = client.x >= view.x && client.y >= view.y && client.x < view.x + view.w &&
                        client.y < view.y + view.h;
    // Clears only on the step from inside to outside; repeated checks outside do nothing. For a
    // view at x 10 with width 100, moving from 109 to 110 is that step.
    if (inside != CursorInside && !inside) ClearHover();
    CursorInside = inside;
}

}  // namespace vuvo
