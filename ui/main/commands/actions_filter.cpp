// The Filter menu: every filter command stores its kind for the retry command, runs its filter (a dialog
// that previews, asks and applies by itself, or one of the two monochrome filters), then the epilogue.
// The cloud and sand fills bind their own actions; the retry runs them through those actions.
#include "toolkit/action.h"
#include "ui/dialogs/filters/filter_table.h"
#include "ui/main/child_form.h"
#include "ui/main/commands/actions.h"
#include "ui/main/commands/command_routines.h"
#include "ui/main/main_form.h"
#include "ui/main/windows.h"

namespace vuvo {

namespace {

void FilterActionsRun(TMainForm& form, const FilterRow& row) {
    switch (row.run) {
        case FilterRun::Dialog:
            if (auto* dialog = Windows().Get<IFilterDialog>(row.form)) dialog->Execute(row.argument);
            break;
        case FilterRun::MonoLuminance: FilterMono(form, kMonoLuminance); break;
        case FilterRun::MonoAverage: FilterMono(form, kMonoAverage); break;
        case FilterRun::OtherAction:
            // Its own command stores the same kind again and ends with the epilogue.
            if (TAction* a = form.Action(row.action); a && a->Enabled() && a->OnExecute) a->OnExecute(a);
            break;
    }
}

}  // namespace

void BindFilterActions(TMainForm& form) {
    for (const FilterRow& row : FilterRows()) {
        if (row.run == FilterRun::OtherAction) continue;
        const FilterRow* r = &row;
        auto run = [&form, r] {
            form.LastFilter = r->number;
            FilterActionsRun(form, *r);
            form.AfterSelectMenu();
        };
        BindAction(form, row.action, run);
    }
    BindAction(form, u"ActionFilterRetry", [&form] {
        if (!ActiveChild()) return;
        if (const FilterRow* row = FilterRowByNumber(form.LastFilter)) FilterActionsRun(form, *row);
    });
}

}  // namespace vuvo
