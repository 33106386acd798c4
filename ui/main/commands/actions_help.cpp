// The Help menu's commands: the developer windows, the debug log and the configuration folder.
#include "platform/wait_cursor.h"
#include "toolkit/shell.h"
#include "ui/devtools/debug_log.h"
#include "ui/main/commands/actions.h"
#include "ui/main/main_form.h"
#include "ui/main/windows.h"

namespace vuvo {

void BindHelpActions(TMainForm& form) {
    static constexpr struct {
        const char16_t* action;
        const char16_t* window;
    } kHelpActionsDevWindows[] = {{u"ActionHelpDevBench", u"FormDevBench"}, {u"ActionHelpDevTest", u"FormDevTest"}};
    for (const auto& row : kHelpActionsDevWindows) {
        const char16_t* name = row.window;
        BindAction(
            form, row.action,
            [name] {
                if (TForm* window = Windows().Form(name)) window->ShowModal();
            });
    }
    BindAction(form, u"ActionHelpDebug", [&form] {
        if (FormDebugLog) FormDebugLog->SetVisible(!FormDebugLog->Visible());
        form.AfterSelectMenu();
    });
    // The desktop's own file manager; the toolkit refuses an unset folder.
    BindAction(form, u"ActionHelpFolder", [&form] {
        const CWaitCursor wait;
        ShellOpen(form.ConfigFolder);
    });
}

}  // namespace vuvo
