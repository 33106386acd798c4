// The Window menu: the tool windows' visibility (remembered by each window, so hiding them all and showing
// them back keeps a closed one closed), hiding and restoring them, the hide settings, their default places
// and the place of new document windows.
#include <array>

#include "core/dialog/dialog.h"
#include "ui/main/child_form.h"
#include "ui/main/commands/actions.h"
#include "ui/main/commands/command_routines.h"
#include "ui/main/main_form.h"
#include "ui/main/windows.h"

namespace vuvo {

namespace {

// The new state is the opposite of what the window shows now, not of the menu's mark. A window
// that was hidden in some other way is therefore shown by the next run, and remembered as shown.
void WindowActionsToggle(TMainForm& form, const char16_t* formName) {
    if (TForm* window = Windows().Form(formName)) {
        const bool shown = !window->Visible();
        window->SetVisible(shown);
        // A window without this interface still toggles, but its state isn't remembered.
        if (auto* place = dynamic_cast<IToolWindowPlace*>(window)) place->SetRememberedVisible(shown);
    }
    form.AfterSelectMenu();
}

void WindowActionsTabSettings(TMainForm& form) {
    auto* dialog = Windows().Get<ITabDialog>(u"FormTab");
    if (!dialog) return;
    // The dialog edits a copy of the twelve flags, which is written back only when Run returns
    // true, so a refused dialog leaves the configuration untouched.
    std::array<bool, 12> hide{};
    for (size_t i = 0; i < hide.size(); ++i) hide[i] = form.mainConfig.tabFlags[i];
    if (!dialog->Run(hide)) return;
    for (size_t i = 0; i < hide.size(); ++i) form.mainConfig.tabFlags[i] = hide[i];
}

void WindowActionsInit(TMainForm& form) {
    // Any answer but OK leaves before a single window has moved.
    if (ShowDialog(form.Handle(), form.Str(29), kDialogInformation, kDialogOkCancel) != kAnswerOk) return;
    static constexpr const char16_t* kWindowActionsPlaced[] = {
        u"FormNavi",  u"FormAlign", u"FormControl",      u"FormUndo",  u"FormLayer",   u"FormObject",
        u"FormBrush", u"FormBrushControl", u"FormColor", u"FormPalette", u"FormToolbar", u"FormProject"};
    for (const char16_t* name : kWindowActionsPlaced) {
        // A window that can't be found is passed over and the rest are still placed.
        if (auto* place = Windows().Get<IToolWindowPlace>(name)) place->InitWindowPos();
    }
    TMDIChild::InitWindowPos();
    form.AfterSelectMenu();
}

void WindowActionsCanvasFix(TMainForm& form) {
    TForm* child = form.AC();
    // Only a normal window has bounds worth keeping; a maximized or minimized one would store a
    // size the user never chose for it.
    if (!child || child->WindowState() != wsNormal) return;
    CMainConfig& c = form.mainConfig;
    c.ChildLeft = child->Left();
    c.ChildTop = child->Top();
    c.ChildWidth = child->Width();
    c.ChildHeight = child->Height();
    // Cleared along with the stored bounds, so the configuration no longer asks for the default
    // placement.
    c.defaultPlacement = false;
}

}  // namespace

void BindWindowActions(TMainForm& form) {
    static constexpr struct {
        const char16_t* action;
        const char16_t* form;
    } kWindowActionsShown[] = {
        {u"ActionWindowNavi", u"FormNavi"},     {u"ActionWindowLayer", u"FormLayer"},
        {u"ActionWindowLayerInfo", u"FormObject"}, {u"ActionWindowBrush", u"FormBrush"},
        {u"ActionWindowBrushControl", u"FormBrushControl"}, {u"ActionWindowColor", u"FormColor"},
        {u"ActionWindowPalette", u"FormPalette"}, {u"ActionWindowUndo", u"FormUndo"},
    };
    for (const auto& row : kWindowActionsShown) {
        // Points to a string literal, which lives as long as the program, so the handler can keep
        // the bare pointer.
        const char16_t* name = row.form;
        BindAction(form, row.action, [&form, name] { WindowActionsToggle(form, name); });
    }
    BindAction(form, u"ActionWindowTab", [&form] {
        ChangeTabState(form);
        form.AfterSelectMenu();
    });
    BindAction(form, u"ActionWindowTabSettings", [&form] { WindowActionsTabSettings(form); });
    BindAction(form, u"ActionWindowInit", [&form] { WindowActionsInit(form); });
    BindAction(form, u"ActionWindowCanvasFix", [&form] { WindowActionsCanvasFix(form); });
}

}  // namespace vuvo
