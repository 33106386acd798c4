// The file commands that are neither saving nor opening: new, close, quit, the shortcut editor and the
// pen's mouse-coordinates switch.
#include "engine/tool/didud_control.h"
#include "toolkit/action.h"
#include "ui/main/child_form.h"
#include "ui/main/commands/actions.h"
#include "ui/main/main_form.h"
#include "ui/main/windows.h"

namespace vuvo {

void BindFileActions(TMainForm& form) {
    BindAction(form, u"ActionFileQuit", [&form] { form.Close(); });
    BindAction(form, u"ActionFileNew", [&form] {
        form.FileNewExecute();
        form.AfterSelectMenu();
    });
    BindAction(form, u"ActionFileProject", [&form] { form.ActionFileProjectExecute(); });
    BindAction(form, u"ActionFileClose", [&form] {
        if (TForm* child = form.AC()) child->Close();
    });
    // The brush then draws from mouse events only, for pens whose own coordinates are off.
    BindAction(form, u"ActionFileTabletMouse", [&form] {
        TAction* mouse = form.Action(u"ActionFileTabletMouse");
        mouse->SetChecked(!mouse->Checked());
        if (form.DidudControl) form.DidudControl->tabletAsMouse = mouse->Checked();
        form.AfterSelectMenu();
    });
    // Cancel gives back every binding the editor changed, cleared ones included.
    BindAction(
        form, u"ActionFileShortcut",
        [&form] {
            auto* editor = Windows().Get<IShortcutEditor>(u"FormShortcut");
            if (!editor) return;
            form.shortcuts.backup = form.shortcuts.patterns;
            if (editor->Run()) {
                editor->Apply();
            } else {
                form.shortcuts.patterns = form.shortcuts.backup;
            }
        });
}

}  // namespace vuvo
