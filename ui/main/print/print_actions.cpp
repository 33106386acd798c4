/*
 * Connects four main window actions to their commands through a table of action names and
 * captureless functions. Each bound action runs its function on the form passed in, so that form
 * must outlive the handlers.
 */
#include "ui/main/print/print_actions.h"

#include "toolkit/action.h"
#include "toolkit/printer.h"
#include "ui/main/about_box.h"
#include "ui/main/startup/environment_exchange.h"
#include "ui/main/main_form.h"
#include "ui/main/print/print_form.h"

namespace vuvo {

void BindPrintActions(TMainForm& form) {
    TMainForm* f = &form;
    struct Binding {
        const char16_t* action;
        void (*run)(TMainForm&);
    };
    static constexpr Binding kBindings[] = {
        {u"ActionFilePrint",
         [](TMainForm& m) {
             PrintDocument();
             m.AfterSelectMenu();
         }},
        {u"ActionFilePrintSettings",
         [](TMainForm& m) {
             TPrintDialog dialog(&m);
             dialog.SetOptions(0);
             dialog.Execute();
             m.AfterSelectMenu();
         }},
        {u"ActionFileEnv", [](TMainForm& m) { ActionFileEnvExecute(m); }},
        {u"ActionHelpVersion",
         [](TMainForm& m) {
             if (AboutBox) AboutBox->Ask();
             m.AfterSelectMenu();
         }},
    };
    for (const Binding& b : kBindings) {
        TAction* action = form.Action(b.action);
        // A name the form does not know is passed over, and the remaining rows are still bound.
        if (!action) continue;
        // The handler keeps copies of the two pointers, not a reference to the loop variable.
        const auto run = b.run;
        action->OnExecute = [f, run](TObject*) { run(*f); };
        action->SetEnabled(true);
    }
}

}  // namespace vuvo
